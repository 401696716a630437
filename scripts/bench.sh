#!/bin/bash
# Builds the benchmarks (optimised) and runs one, or all of them.
#
#   scripts/bench.sh [NAME [ARGUMENTS...]]
set -euo pipefail
MW_ROOT=$(cd "$(dirname "$0")/.." && pwd)
cd "$MW_ROOT"
source scripts/lib/builds.sh
mw_build bench >/dev/null
if (($# > 0)); then
  exec "build/bench/bench/$1" "${@:2}"
fi
for source in bench/*_bench.cpp; do
  name=$(basename "$source" .cpp)
  echo "== $name"
  "build/bench/bench/$name"
done
