#!/bin/bash
# One patcher for several old versions against one patcher per old version,
# on a tree of three versions made from the corpus's pairs (each pair's file
# in a folder of its own):
#   1.0  every pair's old file
#   1.1  the new file of every other pair, the old file of the rest
#   2.0  every pair's new file
# Builds (mwbuild build --no-cache -j 1) the patcher of 1.0 and 1.1 to 2.0 and
# the two patchers of 1.0 to 2.0 and of 1.1 to 2.0, and prints the bytes and
# build seconds of each, with the bytes of the update data alone (the patcher
# less its runtime). Each patcher is applied to a copy of each old version it
# serves, and the result compared with 2.0.
#
#   bench/multi-version.sh [CORPUS]   (default ../shared/corpus from the repository)
#   MW_BENCH_SKIP=REGEX   leave out the pairs whose names match (default 'large')
#   MWBUILD=PATH          the mwbuild to measure (default: the native build's)
set -euo pipefail
MW_ROOT=$(cd "$(dirname "$0")/.." && pwd)
corpus=${1:-$MW_ROOT/../shared/corpus}
skip=${MW_BENCH_SKIP-large}
mwbuild=${MWBUILD:-$MW_ROOT/build/native/src/programs/mwbuild}
if [[ ! -x $mwbuild ]]; then
  source "$MW_ROOT/scripts/lib/builds.sh"
  mw_build x86_64 >/dev/null
  mw_build native mwbuild >/dev/null
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state XDG_CACHE_HOME=$work/unused

index=0
for dir in "$corpus"/*/; do
  name=$(basename "$dir")
  [[ -n $skip && $name =~ $skip ]] && continue
  [[ $name == tree-* ]] && continue
  for version in 1.0 1.1 2.0; do mkdir -p "$work/$version/$name"; done
  cp -r "$dir/old/." "$work/1.0/$name/"
  cp -r "$dir/new/." "$work/2.0/$name/"
  if ((index++ % 2)); then cp -r "$dir/new/." "$work/1.1/$name/"; else cp -r "$dir/old/." "$work/1.1/$name/"; fi
done
chmod -R u+w "$work"

# build NAME OLD...: a set by mwbuild compare OLD... 2.0, built into NAME.exe.
declare -A seconds bytes
build() {
  local name=$1 start folders=()
  shift
  for version in "$@"; do folders+=("$work/$version"); done
  "$mwbuild" compare "${folders[@]}" "$work/2.0" --output "$work/$name.pts" >"$work/$name.log"
  start=$EPOCHREALTIME
  "$mwbuild" build "$work/$name.pts" --output "$work/$name.exe" --yes --no-cache -j 1 >>"$work/$name.log" ||
    { cat "$work/$name.log" >&2; exit 1; }
  seconds[$name]=$(awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.2f", b - a }')
  bytes[$name]=$(stat -c %s "$work/$name.exe")
}
# check NAME VERSION: the patcher brings a copy of VERSION to 2.0 exactly.
check() {
  rm -rf "$work/target" && cp -r "$work/$2" "$work/target"
  "$mwbuild" apply "$work/$1.exe" --folder "{app}=$work/target" --no-backup >"$work/apply.log" ||
    { cat "$work/apply.log" >&2; exit 1; }
  diff -r "$work/target" "$work/2.0" >/dev/null || { echo "$1 on $2 differs from 2.0" >&2; exit 1; }
}

build both 1.0 1.1
build from-1.0 1.0
build from-1.1 1.1
check both 1.0
check both 1.1
check from-1.0 1.0
check from-1.1 1.1
runtime=$("$mwbuild" info "$work/both.exe" | awk '/^Runtime:/ { print $2 }')

printf 'pairs: %d   runtime: %d bytes\n' "$index" "$runtime"
printf '%-28s %12s %12s %9s\n' patcher bytes "data bytes" seconds
for name in both from-1.0 from-1.1; do
  printf '%-28s %12d %12d %9s\n' "$name" "${bytes[$name]}" $((bytes[$name] - runtime)) "${seconds[$name]}"
done
separate=$((bytes[from-1.0] + bytes[from-1.1]))
printf '%-28s %12d %12d %9s\n' "two separate patchers" "$separate" $((separate - 2 * runtime)) \
  "$(awk -v a="${seconds[from-1.0]}" -v b="${seconds[from-1.1]}" 'BEGIN { printf "%.2f", a + b }')"
awk -v a="${bytes[both]}" -v b="$separate" -v r="$runtime" \
  'BEGIN { printf "one for both / two separate: %.3f of the bytes, %.3f of the data bytes\n", a / b, (a - r) / (b - 2 * r) }'
awk -v a="${seconds[both]}" -v b="${seconds[from-1.0]}" -v c="${seconds[from-1.1]}" \
  'BEGIN { printf "one for both / two separate: %.3f of the build time\n", a / (b + c) }'
echo "every patcher brought each old version it serves to 2.0 exactly"
