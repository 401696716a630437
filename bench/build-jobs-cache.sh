#!/bin/bash
# mwbuild build on a tree of the corpus's pairs (every pair's old and new
# file in a folder of its own, and the tree-nodepty folder tree), made into a
# patch set by mwbuild compare. Measures the wall time of:
#   cold -j 1        every difference computed, one compiler at a time
#   cold -j N        the same with N compilers at once (N: the processors)
#   cold, cache      -j N into an empty cache (what the next two compare with)
#   warm             the same build again: every difference from the cache
#   one file changed a small file of the new tree changed, then built again
# and checks that every build gives the same patcher (but the last, which
# must differ). Prints the times and the ratios:
#   -j N / -j 1                    (target: at most 0.70 on two processors)
#   warm / cold, cache             (target: at most 0.15)
#   one file changed / cold, cache (target: at most 0.25)
#
#   bench/build-jobs-cache.sh [CORPUS]   (default ../shared/corpus from the repository)
#   MW_BENCH_SKIP=REGEX   leave out the pairs whose names match (e.g. 'large')
#   MWBUILD=PATH          the mwbuild to measure (default: the native build's)
set -euo pipefail
MW_ROOT=$(cd "$(dirname "$0")/.." && pwd)
corpus=${1:-$MW_ROOT/../shared/corpus}
mwbuild=${MWBUILD:-$MW_ROOT/build/native/src/programs/mwbuild}
if [[ ! -x $mwbuild ]]; then
  source "$MW_ROOT/scripts/lib/builds.sh"
  mw_build x86_64 >/dev/null
  mw_build native >/dev/null
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state XDG_CACHE_HOME=$work/unused
jobs=$(nproc)

# The tree: <pair>/<file> for each single-file pair, nodepty/... for the tree.
for dir in "$corpus"/*/; do
  name=$(basename "$dir")
  [[ -n ${MW_BENCH_SKIP:-} && $name =~ $MW_BENCH_SKIP ]] && continue
  for version in old new; do
    mkdir -p "$work/$version/$name"
    cp -r "$dir/$version/." "$work/$version/$name/"
  done
done
chmod -R u+w "$work/old" "$work/new"
"$mwbuild" compare "$work/old" "$work/new" --output "$work/tree.pts" >"$work/compare.log" ||
  { cat "$work/compare.log" >&2; exit 1; }

# timed NAME ARGS...: one build into $work/NAME.exe; sets seconds[NAME].
declare -A seconds
timed() {
  local name=$1 start
  shift
  start=$EPOCHREALTIME
  "$mwbuild" build "$work/tree.pts" --output "$work/$name.exe" --yes "$@" >"$work/$name.log" ||
    { cat "$work/$name.log" >&2; exit 1; }
  seconds[$name]=$(awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.2f", b - a }')
  local line
  line=$(grep -o '[0-9]* of [0-9]* differences came from the cache' "$work/$name.log" || echo "no cache")
  printf '%-18s %8s s   %s\n' "$name" "${seconds[$name]}" "$line"
}
same() { cmp -s "$work/$1.exe" "$work/$2.exe" || { echo "$1 and $2 differ" >&2; exit 1; }; }
ratio() { awk -v a="${seconds[$1]}" -v b="${seconds[$2]}" 'BEGIN { printf "%.3f", a / b }'; }

echo "tree: $(du -sh "$work/new" | cut -f1) new, $(find "$work/new" -type f | wc -l) files;" \
  "$(nproc) processors; load average $(cut -d' ' -f1-3 /proc/loadavg)"
timed cold-j1 -j 1 --no-cache
timed cold-j$jobs -j "$jobs" --no-cache
same cold-j1 "cold-j$jobs"
timed cold-cache -j "$jobs" --cache "$work/cache"
same cold-j1 cold-cache
timed warm -j "$jobs" --cache "$work/cache"
same cold-j1 warm
# The smallest file of the new tree that the set adds or updates, changed
# once more.
small=
while read -r _ file; do
  relative=${file#"$work/new/"}
  cmp -s "$file" "$work/old/$relative" 2>/dev/null || { small=$file; break; }
done < <(find "$work/new" -type f -printf '%s %p\n' | sort -n)
[[ -n $small ]] || { echo "no added or changed file in the tree" >&2; exit 1; }
echo "changed: ${small#"$work/new/"} ($(stat -c %s "$small") bytes)"
printf '\nOne more line of this release.\n' >>"$small"
timed one-changed -j "$jobs" --cache "$work/cache"
cmp -s "$work/cold-j1.exe" "$work/one-changed.exe" && { echo "the change made no difference" >&2; exit 1; }
echo
printf '%-34s %s (target <= 0.70 on two processors)\n' "-j $jobs / -j 1" "$(ratio "cold-j$jobs" cold-j1)"
printf '%-34s %s (target <= 0.15)\n' "warm / cold with cache" "$(ratio warm cold-cache)"
printf '%-34s %s (target <= 0.25)\n' "one file changed / cold with cache" "$(ratio one-changed cold-cache)"
