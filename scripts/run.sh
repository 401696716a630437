#!/bin/bash
# The main job: set up, build what the job runs (the patcher runtimes of the
# x86_64 build and the Linux mwbuild that embeds them; no test programs, no
# other target), build the example's patcher with mwbuild, apply it to copies
# of the old version natively (mwbuild apply) and under wine64 (the patcher
# itself, unattended), and say whether each result equals the new version.
# Each step says how long it took. scripts/test.sh builds everything.
set -euo pipefail
MW_ROOT=$(cd "$(dirname "$0")/.." && pwd)
cd "$MW_ROOT"
source scripts/lib/builds.sh
source scripts/lib/wine.sh
# The job's Wine prefix is kept between runs, beside its builds.
export MW_WINE_KEEP=$MW_ROOT/build/wine-prefix

timings=()
# timed NAME COMMAND...: runs the command and keeps how long it took.
timed() {
  local name=$1 start=$EPOCHREALTIME
  shift
  "$@"
  timings+=("$(awk -v a="$start" -v b="$EPOCHREALTIME" -v n="$name" 'BEGIN { printf "%7.1f s  %s", b - a, n }')")
  echo "-- ${timings[-1]}"
}

timed "setup" scripts/setup.sh
# The runtimes first: the Linux mwbuild embeds them.
timed "build the patcher runtimes (x86_64)" mw_build x86_64 update_wizards
timed "build mwbuild (Linux)" mw_build native mwbuild

mwbuild=$MW_ROOT/build/native/src/programs/mwbuild
example=$MW_ROOT/examples/demo-app
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$example/v1" "$example/v2" "$example/demo-app.pts" "$work/"

build_patcher() {
  echo "== mwbuild build (Linux)"
  "$mwbuild" build "$work/demo-app.pts" --output "$work/DemoUpdate.exe"
  "$mwbuild" info "$work/DemoUpdate.exe"
}

# same FOLDER LABEL: compares an updated copy with the new version.
same() {
  if diff -r "$1" "$work/v2" >/dev/null; then
    echo "$2: the result equals the new version"
  else
    echo "$2: the result DIFFERS from the new version" >&2
    return 1
  fi
}

apply_natively() {
  echo "== mwbuild apply (Linux)"
  cp -r "$work/v1" "$work/native"
  "$mwbuild" apply "$work/DemoUpdate.exe" --folder "{app}=$work/native" --no-backup
  same "$work/native" "mwbuild apply"
}

apply_under_wine() {
  echo "== the patcher, unattended (wine64)"
  cp -r "$work/v1" "$work/wine"
  mw_wine_start
  local status=0
  "$WINE" "$work/DemoUpdate.exe" /S "/D=Z:${work//\//\\}\\wine" >"$work/wine.out" 2>&1 || status=$?
  mw_wine_stop
  echo "exit code $status"
  same "$work/wine" "DemoUpdate.exe /S"
}

timed "build the example's patcher" build_patcher
timed "apply it with mwbuild (Linux)" apply_natively
timed "apply it with the patcher (wine64)" apply_under_wine

echo "== time taken"
printf '%s\n' "${timings[@]}"
