# The runner carries the patcher runtimes as the builder does, so that its
# tests build patchers from the real ones (natively only when the x86_64
# runtimes were there to embed).
target_link_libraries(mw_unit_tests PRIVATE mw_patcher_runtimes)
