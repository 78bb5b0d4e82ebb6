bm_add_bench(bench_elementops bench_elementops.cpp ${CMAKE_SOURCE_DIR}/tests/support/Montages.cpp)
# The mounts' helper waits as long as the tests do (TestSupport.h pulls QtTest).
target_link_libraries(bench_elementops PRIVATE Qt6::Test)
