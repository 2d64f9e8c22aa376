#!/usr/bin/env bash
# Whole-run timing, run by hand: the example reservoir, the 200 x 50 channel
# with one UPWIND tracer and the same channel with five ULTIMATE tracers.
# Each case runs three times on 1 and on 8 threads (the median wall time of
# the three is given, with the ratio 1 thread / 8 threads), and once on 2 and
# on 15 threads; every output file of every thread count is compared byte for
# byte with that of 1 thread. With a reference folder (the WORK folder of an
# earlier call, e.g. on another commit) every output file is compared with the
# reference's too.
#
#   bash bench/whole_runs.sh BUILD WORK [REFERENCE]
#
# BUILD is a Release build tree with the targets tarnvale and whole_run_case;
# WORK is a new folder for the runs (removed first). TV_BENCH_DAYS changes the
# length of the channel runs (days, 0.25 by default); TV_BENCH_CASES picks
# cases (default "reservoir upwind1 ultimate5").
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "$1" && pwd)"
work="$2"
reference="${3:-}"
[ -n "$reference" ] && reference="$(cd "$reference" && pwd)"
days="${TV_BENCH_DAYS:-0.25}"
cases="${TV_BENCH_CASES:-reservoir upwind1 ultimate5}"
program="$build/src/tarnvale"
writer="$build/bench/whole_run_case"
for p in "$program" "$writer"; do
  [ -x "$p" ] || { echo "missing $p: build the targets tarnvale and whole_run_case"; exit 1; }
done
rm -rf "$work"
mkdir -p "$work"
work="$(cd "$work" && pwd)"

# Writes case $1 for $2 threads into folder $3.
write_case() {
  local name="$1" threads="$2" dir="$3"
  mkdir -p "$dir"
  case "$name" in
    reservoir)
      cp -r "$here/examples/reservoir/." "$dir"
      # NTHREAD is the fifth field (columns 41-48) of the GRID card's data line
      awk -v t="$threads" 'BEGIN { d = 0 }
        /^GRID/ { if (d) { $0 = substr($0, 1, 40) sprintf("%8d", t) } d = 1 } { print }' \
        "$here/examples/reservoir/tv_con.npt" > "$dir/tv_con.npt"
      ;;
    upwind1) (cd "$dir" && "$writer" "$threads" 1 UPWIND "$days" >/dev/null) ;;
    ultimate5) (cd "$dir" && "$writer" "$threads" 5 ULTIMATE "$days" >/dev/null) ;;
    *) echo "no case $name"; exit 1 ;;
  esac
}

# Runs the case in folder $1; prints its wall time in seconds.
run_case() {
  local dir="$1" t0 t1
  t0=$(date +%s.%N)
  (cd "$dir" && "$program" >stdout.txt 2>&1) || { echo "the run in $dir failed:" >&2; cat "$dir/stdout.txt" >&2; exit 1; }
  t1=$(date +%s.%N)
  echo "$t0 $t1" | awk '{ printf "%.3f", $2 - $1 }'
}

# Compares every file of folder $1 with the same file of folder $2 (the
# control file, which names the thread count, and the program's printout,
# which names the time of day, left out); prints the count compared.
compare_outputs() {
  local a="$1" b="$2" n=0 f
  for f in "$a"/*; do
    f="$(basename "$f")"
    case "$f" in tv_con.npt | stdout.txt) continue ;; esac
    [ -f "$b/$f" ] || { echo "$f is in $a but not in $b" >&2; exit 1; }
    cmp -s "$a/$f" "$b/$f" || { echo "$f differs between $a and $b:" >&2; cmp "$a/$f" "$b/$f" >&2 || true; exit 1; }
    n=$((n + 1))
  done
  for f in "$b"/*; do
    f="$(basename "$f")"
    [ -f "$a/$f" ] || { echo "$f is in $b but not in $a" >&2; exit 1; }
  done
  echo "$n"
}

median() { printf '%s\n' "$@" | sort -g | sed -n 2p; }

echo "load: $(uptime)"
printf '%-10s %10s %10s %10s  %s\n' case "1 thread" "8 threads" "1/8" "outputs identical"
for name in $cases; do
  times1=() times8=()
  for rep in 1 2 3; do
    for threads in 1 8; do
      dir="$work/$name/t$threads-r$rep"
      write_case "$name" "$threads" "$dir"
      s=$(run_case "$dir")
      if [ "$threads" = 1 ]; then times1+=("$s"); else times8+=("$s"); fi
    done
  done
  for threads in 2 15; do
    write_case "$name" "$threads" "$work/$name/t$threads-r1"
    run_case "$work/$name/t$threads-r1" >/dev/null
  done
  base="$work/$name/t1-r1"
  files=0
  for dir in "$work/$name"/*; do
    [ "$dir" = "$base" ] && continue
    files=$(compare_outputs "$base" "$dir")
  done
  note="$files files on 1, 2, 8, 15 threads"
  if [ -n "$reference" ]; then
    compare_outputs "$reference/$name/t1-r1" "$base" >/dev/null
    note="$note and the reference"
  fi
  m1=$(median "${times1[@]}") m8=$(median "${times8[@]}")
  printf '%-10s %9ss %9ss %10s  %s\n' "$name" "$m1" "$m8" "$(echo "$m1 $m8" | awk '{ printf "%.2f", $1 / $2 }')" "$note"
done
