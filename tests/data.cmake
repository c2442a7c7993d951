# The data layer: schema, seed, connections, SQL dialect and data sources.
orvela_test(test_data LIBS orvela_data SOURCES test_data.cpp)
target_compile_definitions(test_data PRIVATE MKDB_PATH="$<TARGET_FILE:orvela-mkdb>")
add_dependencies(test_data orvela-mkdb)
