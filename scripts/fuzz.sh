#!/bin/bash
# Builds the fuzz targets and runs each for a while (default 60 s, or the
# number of seconds given), keeping what each finds in build/fuzz-corpus/<name>.
# Seeds come from tests/fuzz/corpus/<name>. Exits non-zero when a target fails.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]
set -uo pipefail
MW_ROOT=$(cd "$(dirname "$0")/.." && pwd)
cd "$MW_ROOT"
source scripts/lib/builds.sh

seconds=${1:-60}
shift || true
mw_build fuzz || exit 1

targets=("$@")
if ((${#targets[@]} == 0)); then
  for source in tests/fuzz/*_fuzz.cpp; do targets+=("$(basename "$source" .cpp)"); done
fi

status=0
for target in "${targets[@]}"; do
  corpus="build/fuzz-corpus/$target"
  mkdir -p "$corpus" "build/fuzz-artifacts/$target"
  seeds=()
  [[ -d tests/fuzz/corpus/$target ]] && seeds=("tests/fuzz/corpus/$target")
  echo "== fuzz $target for $seconds s"
  if build/fuzz/tests/fuzz/"$target" -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=1024 \
      -artifact_prefix="build/fuzz-artifacts/$target/" "$corpus" "${seeds[@]}" 2>"build/fuzz-$target.log"; then
    grep -E '^(#[0-9]+\s+DONE|Done)' "build/fuzz-$target.log" | tail -n 1
  else
    status=1
    tail -n 40 "build/fuzz-$target.log"
  fi
done
exit $status
