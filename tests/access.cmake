# What a screen reader reads of every window: names of buttons, options and check boxes.
orvela_test(test_accessible_names LIBS orvela_protocol orvela_reports orvela_selection SOURCES test_accessible_names.cpp test_sheet_helpers.h test_selection_helpers.h)
