# Timing and corpus pairs for the bench scripts. Source it; it defines measure and pair_files.

# measure OUTVAR RUNS COMMAND...: runs the command RUNS times and sets OUTVAR
# to "seconds MiB": the best wall time, to the millisecond, and the largest
# peak memory; to FAIL when a run fails. Needs /usr/bin/time.
measure() {
  local var=$1 runs=$2
  shift 2
  local best= most=0 start seconds kb scratch
  scratch=$(mktemp)
  for ((run = 0; run < runs; run++)); do
    start=$EPOCHREALTIME
    /usr/bin/time -f "%M" -o "$scratch" "$@" >/dev/null 2>&1 || { printf -v "$var" "FAIL"; rm -f "$scratch"; return 1; }
    seconds=$(awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.3f", b - a }')
    read -r kb <"$scratch"
    [[ -z $best ]] || awk -v s="$seconds" -v b="$best" 'BEGIN { exit !(s < b) }' && best=$seconds
    ((kb > most)) && most=$kb
  done
  rm -f "$scratch"
  printf -v "$var" "%s %d" "$best" $((most / 1024))
}

# pair_files DIR OLD NEW: writes the old and the new version of the corpus
# pair in DIR to the files OLD and NEW: the one file of each version, or for a
# folder tree (a pair named tree-*) one tar of each version.
pair_files() {
  local dir=$1 old=$2 new=$3
  if [[ $(basename "$dir") == tree-* ]]; then
    tar -C "$dir/old" --sort=name --mtime=@0 --owner=0 --group=0 -cf "$old" .
    tar -C "$dir/new" --sort=name --mtime=@0 --owner=0 --group=0 -cf "$new" .
  else
    cp "$dir"/old/* "$old"
    cp "$dir"/new/* "$new"
  fi
}
