# The file from the schema and seed: tables, defaults, seed rows, cascades, the build's database tool.
orvela_test(test_data_schema LIBS orvela_data SOURCES test_data_schema.cpp test_data_helpers.h)
target_compile_definitions(test_data_schema PRIVATE MKDB_PATH="$<TARGET_FILE:orvela-mkdb>")
add_dependencies(test_data_schema orvela-mkdb)
# The windows' SQL dialect: criteria, date literals, text comparison, bound parameters.
orvela_test(test_data_dialect LIBS orvela_data SOURCES test_data_dialect.cpp test_data_helpers.h)
# Data sources reading: moves, counts, value types, the windows' own queries.
orvela_test(test_data_reading LIBS orvela_data SOURCES test_data_reading.cpp test_data_helpers.h)
# Data sources writing: new records, edits through joins, deletes, transactions, bound controls.
orvela_test(test_data_editing LIBS orvela_data SOURCES test_data_editing.cpp test_data_helpers.h)
# Writes that meet locks, a full disk, gone rows and rollbacks; bound writes.
orvela_test(test_transactions LIBS orvela_data SOURCES test_transactions.cpp test_data_helpers.h)
# The file as other tools see it: collations, upgrade, damaged, locked, foreign, newer and read-only files.
orvela_test(test_dbfile LIBS orvela_data SOURCES test_dbfile.cpp test_data_helpers.h)
target_compile_definitions(test_dbfile PRIVATE ORVELA_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/fixtures")
# Reads that meet another program's lock: one action waits once.
orvela_test(test_lockwait LIBS orvela_data SOURCES test_lockwait.cpp test_data_helpers.h)
