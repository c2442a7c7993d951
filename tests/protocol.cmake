# The protocol sheet: its matrix, check and save, and the window's handlers.
orvela_test(test_protocol_check LIBS orvela_protocol SOURCES test_protocol_check.cpp)
