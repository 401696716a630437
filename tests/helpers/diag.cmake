# The diagnostics program's Win32 side in the runner, MwDiag.exe beside it
# (its tests start it), and two stand-in COM servers for the registration
# tests: one that registers and one that never finishes.
if(WIN32)
  target_link_libraries(mw_unit_tests PRIVATE mw_diag_win32)
  add_library(diag_test_server SHARED ${CMAKE_CURRENT_LIST_DIR}/diag_test_server.cpp)
  set_target_properties(diag_test_server PROPERTIES PREFIX "")
  add_dependencies(mw_unit_tests diag_test_server)
  add_custom_command(TARGET diag_test_server POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:diag_test_server>
            $<TARGET_FILE_DIR:mw_unit_tests>/diag_test_server.dll
    COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:diag_test_server>
            $<TARGET_FILE_DIR:mw_unit_tests>/diag_hang_server.dll)
  if(TARGET MwDiag)
    list(APPEND MW_RUNNER_PROGRAMS MwDiag)
  endif()
endif()
