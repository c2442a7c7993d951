# About box, the help button and the help documents in the program folder.
orvela_test(test_help LIBS orvela_protocol orvela_selection SOURCES test_help.cpp test_sheet_helpers.h test_selection_helpers.h)
target_compile_definitions(test_help PRIVATE PROGRAM_DIR="${ORVELA_PROGRAM_DIR}")
add_dependencies(test_help orvela_help)  # the guides it checks
