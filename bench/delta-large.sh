#!/bin/bash
# A pair of files over 200 MB through QvPC: the patch must apply within the
# 32 MB memory bound and rebuild the new file exactly. Prints sizes, times
# and peak memory. Needs about 2 GB of memory for the diff and 1 GB of disk.
#
#   bench/delta-large.sh [MEGABYTES]     (default 210)
set -euo pipefail
MW_ROOT=$(cd "$(dirname "$0")/.." && pwd)
megabytes=${1:-210}
source "$MW_ROOT/scripts/lib/builds.sh"
mw_build bench >/dev/null
qvpc=$MW_ROOT/build/bench/src/programs/QvPC
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Old: random blocks, each repeated a few times, so that the file has both
# new content and repeats. New: a block inserted near the start, one removed
# in the middle and scattered bytes changed.
dd if=/dev/urandom of="$work/quarter" bs=1M count=$((megabytes / 4)) status=none
cat "$work/quarter" "$work/quarter" "$work/quarter" "$work/quarter" >"$work/old"
mib=$((1024 * 1024))
{
  dd if="$work/old" bs=$mib count=5 status=none
  dd if=/dev/urandom bs=$mib count=1 status=none
  dd if="$work/old" bs=$mib skip=5 count=$((megabytes / 2)) status=none
  dd if="$work/old" bs=$mib skip=$((megabytes / 2 + 8)) status=none
} >"$work/new"
printf 'x' | dd of="$work/new" bs=1 seek=$((77 * 1024 * 1024)) conv=notrunc status=none
printf 'y' | dd of="$work/new" bs=1 seek=$((150 * 1024 * 1024)) conv=notrunc status=none

/usr/bin/time -f "%e %M" -o "$work/diff.time" "$qvpc" --diff "$work/old" "$work/new" "$work/patch"
/usr/bin/time -f "%e %M" -o "$work/apply.time" "$qvpc" --apply "$work/old" "$work/patch" "$work/out"
read -r diffSeconds diffKb <"$work/diff.time"
read -r applySeconds applyKb <"$work/apply.time"
cmp -s "$work/out" "$work/new" && check=ok || check=WRONG
echo "old $(stat -c %s "$work/old") bytes, new $(stat -c %s "$work/new") bytes, patch $(stat -c %s "$work/patch") bytes"
echo "diff  ${diffSeconds} s, $((diffKb / 1024)) MiB"
echo "apply ${applySeconds} s, $((applyKb / 1024)) MiB (bound: 32 MiB)"
echo "rebuilt new file: $check"
[[ $check == ok && $applyKb -lt $((32 * 1024)) ]]
