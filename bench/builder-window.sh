#!/bin/bash
# The builder's main window with a set of 10,000 items under wine64 and Xvfb:
# time to the tree shown, Expand All, Sort by Type, and memory.
#
#   bench/builder-window.sh [ITEMS]
set -euo pipefail
MW_ROOT=$(cd "$(dirname "$0")/.." && pwd)
cd "$MW_ROOT"
dir=build/bench-x86_64
if [[ ! -f $dir/build.ninja ]]; then
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMW_BENCH=ON -DMW_BUILD_TESTS=OFF \
    -DCMAKE_TOOLCHAIN_FILE="$MW_ROOT/cmake/mingw-x86_64.cmake" >/dev/null
fi
ninja -C "$dir" builder_window_win32_bench QvSupportCtls >/dev/null
cp -f "$dir/src/programs/controls/QvSupportCtls.ocx" "$dir/bench/"
source scripts/lib/wine.sh
mw_wine_start
timeout 600 "$WINE" "$dir/bench/builder_window_win32_bench.exe" "${1:-10000}" | tr -d '\r'
