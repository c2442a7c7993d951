# About box and the help button.
orvela_test(test_help LIBS orvela_selection SOURCES test_help.cpp)
