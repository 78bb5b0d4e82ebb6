bm_add_bench(bench_engine bench_engine.cpp)
