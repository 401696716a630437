# help_probe.exe: asks the HTML Help system for topics of a help file through
# its viewer's protocol and asks the viewer to show them; the end-to-end test of the
# setup (scripts/lib/ship.sh) runs it on the installed Mendwell.chm.
if(WIN32)
  add_executable(help_probe ${CMAKE_CURRENT_LIST_DIR}/help_probe.cpp)
  target_link_libraries(help_probe PRIVATE urlmon htmlhelp ole32 uuid)
  target_link_options(help_probe PRIVATE -static)
  add_dependencies(mw_unit_tests help_probe)
endif()
