# The English Update Wizard next to the runner, so that the tests can append
# an update to it and run it as an end user would.
if(WIN32)
  add_dependencies(mw_unit_tests UpdateWizard_en)
  add_custom_command(TARGET mw_unit_tests POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:UpdateWizard_en>
            $<TARGET_FILE_DIR:mw_unit_tests>)
endif()
