# mw_help: the help file Mendwell.chm, compiled from the HTML sources under
# help/ by chmcmd (Debian's fp-utils) into <build>/help/. The sources are
# copied first because chmcmd writes its output beside the project file.
find_program(MW_CHMCMD chmcmd)
set(MW_HELP_FILE ${CMAKE_BINARY_DIR}/help/Mendwell.chm)
if(MW_CHMCMD)
  file(GLOB_RECURSE mw_help_sources CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/help/*.htm ${PROJECT_SOURCE_DIR}/help/*.css
    ${PROJECT_SOURCE_DIR}/help/*.hhp ${PROJECT_SOURCE_DIR}/help/*.hhc
    ${PROJECT_SOURCE_DIR}/help/*.hhk)
  set(mw_help_work ${CMAKE_BINARY_DIR}/help/sources)
  add_custom_command(OUTPUT ${MW_HELP_FILE}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${mw_help_work}
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/help ${mw_help_work}
    COMMAND ${CMAKE_COMMAND} -E chdir ${mw_help_work} ${MW_CHMCMD} --verbosity 1 Mendwell.hhp
    COMMAND ${CMAKE_COMMAND} -E copy ${mw_help_work}/Mendwell.chm ${MW_HELP_FILE}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    DEPENDS ${mw_help_sources}
    COMMENT "Compiling the help file Mendwell.chm"
    VERBATIM)
  add_custom_target(mw_help ALL DEPENDS ${MW_HELP_FILE})
else()
  message(WARNING "chmcmd was not found (Debian package fp-utils): Mendwell.chm is not built")
endif()
