bm_add_bench(bench_cldoss bench_cldoss.cpp)
