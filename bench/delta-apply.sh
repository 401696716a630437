#!/bin/bash
# Apply wall time and peak memory of QvPC against bspatch on every pair of a
# corpus (laid out as delta-peers.sh reads it), best of several runs, without
# the slow diffs of the other peers: for work on the decoder. Each pair's
# bsdiff patch is made once and kept in CACHE (again when its files change),
# its QvPC patch whenever the files or QvPC changed, and every apply is
# checked against the new file.
#
#   bench/delta-apply.sh [CORPUS]     (default ../shared/corpus from the repository)
#   MW_APPLY_RUNS=N                   apply N times, keep the best (default 5)
#   MW_APPLY_CACHE=DIR                where the patches are kept (default /tmp/mw-delta-apply)
# Needs: apt-get install bsdiff time
set -uo pipefail
MW_ROOT=$(cd "$(dirname "$0")/.." && pwd)
corpus=${1:-$MW_ROOT/../shared/corpus}
runs=${MW_APPLY_RUNS:-5}
cache=${MW_APPLY_CACHE:-/tmp/mw-delta-apply}
source "$MW_ROOT/scripts/lib/builds.sh"
source "$MW_ROOT/bench/lib/corpus.sh"
mw_build bench QvPC >/dev/null || exit 1
qvpc=$MW_ROOT/build/bench/src/programs/QvPC
for tool in bsdiff bspatch /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "missing $tool (apt-get install bsdiff time)" >&2; exit 1; }
done
mkdir -p "$cache"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

printf '%-18s %12s %10s %10s %7s %6s %s\n' pair "patch bytes" "apply s" "bspatch s" ratio MiB check
ratios=()
for dir in "$corpus"/*/; do
  name=$(basename "$dir")
  old=$work/$name.old new=$work/$name.new
  pair_files "$dir" "$old" "$new"
  key=$(cat "$old" "$new" | sha256sum | cut -c1-16)
  ourKey=$(cat "$old" "$new" "$qvpc" | sha256sum | cut -c1-16)
  patch=$cache/$name.$ourKey.qvpc bspatchFile=$cache/$name.$key.bsdiff
  [[ -f $patch ]] || "$qvpc" --diff "$old" "$new" "$patch" || { echo "$name: diff failed" >&2; continue; }
  [[ -f $bspatchFile ]] || bsdiff "$old" "$new" "$bspatchFile" || { echo "$name: bsdiff failed" >&2; continue; }
  measure ourMeasure "$runs" "$qvpc" --apply "$old" "$patch" "$work/out"
  check=ok
  cmp -s "$work/out" "$new" || check=WRONG
  measure theirMeasure "$runs" bspatch "$old" "$work/out" "$bspatchFile"
  if [[ $ourMeasure == FAIL || $theirMeasure == FAIL ]]; then
    echo "$name: an apply failed (QvPC: $ourMeasure, bspatch: $theirMeasure)" >&2
    continue
  fi
  ours=${ourMeasure%% *} mib=${ourMeasure##* } theirs=${theirMeasure%% *}
  ratio=$(awk -v a="$ours" -v b="$theirs" 'BEGIN { a = a < 0.001 ? 0.001 : a; b = b < 0.001 ? 0.001 : b; printf "%.3f", a / b }')
  ratios+=("$ratio")
  printf '%-18s %12d %10s %10s %7s %6s %s\n' "$name" "$(stat -c %s "$patch")" "$ours" "$theirs" "$ratio" "$mib" "$check"
  rm -f "$work/out" "$old" "$new"
done
if ((${#ratios[@]})); then
  printf '%s\n' "${ratios[@]}" | awk '{ sum += log($1); if ($1 > worst) worst = $1 }
    END { printf "Geometric mean of apply wall time relative to bspatch: %.3f (worst %.3f)\n", exp(sum / NR), worst }'
fi
