# Reports: the joined survey row, the export progress, the word-processor export.
orvela_test(test_reports_join LIBS orvela_reports orvela_selection orvela_protocol SOURCES test_reports_join.cpp test_selection_helpers.h)

# Produced documents are read back through the same zip unit and XML library.
add_library(orvela_testdocx STATIC fixtures/DocxReader.h fixtures/DocxReader.cpp)
target_link_libraries(orvela_testdocx PUBLIC orvela_office PkgConfig::PUGIXML)

orvela_test(test_reports_word LIBS orvela_reports orvela_testdocx SOURCES test_reports_word.cpp test_reports_word_helpers.h)
add_dependencies(test_reports_word orvela_templates)
target_compile_definitions(test_reports_word PRIVATE ORVELA_VORLAGEN="${ORVELA_PROGRAM_DIR}")
