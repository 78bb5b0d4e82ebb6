bm_add_bench(bench_alias bench_alias.cpp)
