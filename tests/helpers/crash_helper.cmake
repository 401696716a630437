# crash_helper.exe: crashes on purpose under the exception filter, so that the
# filter's tests can check the log line and the exit code. Built next to the
# runner, which starts it.
if(WIN32)
  add_executable(crash_helper ${CMAKE_CURRENT_LIST_DIR}/crash_helper.cpp)
  target_link_libraries(crash_helper PRIVATE mw_core)
  add_dependencies(mw_unit_tests crash_helper)
endif()
