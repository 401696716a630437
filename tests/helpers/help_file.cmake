# The help file's test lists the compiled Mendwell.chm and reads its sources.
target_compile_definitions(mw_unit_tests PRIVATE MW_HELP_FILE="${MW_HELP_FILE}"
  MW_HELP_SOURCE_DIR="${PROJECT_SOURCE_DIR}/help")
if(TARGET mw_help)
  add_dependencies(mw_unit_tests mw_help)
endif()
