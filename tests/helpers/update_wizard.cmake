# The English, French and German Update Wizards next to the runner, so that the tests
# can append an update to them and run them as an end user would.
if(WIN32)
  foreach(language en fr de)
    list(APPEND MW_RUNNER_PROGRAMS UpdateWizard_${language})
  endforeach()
endif()
