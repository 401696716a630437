# The thin Win32 layer, and the builder's windows and dialogs, with their resources, in the runner:
# the in-process GUI tests open them as the program does.
if(WIN32)
  target_link_libraries(mw_unit_tests PRIVATE mw_win)
  if(TARGET mw_builder_ui)
    target_link_libraries(mw_unit_tests PRIVATE mw_builder_ui)
  endif()
  if(TARGET mw_builder_res)
    target_sources(mw_unit_tests PRIVATE $<TARGET_OBJECTS:mw_builder_res>)
  endif()
  if(TARGET MwBuilder)
    # Beside the runner, with QvPC.exe and QvSupportCtls.ocx, as it is installed.
    list(APPEND MW_RUNNER_PROGRAMS MwBuilder)
  endif()
endif()
