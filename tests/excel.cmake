# The spreadsheet layer and the overview-table export, read back from the files they write.
add_library(orvela_xlsxreader STATIC fixtures/XlsxReader.h fixtures/XlsxReader.cpp)
target_link_libraries(orvela_xlsxreader PUBLIC orvela_office PkgConfig::PUGIXML)

orvela_test(test_xlsx LIBS orvela_reports orvela_xlsxreader SOURCES test_xlsx.cpp)
orvela_test(test_excel LIBS orvela_reports orvela_xlsxreader SOURCES test_excel.cpp)
