#!/bin/bash
# Makes the setup programs and runs the end-to-end test of a user's day with
# them under wine64 and Xvfb (scripts/lib/ship.sh): install, diagnostics,
# build, apply (signed too), help, uninstall. scripts/test.sh runs the same.
set -uo pipefail
MW_ROOT=$(cd "$(dirname "$0")/.." && pwd)
cd "$MW_ROOT"
source scripts/lib/builds.sh
source scripts/lib/wine.sh
source scripts/lib/ship.sh

scripts/setup.sh || exit 1
# x86_64 first: the native build embeds its patcher runtimes.
for build in x86_64 native i686; do
  mw_build "$build" || exit 1
done
mw_build_setups || exit 1
mw_wine_start || exit 1
mw_ship_e2e
status=$?
mw_wine_stop
exit $status
