orvela_test(test_toolkit LIBS orvela_toolkit SOURCES test_toolkit.cpp)
orvela_test(test_common LIBS orvela_common SOURCES test_common.cpp)
orvela_test(test_toolkit_looks LIBS orvela_toolkit SOURCES test_toolkit_looks.cpp)
orvela_test(test_toolkit_builder LIBS orvela_toolkit SOURCES test_toolkit_builder.cpp)
