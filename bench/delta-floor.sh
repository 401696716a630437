#!/bin/bash
# How QvPC fares against a strong generic coder block by block: each block of
# every new file is coded on its own against the whole old file, by QvPC and
# by zstd -19 and --ultra -22 with the old file as dictionary (--patch-from),
# and the blocks where QvPC's patch is more than 1% and more than 64 bytes
# larger than the smaller zstd one are listed. (Each patch holds a header:
# QvPC's names both files' sizes and hashes, some 45 bytes, hence the 64.)
# Ends with the worst block of each pair and its ratio.
#
#   bench/delta-floor.sh [CORPUS]     (default ../shared/corpus; a tree-* pair
#                                      counts each changed file as a pair)
#   MW_FLOOR_BLOCK=BYTES              block size (default 1 MiB)
#   MW_FLOOR_MAX=BYTES                skip new files larger than this (default 16 MiB)
# Needs: apt-get install zstd
set -uo pipefail
MW_ROOT=$(cd "$(dirname "$0")/.." && pwd)
corpus=${1:-$MW_ROOT/../shared/corpus}
block=${MW_FLOOR_BLOCK:-1048576}
largest=${MW_FLOOR_MAX:-16777216}
source "$MW_ROOT/scripts/lib/builds.sh"
mw_build bench >/dev/null || exit 1
qvpc=$MW_ROOT/build/bench/src/programs/QvPC
command -v zstd >/dev/null || { echo "missing zstd (apt-get install zstd)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# floor_pair NAME OLD NEW: one line per block over the limit, then the pair's summary.
floor_pair() {
  local name=$1 old=$2 new=$3 size blocks index ours zstd19 zstd22 generic worst=0 worstAt=-
  size=$(stat -c %s "$new")
  if ((size > largest)); then
    printf '%-60s skipped: %d bytes\n' "$name" "$size"
    return
  fi
  blocks=$(((size + block - 1) / block))
  for ((index = 0; index < blocks; index++)); do
    dd if="$new" of="$work/block" bs="$block" skip="$index" count=1 status=none
    "$qvpc" --diff "$old" "$work/block" "$work/ours" >/dev/null || { echo "$name: QvPC failed" >&2; return; }
    zstd -q -f -19 --long=31 --patch-from="$old" "$work/block" -o "$work/z19" 2>/dev/null
    zstd -q -f --ultra -22 --long=31 --patch-from="$old" "$work/block" -o "$work/z22" 2>/dev/null
    ours=$(stat -c %s "$work/ours")
    zstd19=$(stat -c %s "$work/z19")
    zstd22=$(stat -c %s "$work/z22")
    generic=$((zstd19 < zstd22 ? zstd19 : zstd22))
    if awk -v o="$ours" -v g="$generic" -v w="$worst" 'BEGIN { exit !(o / g > w) }'; then
      worst=$(awk -v o="$ours" -v g="$generic" 'BEGIN { printf "%.3f", o / g }')
      worstAt="block $index ($ours / $generic bytes)"
    fi
    if ((ours > generic + 64)) && awk -v o="$ours" -v g="$generic" 'BEGIN { exit !(o > g * 1.01) }'; then
      printf '  over: %-52s block %3d  %9d bytes, zstd %9d\n' "$name" "$index" "$ours" "$generic"
    fi
  done
  printf '%-60s %3d blocks, worst %s %s\n' "$name" "$blocks" "$worst" "$worstAt"
}

for dir in "$corpus"/*/; do
  name=$(basename "$dir")
  if [[ $name == tree-* ]]; then
    # Each new file against the old file of the same path (or, for a folder
    # whose name carries a version, the one file of that name in the old tree).
    while IFS= read -r -d '' file; do
      relative=${file#"$dir/new/"}
      old=$dir/old/$relative
      if [[ ! -f $old ]]; then
        old=$(find "$dir/old" -type f -name "$(basename "$relative")" -path "*/$(basename "$(dirname "$relative")")/*" | head -1)
      fi
      [[ -n $old && -f $old ]] || continue
      cmp -s "$old" "$file" && continue
      floor_pair "$name/$relative" "$old" "$file"
    done < <(find "$dir/new" -type f -print0 | sort -z)
  else
    floor_pair "$name" "$dir"/old/* "$dir"/new/*
  fi
done
