#!/bin/bash
# Sets up what is missing, builds the suite natively (plain and with ASan and
# UBSan), for x86_64 and for i686, checks the patcher runtime against its size
# budgets, runs the unit tests natively and under wine64, runs each fuzz
# target briefly, and prints each runner's summary.
# Exits non-zero on any failure.
#
#   scripts/test.sh                 everything
#   GTEST_FILTER='Ini*' scripts/test.sh    only some tests (gtest's own variable)
#   MW_FUZZ_SECONDS=60 scripts/test.sh     fuzz each target longer (default 10 s)
set -uo pipefail
MW_ROOT=$(cd "$(dirname "$0")/.." && pwd)
cd "$MW_ROOT"
source scripts/lib/builds.sh
source scripts/lib/wine.sh
source scripts/lib/ship.sh

started=$SECONDS
failures=()
summaries=()

scripts/setup.sh || exit 1
scripts/check-layers.sh || failures+=("layer check")

# x86_64 first: the native builds embed its patcher runtimes.
for build in x86_64 native asan i686; do
  mw_build "$build" || failures+=("build $build")
done
# Every patcher carries the runtime: a build over its size budget fails.
if bash bench/runtime-size.sh x86_64 i686 >/tmp/mw-runtime-size.$$ 2>&1; then
  summaries+=("runtime size: $(grep -c within /tmp/mw-runtime-size.$$) builds within their budgets")
else
  grep -E 'OVER|not built' /tmp/mw-runtime-size.$$
  failures+=("runtime size")
fi
rm -f /tmp/mw-runtime-size.$$

# run_runner LABEL COMMAND...: runs one test runner and keeps its summary.
run_runner() {
  local label=$1 log
  shift
  log=$(mktemp)
  echo "== tests $label"
  "$@" --gtest_brief=1 >"$log" 2>&1
  local status=$?
  tr -d '\r' <"$log" | grep -v '^$' | grep -Ev '^\[ *(OK|RUN) *\]' | tail -n 40
  local summary
  summary=$(tr -d '\r' <"$log" | grep -E '^\[ *(PASSED|FAILED) *\] [0-9]+ test' | head -n 2 | tr '\n' ' ')
  summaries+=("$label: ${summary:-no summary (exit $status)}")
  ((status == 0)) || failures+=("tests $label")
  rm -f "$log"
}

# run_built LABEL FILE COMMAND...: a runner that was not built is a failure too.
run_built() {
  local label=$1 file=$2
  shift 2
  if [[ -f $file ]]; then
    run_runner "$label" "$@"
  else
    summaries+=("$label: not built")
    failures+=("tests $label")
  fi
}

# The sample patch set built natively and under wine64 must give the same
# patcher, byte for byte.
check_reproducible_build() {
  local work variant flag folder
  work=$(mktemp -d /tmp/mw-sample.XXXXXX)
  echo "== reproducible build"
  # The second sample has names in other scripts and lives in such a folder.
  for variant in plain other-scripts; do
    flag=() folder=$variant
    if [[ $variant == other-scripts ]]; then flag=(--other-scripts) folder="日本語 Дмитрий"; fi
    mkdir -p "$work/linux/$folder" "$work/wine/$folder"
    if build/native/tests/build_sample_patcher "$work/linux/$folder" "${flag[@]}" \
        >"$work/linux.log" 2>&1 &&
      "$WINE" build/x86_64/tests/build_sample_patcher.exe \
        'Z:'"${work//\//\\}"'\wine\'"$folder" "${flag[@]}" >"$work/wine.log" 2>&1 &&
      cmp "$work/linux/$folder/sample.exe" "$work/wine/$folder/sample.exe"; then
      summaries+=("reproducible build ($variant): the same patcher natively and under wine64")
    else
      tr -d '\r' <"$work/linux.log" | tail -n 5
      tr -d '\r' <"$work/wine.log" | tail -n 5
      failures+=("reproducible build ($variant)")
    fi
  done
  rm -rf "$work"
}

run_built native build/native/tests/mw_unit_tests build/native/tests/mw_unit_tests
run_built "native asan+ubsan" build/asan/tests/mw_unit_tests build/asan/tests/mw_unit_tests

if [[ ! -f build/x86_64/tests/mw_unit_tests.exe ]]; then
  run_built "wine64 x86_64" build/x86_64/tests/mw_unit_tests.exe
else
  echo "== starting a private wine session"
  if mw_wine_start; then
    pushd build/x86_64/tests >/dev/null
    # Screenshots for people to look at: the GUI tests write theirs to
    # $MW_ARTEFACTS, the gallery program its own.
    artefacts=$MW_ROOT/build/artefacts
    rm -rf "$artefacts" && mkdir -p "$artefacts"
    export MW_ARTEFACTS='Z:'"${artefacts//\//\\}"
    run_runner "wine64 x86_64" "$WINE" ./mw_unit_tests.exe
    if timeout 60 "$WINE" ./ctls_gallery.exe --png "$MW_ARTEFACTS"'\ctls-gallery.png' \
        >/dev/null 2>&1 && [[ -s $artefacts/ctls-gallery.png ]]; then
      summaries+=("screenshots: $(cd "$artefacts" && ls | wc -l) in build/artefacts")
    else
      failures+=("gallery screenshot")
    fi
    popd >/dev/null
    check_reproducible_build
    # The setup programs (kept in build/artefacts) and a user's day with them.
    if mw_build_setups; then
      summaries+=("setup programs: $(cd "$artefacts" && ls Mendwell-*-setup.exe 2>/dev/null | tr '\n' ' ')")
    else
      failures+=("setup programs")
    fi
    if mw_ship_e2e; then
      summaries+=("end to end: installed, built, applied, signed, uninstalled under wine64")
    else
      failures+=("end to end")
    fi
    mw_wine_stop
  else
    failures+=("wine session")
  fi
fi

# A short run of every fuzz target keeps them building and catches what a
# little fuzzing finds; scripts/fuzz.sh runs them for longer.
if scripts/fuzz.sh "${MW_FUZZ_SECONDS:-10}"; then
  summaries+=("fuzz: each target ${MW_FUZZ_SECONDS:-10} s, no failure")
else
  failures+=("fuzz")
fi

echo
echo "== summary ($((SECONDS - started)) s)"
for line in "${summaries[@]}"; do echo "  $line"; done
if ((${#failures[@]})); then
  printf '  FAILED: %s\n' "${failures[@]}"
  exit 1
fi
echo "  all passed"
