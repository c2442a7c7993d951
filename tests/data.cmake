# The data layer: schema, seed, connections, SQL dialect and data sources.
orvela_test(test_data LIBS orvela_data SOURCES test_data.cpp)
target_compile_definitions(test_data PRIVATE MKDB_PATH="$<TARGET_FILE:orvela-mkdb>")
add_dependencies(test_data orvela-mkdb)
# Writes that meet locks, a full disk, gone rows and rollbacks; bound writes.
orvela_test(test_transactions LIBS orvela_data SOURCES test_transactions.cpp test_data_helpers.h)
# The file as other tools see it: collations, upgrade, damaged, locked, foreign, newer and read-only files.
orvela_test(test_dbfile LIBS orvela_data SOURCES test_dbfile.cpp test_data_helpers.h)
target_compile_definitions(test_dbfile PRIVATE ORVELA_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/fixtures")
# Reads that meet another program's lock: one action waits once.
orvela_test(test_lockwait LIBS orvela_data SOURCES test_lockwait.cpp test_data_helpers.h)
