# mw_separate_symbols(TARGET...): each Windows program ships without its
# debugging information. Its symbols go to <file>.debug beside it, and the
# program names that file with a checksum (a debug link), so that a debugger
# given the symbols archive of a release finds them.
find_program(MW_OBJCOPY NAMES ${MW_MINGW_PREFIX}-objcopy objcopy REQUIRED)
function(mw_separate_symbols)
  foreach(target ${ARGN})
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${MW_OBJCOPY} --only-keep-debug $<TARGET_FILE_NAME:${target}>
        $<TARGET_FILE_NAME:${target}>.debug
      COMMAND ${MW_OBJCOPY} --strip-all --add-gnu-debuglink=$<TARGET_FILE_NAME:${target}>.debug
        $<TARGET_FILE_NAME:${target}>
      WORKING_DIRECTORY $<TARGET_FILE_DIR:${target}>
      COMMENT "Keeping the symbols of ${target} apart"
      VERBATIM)
  endforeach()
endfunction()
