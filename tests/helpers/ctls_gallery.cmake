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
  add_dependencies(mw_unit_tests QvSupportCtls ctls_gallery)
  add_custom_command(TARGET mw_unit_tests POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:QvSupportCtls> $<TARGET_FILE_DIR:mw_unit_tests>
    COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:ctls_gallery> $<TARGET_FILE_DIR:mw_unit_tests>)
endif()
