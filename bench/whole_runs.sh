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
# length of the channel runs (days, 0.25 by default), TV_BENCH_RESERVOIR_END
# the last day of the example reservoir's run (its own 120 by default; on a
# crowded machine the old code's 8-thread run took far too long to repeat);
# TV_BENCH_CASES picks cases (default "reservoir upwind1 ultimate5").
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "$1" && pwd)"
work="$2"
reference="${3:-}"
[ -n "$reference" ] && reference="$(cd "$reference" && pwd)"
days="${TV_BENCH_DAYS:-0.25}"
cases="${TV_BENCH_CASES:-reservoir upwind1 ultimate5}"
reservoir_end="${TV_BENCH_RESERVOIR_END:-}"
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
      # and TMEND the second (columns 17-24) of the TIME CON card's
      awk -v t="$threads" -v e="$reservoir_end" 'BEGIN { d = 0; c = 0 }
        /^GRID/ { if (d) { $0 = substr($0, 1, 40) sprintf("%8d", t) substr($0, 49) } d = 1 }
        /^TIME CON/ { if (c && e != "") { $0 = substr($0, 1, 16) sprintf("%8s", e) substr($0, 25) } c = 1 }
        { print }' "$here/examples/reservoir/tv_con.npt" > "$dir/tv_con.npt"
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

# Compares every file of folder $2 with the same file of folder $1, byte for
# byte, with exceptions that say when and how fast the run was made, not what
# it computed: "Model run at hh:mm:ss on MM/DD/YY", "Normal termination at
# hh:mm:ss on MM/DD/YY" and "Total CPU runtime = x min" in the text outputs,
# and in the restart files the processor time of the run and the checksums
# that cover it (the bytes in which the case's three 1-thread runs differ
# from each other, each widened by 7 bytes on both sides; folder $3 holds the
# first of those runs, $4 and $5 the others). The control file, which names
# the thread count, and the program's printout, which names the time of day,
# are left out. Prints the count of files compared.
compare_outputs() {
  python3 - "$@" <<'PY'
import os, re, sys
a, b, r1, r2, r3 = sys.argv[1:6]
stamp = re.compile(rb"(?:Model run at|Normal termination at) \d\d:\d\d:\d\d on \d\d/\d\d/\d\d|Total CPU runtime +=[ 0-9.]+min")
def differing(x, y):
    if len(x) != len(y):
        return None
    out = []
    if x != y:
        for c in range(0, len(x), 4096):
            if x[c:c + 4096] != y[c:c + 4096]:
                out += [i for i in range(c, min(c + 4096, len(x))) if x[i] != y[i]]
    return out
names = sorted(set(os.listdir(a)) | set(os.listdir(b)))
count = 0
for n in names:
    if n in ("tv_con.npt", "stdout.txt"):
        continue
    pa, pb = os.path.join(a, n), os.path.join(b, n)
    if not (os.path.isfile(pa) and os.path.isfile(pb)):
        sys.exit(f"{n} is in only one of {a} and {b}")
    x, y = open(pa, "rb").read(), open(pb, "rb").read()
    if n.startswith("rso"):
        allowed = set()
        base = open(os.path.join(r1, n), "rb").read()
        for other in (r2, r3):
            d = differing(base, open(os.path.join(other, n), "rb").read())
            if d is None:
                sys.exit(f"{n}: the 1-thread runs wrote files of different lengths")
            for i in d:
                allowed.update(range(i - 7, i + 8))
        d = differing(x, y)
        if d is None or any(i not in allowed for i in d):
            sys.exit(f"{n} differs between {a} and {b}" + ("" if d is None else f" at byte {[i for i in d if i not in allowed][0] + 1}"))
    elif stamp.sub(b"", x) != stamp.sub(b"", y):
        xs, ys = stamp.sub(b"", x).split(b"\n"), stamp.sub(b"", y).split(b"\n")
        line = next((i for i in range(min(len(xs), len(ys))) if xs[i] != ys[i]), min(len(xs), len(ys)))
        sys.exit(f"{n} differs between {a} and {b} at line {line + 1}")
    count += 1
print(count)
PY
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
  ones=("$base" "$work/$name/t1-r2" "$work/$name/t1-r3")
  files=0
  for dir in "$work/$name"/*; do
    [ "$dir" = "$base" ] && continue
    files=$(compare_outputs "$base" "$dir" "${ones[@]}")
  done
  note="$files files on 1, 2, 8, 15 threads"
  if [ -n "$reference" ]; then
    compare_outputs "$reference/$name/t1-r1" "$base" "${ones[@]}" >/dev/null
    note="$note and the reference"
  fi
  m1=$(median "${times1[@]}") m8=$(median "${times8[@]}")
  printf '%-10s %9ss %9ss %10s  %s\n' "$name" "$m1" "$m8" "$(echo "$m1 $m8" | awk '{ printf "%.2f", $1 / $2 }')" "$note"
done
