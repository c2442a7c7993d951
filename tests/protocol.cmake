# The protocol sheet: its matrix, check and save, and the window's handlers.
orvela_test(test_protocol_check LIBS orvela_protocol SOURCES test_protocol_check.cpp)
orvela_test(test_sheet_open LIBS orvela_protocol orvela_selection SOURCES test_sheet_open.cpp test_sheet_helpers.h test_selection_helpers.h)
orvela_test(test_sheet_layout LIBS orvela_protocol orvela_selection SOURCES test_sheet_layout.cpp test_sheet_helpers.h test_selection_helpers.h)
orvela_test(test_sheet_entry LIBS orvela_protocol orvela_selection SOURCES test_sheet_entry.cpp test_sheet_entry_helpers.h test_sheet_helpers.h test_selection_helpers.h)
orvela_test(test_sheet_save LIBS orvela_protocol orvela_selection SOURCES test_sheet_save.cpp test_sheet_entry_helpers.h test_sheet_helpers.h test_selection_helpers.h)
orvela_test(test_sheet_remarks LIBS orvela_protocol orvela_selection SOURCES test_sheet_remarks.cpp test_sheet_entry_helpers.h test_sheet_helpers.h test_selection_helpers.h)
