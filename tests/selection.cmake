# Start-up dialog, selection window, its commands and the hand-off file; the
# start registers the sheet too, which the selection window's Ok opens.
orvela_test(test_selection_start LIBS orvela_selection orvela_protocol SOURCES test_selection_start.cpp test_selection_helpers.h)
orvela_test(test_selection_lists LIBS orvela_selection orvela_protocol SOURCES test_selection_lists.cpp test_selection_helpers.h)
orvela_test(test_selection_commands LIBS orvela_selection orvela_protocol SOURCES test_selection_commands.cpp test_selection_helpers.h)
orvela_test(test_handoff LIBS orvela_selection orvela_protocol SOURCES test_handoff.cpp test_selection_helpers.h)
# One click that meets another program's lock: one wait, the program's words, the entries kept.
orvela_test(test_selection_locks LIBS orvela_selection orvela_protocol Qt6::Widgets SOURCES test_selection_locks.cpp test_masterdata_helpers.h)
