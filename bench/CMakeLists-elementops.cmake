bm_add_bench(bench_elementops bench_elementops.cpp ${CMAKE_SOURCE_DIR}/tests/support/Montages.cpp)
