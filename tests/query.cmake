# The query window and the output dialog: filters and their SQL, date boxes,
# grid, hand-back, and the exports of each mode read back from their files.
foreach(t test_query_filter test_query_window)
  orvela_test(${t} LIBS orvela_reports orvela_selection orvela_protocol orvela_testdocx orvela_xlsxreader SOURCES ${t}.cpp test_query_helpers.h)
  add_dependencies(${t} orvela_templates)
  target_compile_definitions(${t} PRIVATE ORVELA_VORLAGEN="${ORVELA_PROGRAM_DIR}")
endforeach()
