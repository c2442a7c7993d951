# Values as text: numbers, dates, flags and texts as the lists and the documents show them.
orvela_test(test_value_text LIBS orvela_reports SOURCES test_value_text.cpp)
