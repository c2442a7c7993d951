# The seams through which the windows of the three window libraries meet.
orvela_test(test_window_seams LIBS orvela_selection SOURCES test_window_seams.cpp)
