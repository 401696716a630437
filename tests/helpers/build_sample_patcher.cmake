# build_sample_patcher: builds the sample patch set with the program's own
# runtimes and the patch compiler beside it (scripts/test.sh compares the
# native and the wine64 result byte for byte).
add_executable(build_sample_patcher
  ${CMAKE_CURRENT_LIST_DIR}/build_sample_patcher.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/support/sample_patch_set.cpp)
target_include_directories(build_sample_patcher PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(build_sample_patcher PRIVATE mw_core mw_patcher_runtimes)
add_dependencies(mw_unit_tests build_sample_patcher)
