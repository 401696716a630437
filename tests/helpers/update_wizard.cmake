# The English, French and German Update Wizards next to the runner, so that the tests
# can append an update to them and run them as an end user would.
if(WIN32)
  foreach(language en fr de)
    add_dependencies(mw_unit_tests UpdateWizard_${language})
    add_custom_command(TARGET mw_unit_tests POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:UpdateWizard_${language}>
              $<TARGET_FILE_DIR:mw_unit_tests>)
  endforeach()
endif()
