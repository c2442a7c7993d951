# What both exports share: awkward texts, the temporary folder, and every failure.
orvela_test(test_exports LIBS orvela_reports orvela_testdocx orvela_xlsxreader
  SOURCES test_exports.cpp test_reports_word_helpers.h)
add_dependencies(test_exports orvela_templates)
target_compile_definitions(test_exports PRIVATE ORVELA_VORLAGEN="${ORVELA_PROGRAM_DIR}")
