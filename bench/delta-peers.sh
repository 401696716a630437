#!/bin/bash
# Patch size, diff and apply wall time and peak memory of QvPC and the peer
# tools (Debian's bsdiff, xdelta3, zstd) on every pair of the corpus, with a
# check that each apply reproduces the new file. Ends with each tool's
# geometric mean of patch size relative to the smallest peer of each pair, and
# of diff and apply wall time relative to bsdiff and bspatch.
#
#   bench/delta-peers.sh [CORPUS]      (default ../shared/corpus from the repository)
#   MW_APPLY_RUNS=N                    apply N times, keep the best (default 3)
# Needs: apt-get install bsdiff xdelta3 zstd
set -uo pipefail
MW_ROOT=$(cd "$(dirname "$0")/.." && pwd)
corpus=${1:-$MW_ROOT/../shared/corpus}
source "$MW_ROOT/scripts/lib/builds.sh"
source "$MW_ROOT/bench/lib/corpus.sh"
mw_build bench >/dev/null || exit 1
qvpc=$MW_ROOT/build/bench/src/programs/QvPC
for tool in bsdiff bspatch xdelta3 zstd /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "missing $tool (apt-get install bsdiff xdelta3 zstd time)" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

tools=(qvpc bsdiff xdelta3 zstd19 zstd22)
peers=(bsdiff xdelta3 zstd19 zstd22)

# diff_command / apply_command TOOL FILES...: set the array `command`.
diff_command() {
  local tool=$1 old=$2 new=$3 patch=$4
  case $tool in
    qvpc) command=("$qvpc" --diff "$old" "$new" "$patch") ;;
    bsdiff) command=(bsdiff "$old" "$new" "$patch") ;;
    xdelta3) command=(xdelta3 -f -9 -S djw -e -s "$old" "$new" "$patch") ;;
    zstd19) command=(zstd -q -f -19 --long=31 --patch-from="$old" "$new" -o "$patch") ;;
    zstd22) command=(zstd -q -f --ultra -22 --long=31 --patch-from="$old" "$new" -o "$patch") ;;
  esac
}
apply_command() {
  local tool=$1 old=$2 patch=$3 out=$4
  case $tool in
    qvpc) command=("$qvpc" --apply "$old" "$patch" "$out") ;;
    bsdiff) command=(bspatch "$old" "$out" "$patch") ;;
    xdelta3) command=(xdelta3 -f -d -s "$old" "$patch" "$out") ;;
    zstd*) command=(zstd -q -f -d --long=31 --patch-from="$old" "$patch" -o "$out") ;;
  esac
}

pairs=()
for dir in "$corpus"/*/; do
  name=$(basename "$dir")
  pair_files "$dir" "$work/$name.old" "$work/$name.new"
  pairs+=("$name")
done

declare -A size diff_seconds apply_seconds
printf '%-18s %-8s %12s %16s %16s %s\n' pair tool "patch bytes" "diff s / MiB" "apply s / MiB" check
for name in "${pairs[@]}"; do
  old=$work/$name.old new=$work/$name.new
  for tool in "${tools[@]}"; do
    patch=$work/$name.$tool.patch out=$work/$name.$tool.out
    diff_command "$tool" "$old" "$new" "$patch"
    measure diffm 1 "${command[@]}"
    apply_command "$tool" "$old" "$patch" "$out"
    measure applym "${MW_APPLY_RUNS:-3}" "${command[@]}"
    diff_seconds[$name.$tool]=${diffm%% *}
    apply_seconds[$name.$tool]=${applym%% *}
    check=ok
    cmp -s "$out" "$new" || check=WRONG
    size[$name.$tool]=$(stat -c %s "$patch" 2>/dev/null || echo 0)
    printf '%-18s %-8s %12s %16s %16s %s\n' "$name" "$tool" "${size[$name.$tool]}" "$diffm" "$applym" "$check"
    rm -f "$out"
  done
done

echo
echo "Geometric mean of patch size relative to the smallest peer of each pair (worst pair in brackets):"
for tool in "${tools[@]}"; do
  line="$tool"
  for name in "${pairs[@]}"; do
    best=
    for peer in "${peers[@]}"; do
      s=${size[$name.$peer]}
      [[ -z $best || $s -lt $best ]] && best=$s
    done
    line+=" ${size[$name.$tool]}/$best"
  done
  echo "$line"
done | awk '{ sum = 0; worst = 0; for (i = 2; i <= NF; i++) { split($i, p, "/"); r = p[1] / p[2]; sum += log(r); if (r > worst) worst = r }
              printf "  %-8s %.3f (%.3f)\n", $1, exp(sum / (NF - 1)), worst }'

# Wall times against bsdiff and bspatch (the issue's speed targets); times
# under a millisecond count as one.
for phase in diff apply; do
  echo
  echo "Geometric mean of $phase wall time relative to bsdiff's (best of ${MW_APPLY_RUNS:-3} for apply):"
  for tool in "${tools[@]}"; do
    line="$tool"
    for name in "${pairs[@]}"; do
      if [[ $phase == diff ]]; then
        line+=" ${diff_seconds[$name.$tool]}/${diff_seconds[$name.bsdiff]}"
      else
        line+=" ${apply_seconds[$name.$tool]}/${apply_seconds[$name.bsdiff]}"
      fi
    done
    echo "$line"
  done | awk '{ sum = 0; worst = 0; for (i = 2; i <= NF; i++) { split($i, p, "/"); a = p[1] < 0.001 ? 0.001 : p[1]; b = p[2] < 0.001 ? 0.001 : p[2]; r = a / b; sum += log(r); if (r > worst) worst = r }
                printf "  %-8s %.3f (%.3f)\n", $1, exp(sum / (NF - 1)), worst }'
done
