bm_add_bench(bench_btmod bench_btmod.cpp)
