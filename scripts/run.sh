#!/bin/bash
# The main job: set up, build the whole suite (Linux, x86_64 and i686), build
# the example's patcher with mwbuild, apply it to copies of the old version
# natively (mwbuild apply) and under wine64 (the patcher itself, unattended),
# and say whether each result equals the new version.
set -euo pipefail
MW_ROOT=$(cd "$(dirname "$0")/.." && pwd)
cd "$MW_ROOT"
source scripts/lib/builds.sh
source scripts/lib/wine.sh

scripts/setup.sh
# x86_64 first: the native mwbuild embeds its patcher runtimes.
for build in x86_64 native i686; do mw_build "$build"; done

mwbuild=$MW_ROOT/build/native/src/programs/mwbuild
example=$MW_ROOT/examples/demo-app
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$example/v1" "$example/v2" "$example/demo-app.pts" "$work/"

echo "== mwbuild build (Linux)"
"$mwbuild" build "$work/demo-app.pts" --output "$work/DemoUpdate.exe"
"$mwbuild" info "$work/DemoUpdate.exe"

# same FOLDER LABEL: compares an updated copy with the new version.
same() {
  if diff -r "$1" "$work/v2" >/dev/null; then
    echo "$2: the result equals the new version"
  else
    echo "$2: the result DIFFERS from the new version" >&2
    return 1
  fi
}

echo "== mwbuild apply (Linux)"
cp -r "$work/v1" "$work/native"
"$mwbuild" apply "$work/DemoUpdate.exe" --folder "{app}=$work/native" --no-backup
same "$work/native" "mwbuild apply"

echo "== the patcher, unattended (wine64)"
cp -r "$work/v1" "$work/wine"
mw_wine_start
status=0
"$WINE" "$work/DemoUpdate.exe" /S "/D=Z:${work//\//\\}\\wine" >"$work/wine.out" 2>&1 || status=$?
mw_wine_stop
echo "exit code $status"
same "$work/wine" "DemoUpdate.exe /S"
