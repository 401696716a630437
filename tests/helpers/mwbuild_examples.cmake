# The example patch set's tests compare mwbuild's output with the committed
# files under examples/. Only the files that name the folder get its
# definition: an absolute path in every file's flags would keep clones in
# other folders from sharing compilations.
file(GLOB MW_EXAMPLE_TESTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/../unit/posix/*.cpp)
set_property(SOURCE ${MW_EXAMPLE_TESTS} APPEND PROPERTY COMPILE_DEFINITIONS
  MW_EXAMPLES_DIR="${PROJECT_SOURCE_DIR}/examples")
