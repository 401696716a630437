# Timing for the bench scripts. Source it; it defines measure.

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
