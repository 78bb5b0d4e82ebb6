bm_add_bench(bench_filelist bench_filelist.cpp)
