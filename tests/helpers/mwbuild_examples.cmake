# The example patch set's tests compare mwbuild's output with the committed
# files under examples/.
target_compile_definitions(mw_unit_tests PRIVATE MW_EXAMPLES_DIR="${PROJECT_SOURCE_DIR}/examples")
