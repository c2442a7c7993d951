# orvela-bench: its generator and one run on a tiny database, so it does not rot.
orvela_test(test_bench LIBS orvela_data SOURCES test_bench.cpp)
target_compile_definitions(test_bench PRIVATE BENCH_PATH="$<TARGET_FILE:orvela-bench>")
add_dependencies(test_bench orvela-bench)
