# The real program driven through its benchmark control (app/ControleBanc.h).
bm_add_bench(bench_programme bench_programme.cpp ${CMAKE_SOURCE_DIR}/tests/support/Montages.cpp)
target_link_libraries(bench_programme PRIVATE Qt6::Test)
add_dependencies(bench_programme brindlemorrow)
target_compile_definitions(bench_programme PRIVATE
  BM_BANC_PROGRAMME="$<TARGET_FILE:brindlemorrow>"
  BM_BANC_ECRAN="${CMAKE_SOURCE_DIR}/tests/support/screen.json")
