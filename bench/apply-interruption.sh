#!/bin/bash
# Interruptions of an update, as a crash or a power cut would make them:
# mwbuild apply is killed with SIGKILL at many points in time on a generated
# tree (a few thousand files, large files among them, folders that go and
# folders that come). After each kill, mwbuild restore alone must give the
# old tree byte for byte (diff -r: no stray file or folder) and the next full
# run the new tree. Prints one line per kill and a summary.
#
#   bench/apply-interruption.sh [KILLS [FILES [LARGE_MB]]]   (default 16 3000 24)
#   bench/apply-interruption.sh --corpus [KILLS]              (the corpus's tree-nodepty)
set -euo pipefail
MW_ROOT=$(cd "$(dirname "$0")/.." && pwd)
corpus=""
if [[ ${1:-} == --corpus ]]; then
  corpus=${MW_CORPUS:-/work/shared/corpus}/tree-nodepty
  shift
fi
kills=${1:-16}
files=${2:-3000}
largeMb=${3:-24}
mwbuild=${MWBUILD:-$MW_ROOT/build/native/src/programs/mwbuild}
if [[ ! -x $mwbuild ]]; then
  source "$MW_ROOT/scripts/lib/builds.sh"
  mw_build x86_64 >/dev/null
  mw_build native >/dev/null
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config XDG_STATE_HOME=$work/state

if [[ -n $corpus ]]; then
  # Writable copies: the shared corpus is read-only, which a patcher would
  # treat as the user's read-only files.
  cp -r "$corpus/old" "$work/old" && cp -r "$corpus/new" "$work/new"
  chmod -R u+w "$work/old" "$work/new"
  old=$work/old new=$work/new
else
  old=$work/old new=$work/new
  # Old: $files small files in 60 folders; 4 large files. New: a third of the
  # small files changed, a folder and some files removed, a folder and some
  # files added, the large files changed in places.
  echo "generating $files files and 4 files of $largeMb MB"
  per=$(((files + 59) / 60))
  for d in $(seq 1 60); do
    mkdir -p "$old/lib/pkg$d/sub"
    for f in $(seq 1 "$per"); do
      head -c $((512 + (d * 97 + f * 31) % 12000)) /dev/urandom >"$old/lib/pkg$d/sub/f$f.js"
    done
  done
  mkdir -p "$old/bin" "$old/doomed/deeper"
  for l in 1 2 3 4; do head -c $((largeMb * 1024 * 1024)) /dev/urandom >"$old/bin/large$l.bin"; done
  for f in $(seq 1 50); do echo "old $f" >"$old/doomed/deeper/gone$f.txt"; done
  cp -a "$old" "$new"
  rm -rf "$new/doomed"
  for d in $(seq 1 60); do
    for f in $(seq 1 3 "$per"); do printf 'changed %s' "$f" >>"$new/lib/pkg$d/sub/f$f.js"; done
    rm -f "$new/lib/pkg$d/sub/f2.js"
    echo "new $d" >"$new/lib/pkg$d/sub/added.js"
  done
  mkdir -p "$new/fresh/folder"
  for f in $(seq 1 40); do head -c 3000 /dev/urandom >"$new/fresh/folder/n$f.dat"; done
  for l in 1 2 3 4; do
    head -c 65536 /dev/urandom | dd of="$new/bin/large$l.bin" bs=1M seek=$((l * 3)) conv=notrunc status=none
  done
fi
echo "old: $(find "$old" -type f | wc -l) files, $(du -sm "$old" | cut -f1) MB"
"$mwbuild" compare "$old" "$new" --output "$work/set.pts" >/dev/null
"$mwbuild" build "$work/set.pts" --output "$work/patcher.exe" >/dev/null
echo "patcher: $(stat -c %s "$work/patcher.exe") bytes"

app=$work/app
journal="$app/~Mendwell Update/journal.txt"
apply() { "$mwbuild" apply "$work/patcher.exe" --folder "{app}=$app" --no-backup; }

rm -rf "$app" && cp -a "$old" "$app"
start=$(date +%s%N)
apply >/dev/null
full=$((($(date +%s%N) - start) / 1000000))
diff -r "$new" "$app" >"$work/diff.txt" || {
  echo "a full run does not give the new tree:"
  head -20 "$work/diff.txt"
  exit 1
}
echo "full apply: $full ms"

passed=0 failed=0 finished=0
for k in $(seq 1 "$kills"); do
  rm -rf "$app" && cp -a "$old" "$app"
  delay=$((full * k / (kills + 1)))
  # mwbuild itself in the background (not a function's subshell), so that the kill reaches it.
  "$mwbuild" apply "$work/patcher.exe" --folder "{app}=$app" --no-backup >/dev/null 2>&1 &
  pid=$!
  sleep "$(printf '%d.%03d' $((delay / 1000)) $((delay % 1000)))"
  kill -9 "$pid" 2>/dev/null || true
  status=0
  wait "$pid" 2>/dev/null || status=$?
  lines=$( [[ -f $journal ]] && wc -l <"$journal" || echo 0)
  if [[ $status -ne 137 ]]; then
    finished=$((finished + 1))
    verdict="ended before the kill"
    diff -r "$new" "$app" >/dev/null && verdict="$verdict, new tree" || verdict="$verdict, WRONG"
  else
    restore=ok
    "$mwbuild" restore --folder "{app}=$app" >/dev/null || restore="restore failed"
    diff -r "$old" "$app" >"$work/diff.txt" || restore="restore gave no old tree: $(head -c 300 "$work/diff.txt")"
    again=ok
    apply >/dev/null || again="apply failed"
    diff -r "$new" "$app" >"$work/diff.txt" || again="no new tree: $(head -c 300 "$work/diff.txt")"
    verdict="journal $lines lines; restore $restore; next run $again"
  fi
  case $verdict in
    *WRONG* | *failed* | *"no "*) failed=$((failed + 1)) ;;
    *) passed=$((passed + 1)) ;;
  esac
  printf 'kill %2d at %5d ms: %s\n' "$k" "$delay" "$verdict"
done
echo "kills: $kills, passed: $passed, failed: $failed (of which $finished ended before the kill)"
[[ $failed -eq 0 ]]
