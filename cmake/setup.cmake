# mw_setup: the setup program of a Windows build (x64 from the x86_64 build,
# x86 from the i686 one), made by makensis (Debian's nsis) from
# installer/mendwell.nsi:
#   <build>/setup/Mendwell-<version>-<x64|x86>-setup.exe
# It installs the suite's programs that this build has (without their
# debugging information), the help file and the examples; their symbols are
# staged in <build>/setup/symbols/<x64|x86> for the release's symbols archive.
# Not part of "all": scripts/lib/ship.sh builds it.
find_program(MW_MAKENSIS makensis)
if(NOT MW_MAKENSIS OR NOT TARGET mw_help)
  message(WARNING "makensis or chmcmd was not found (Debian packages nsis and fp-utils): no setup program")
  return()
endif()

if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(mw_setup_arch x64)
else()
  set(mw_setup_arch x86)
endif()
set(mw_setup_dir ${CMAKE_BINARY_DIR}/setup)
file(MAKE_DIRECTORY ${mw_setup_dir})
set(MW_SETUP_FILE ${mw_setup_dir}/Mendwell-${PROJECT_VERSION}-${mw_setup_arch}-setup.exe)

# The programs in the order a person reads the folder; one that this build
# does not have yet is left out, and configuring says so.
set(mw_setup_programs "")
set(mw_setup_targets "")
foreach(program MwBuilder QvPC QvSupportCtls MwDiag)
  if(TARGET ${program})
    list(APPEND mw_setup_programs "$<TARGET_FILE:${program}>")
    list(APPEND mw_setup_targets ${program})
  else()
    message(STATUS "setup: ${program} is not a target of this build; the setup program goes without it")
  endif()
endforeach()
string(REPLACE ";" "|" mw_setup_program_list "${mw_setup_programs}")
file(GLOB_RECURSE mw_setup_examples CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/examples/demo-app/*)

add_custom_command(OUTPUT ${MW_SETUP_FILE}
  COMMAND ${CMAKE_COMMAND} -DSTAGE=${mw_setup_dir}/stage "-DPROGRAMS=${mw_setup_program_list}"
    -DHELP=${MW_HELP_FILE} -DEXAMPLES=${PROJECT_SOURCE_DIR}/examples
    -DSYMBOLS=${mw_setup_dir}/symbols/${mw_setup_arch}
    -P ${PROJECT_SOURCE_DIR}/installer/stage.cmake
  COMMAND ${MW_MAKENSIS} -V2 -NOCD
    -DMW_ARCH=${mw_setup_arch} -DMW_VERSION=${PROJECT_VERSION}
    -DMW_OUTFILE=${MW_SETUP_FILE}
    -DMW_FILES=${mw_setup_dir}/stage/files.nsh -DMW_UNFILES=${mw_setup_dir}/stage/unfiles.nsh
    ${PROJECT_SOURCE_DIR}/installer/mendwell.nsi
  DEPENDS ${mw_setup_targets} mw_help ${MW_HELP_FILE} ${mw_setup_examples}
    ${PROJECT_SOURCE_DIR}/installer/mendwell.nsi ${PROJECT_SOURCE_DIR}/installer/stage.cmake
  WORKING_DIRECTORY ${mw_setup_dir}
  COMMENT "Making the setup program ${MW_SETUP_FILE}"
  VERBATIM)
add_custom_target(mw_setup DEPENDS ${MW_SETUP_FILE})
