# The by-path forms the tests and the benchmarks share (ParChemin.h), built on
# the program's held forms. Included from the top level whenever tests or
# benchmarks are built; the program never links it.
add_library(bm_parchemin STATIC ${CMAKE_CURRENT_LIST_DIR}/ParChemin.h ${CMAKE_CURRENT_LIST_DIR}/ParChemin.cpp)
target_link_libraries(bm_parchemin PUBLIC bm_core)
# No Q_OBJECT here: no moc unit.
set_target_properties(bm_parchemin PROPERTIES AUTOMOC OFF)
