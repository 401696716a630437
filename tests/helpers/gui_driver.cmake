# The GUI test driver (tests/gui/driver.*) in the Windows runner.
if(WIN32)
  target_sources(mw_unit_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/gui/driver.cpp)
endif()
