# The suite's version (the project's VERSION, four numbers) in every program's
# version resource. Windows builds generate mw_version.h (MW_VERSION_COMMAS,
# MW_VERSION_TEXT) into <build>/generated, which every resource script can
# include; mw_version_resource(<target> ...) gives a program the suite's
# whole version block (cmake/mw_version.rc).
set(mw_version_dir ${CMAKE_BINARY_DIR}/generated)
configure_file(${CMAKE_CURRENT_LIST_DIR}/mw_version.h.in ${mw_version_dir}/mw_version.h @ONLY)
set(MW_VERSION_RC ${CMAKE_CURRENT_LIST_DIR}/mw_version.rc)

# mw_version_resource(<target> FILE <file name> DESCRIPTION <text> [LIBRARY] [SELF_REGISTER])
function(mw_version_resource target)
  cmake_parse_arguments(arg "LIBRARY;SELF_REGISTER" "FILE;DESCRIPTION" "" ${ARGN})
  get_filename_component(internal ${arg_FILE} NAME_WE)
  set(lines "// Generated: the version resource of ${arg_FILE}.\n")
  string(APPEND lines "#define MW_FILE_DESCRIPTION \"${arg_DESCRIPTION}\"\n")
  string(APPEND lines "#define MW_INTERNAL_NAME \"${internal}\"\n")
  string(APPEND lines "#define MW_ORIGINAL_FILENAME \"${arg_FILE}\"\n")
  if(arg_LIBRARY)
    string(APPEND lines "#define MW_FILE_TYPE VFT_DLL\n")
  else()
    string(APPEND lines "#define MW_FILE_TYPE VFT_APP\n")
  endif()
  if(arg_SELF_REGISTER)
    string(APPEND lines "#define MW_OLE_SELF_REGISTER\n")
  endif()
  string(APPEND lines "#include \"${MW_VERSION_RC}\"\n")
  set(script ${mw_version_dir}/${target}_version.rc)
  file(GENERATE OUTPUT ${script} CONTENT "${lines}")
  target_sources(${target} PRIVATE ${script})
  set_source_files_properties(${script} PROPERTIES
    OBJECT_DEPENDS "${MW_VERSION_RC};${mw_version_dir}/mw_version.h")
endfunction()
