# The zip unit under the document and workbook layers, on real archives.
orvela_test(test_zip LIBS orvela_office SOURCES test_zip.cpp)
