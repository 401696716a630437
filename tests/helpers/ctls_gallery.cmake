# The control library beside the runner, the gallery window in the runner (its
# GUI tests drive it), the controls' sources linked into the runner as the
# builder links them (for the builder's own copies), and ctls_gallery.exe,
# which shows the gallery and writes its screenshot.
if(WIN32)
  target_sources(mw_unit_tests PRIVATE
    ${CMAKE_CURRENT_SOURCE_DIR}/gui/gallery_window.cpp ${CMAKE_CURRENT_SOURCE_DIR}/gui/png_file.cpp)
  add_executable(ctls_gallery
    ${CMAKE_CURRENT_SOURCE_DIR}/gui/gallery_main.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/gui/gallery_window.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/gui/png_file.cpp)
  target_include_directories(ctls_gallery PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(ctls_gallery PRIVATE mw_core gdi32 user32 z)
  target_link_libraries(mw_unit_tests PRIVATE z qv_controls)
  list(APPEND MW_RUNNER_PROGRAMS QvSupportCtls ctls_gallery)
endif()
