#!/bin/bash
# The main job: set up, build the whole suite (Linux, x86_64 and i686) and run
# mwbuild natively and under wine64.
set -euo pipefail
MW_ROOT=$(cd "$(dirname "$0")/.." && pwd)
cd "$MW_ROOT"
source scripts/lib/builds.sh
source scripts/lib/wine.sh

scripts/setup.sh
# x86_64 first: the native mwbuild embeds its patcher runtimes.
for build in x86_64 native i686; do mw_build "$build"; done

echo "== mwbuild (Linux)"
build/native/src/programs/mwbuild --help
echo "== mwbuild.exe (wine64)"
mw_wine_start
"$WINE" build/x86_64/src/programs/mwbuild.exe --version | tr -d '\r'
mw_wine_stop
