# Lists filled in one go: what the list fillers hand the combo and list boxes.
orvela_test(test_toolkit_lists LIBS orvela_toolkit SOURCES test_toolkit_lists.cpp)
