# A data source's repeated refresh: the rows it keeps when the file is unchanged.
orvela_test(test_data_refresh LIBS orvela_data SOURCES test_data_refresh.cpp)
