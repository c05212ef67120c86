# Sourced by the balance benchmarks. measure COMMAND...: runs it under
# /usr/bin/time and sets secs (wall seconds) and mb (the command's own peak
# resident memory; for the simulator that is the coordinating process, the
# one that grows with the population if anything does). Needs $work.
measure() {
  /usr/bin/time -f '%e %M' -o "$work/time" "$@"
  read -r secs kb <"$work/time"
  mb=$(awk -v k="$kb" 'BEGIN { printf "%.0f", k / 1024 }')
}
