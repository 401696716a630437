# QvPC next to the runner, so that the tests start it as the builder does.
add_dependencies(mw_unit_tests QvPC)
add_custom_command(TARGET mw_unit_tests POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:QvPC> $<TARGET_FILE_DIR:mw_unit_tests>)
