# Reports: the joined survey row, the export progress, the word-processor export.
orvela_test(test_reports_join LIBS orvela_reports SOURCES test_reports_join.cpp test_selection_helpers.h)
