# mw_patcher_runtimes: the six patcher runtimes (the Update Wizards) as
# resources 101 to 106 of the type "CUSTOM", for every program that builds
# patchers: link it (target_link_libraries(<program> PRIVATE mw_patcher_runtimes)).
#
# Windows builds compile the runtimes of the same build into a resource
# script. A native build cannot compile them, so it takes the x86_64 cross
# build's files from MW_RUNTIME_DIR (scripts/lib/builds.sh sets it) and embeds
# them as byte strings, generated at build time; both systems then carry the
# same bytes and build the same patchers. Without the files the native
# programs carry no runtimes, and a build reports that it cannot write one.
set(MW_RUNTIME_DIR "" CACHE PATH "Folder with the x86_64 UpdateWizard_<language>.exe files to embed")
set(MW_RUNTIME_LANGUAGES_BY_ID en nl fr de it es)  # resources 101 to 106
set(mw_generated_dir ${CMAKE_BINARY_DIR}/generated)

if(WIN32)
  set(mw_runtime_rc ${mw_generated_dir}/patcher_runtimes.rc)
  set(mw_rc_lines "")
  set(mw_runtime_files "")
  set(mw_id 101)
  foreach(language ${MW_RUNTIME_LANGUAGES_BY_ID})
    # Where src/programs/runtime links them; a plain path, which OBJECT_DEPENDS needs.
    set(mw_file ${CMAKE_BINARY_DIR}/src/programs/runtime/UpdateWizard_${language}.exe)
    string(APPEND mw_rc_lines "${mw_id} CUSTOM \"${mw_file}\"\n")
    list(APPEND mw_runtime_files ${mw_file})
    math(EXPR mw_id "${mw_id} + 1")
  endforeach()
  file(GENERATE OUTPUT ${mw_runtime_rc} CONTENT "${mw_rc_lines}")
  add_library(mw_patcher_runtimes OBJECT ${mw_runtime_rc})
  # The resource compiler's object must follow the runtimes it copies.
  set_source_files_properties(${mw_runtime_rc} PROPERTIES OBJECT_DEPENDS "${mw_runtime_files}")
  foreach(language ${MW_RUNTIME_LANGUAGES_BY_ID})
    add_dependencies(mw_patcher_runtimes UpdateWizard_${language})
  endforeach()
else()
  set(mw_runtime_files "")
  foreach(language ${MW_RUNTIME_LANGUAGES_BY_ID})
    list(APPEND mw_runtime_files ${MW_RUNTIME_DIR}/UpdateWizard_${language}.exe)
  endforeach()
  set(mw_all_present ${MW_RUNTIME_DIR})
  foreach(file ${mw_runtime_files})
    if(NOT EXISTS ${file})
      set(mw_all_present "")
    endif()
  endforeach()
  if(mw_all_present)
    set(mw_runtime_source ${mw_generated_dir}/patcher_runtimes.cpp)
    add_custom_command(
      OUTPUT ${mw_runtime_source}
      COMMAND ${CMAKE_COMMAND} -DRUNTIME_DIR=${MW_RUNTIME_DIR} -DOUTPUT=${mw_runtime_source}
              -P ${CMAKE_SOURCE_DIR}/cmake/embed_runtimes.cmake
      DEPENDS ${mw_runtime_files} ${CMAKE_SOURCE_DIR}/cmake/embed_runtimes.cmake
      COMMENT "Embedding the patcher runtimes")
    add_library(mw_patcher_runtimes OBJECT ${mw_runtime_source})
    target_link_libraries(mw_patcher_runtimes PRIVATE mw_core)
  else()
    if(MW_RUNTIME_DIR)
      message(STATUS "No patcher runtimes in ${MW_RUNTIME_DIR}: native programs carry none")
    endif()
    add_library(mw_patcher_runtimes INTERFACE)
  endif()
endif()
