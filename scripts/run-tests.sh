#!/usr/bin/env bash
# Builds TARNVALE twice and runs every test: a Release build, then a Debug
# build with the address and undefined-behaviour sanitizers and floating-point
# traps.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 4)
gen=()
command -v ninja >/dev/null 2>&1 && gen=(-G Ninja)

# The text layer is tested under de_DE.UTF-8 too; when the system has not
# generated that locale, compile it into the build tree.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  mkdir -p build/locale
  localedef -i de_DE -f UTF-8 build/locale/de_DE.UTF-8 >/dev/null 2>&1 || true
  export LOCPATH="$PWD/build/locale"
fi

cmake -S . -B build/release "${gen[@]}" -DCMAKE_BUILD_TYPE=Release
cmake --build build/release -j"$jobs"
(cd build/release && ctest --output-on-failure -j"$jobs")

cmake -S . -B build/asan "${gen[@]}" -DCMAKE_BUILD_TYPE=Debug -DTV_SANITIZE=ON
cmake --build build/asan -j"$jobs"
(cd build/asan && ctest --output-on-failure -j"$jobs")

# The input under libFuzzer, with the sanitizers and bounds checks: the
# control-file reader alone, then the start and end of a whole run, each from
# the seed cases; any finding fails the run. The seed and the number of inputs
# are fixed so that every machine tries the same inputs and a result can be
# reproduced; TV_FUZZ_SEED and TV_FUZZ_RUNS widen the search by hand. The time
# cap only guards a slow machine: it ends a run early, clean.
clangxx=$(command -v clang++-14 || command -v clang++)
cmake -S . -B build/fuzz "${gen[@]}" -DCMAKE_CXX_COMPILER="$clangxx" -DCMAKE_BUILD_TYPE=Debug -DTV_SANITIZE=ON \
  -DTV_FUZZ=ON -DTV_TESTS=OFF
cmake --build build/fuzz -j"$jobs" --target control_file_fuzz run_start_fuzz
rm -rf build/fuzz/corpus build/fuzz/findings
mkdir -p build/fuzz/findings
for target in control_file_fuzz run_start_fuzz; do
  mkdir -p "build/fuzz/corpus/$target"
  cp fuzz/corpus/* "build/fuzz/corpus/$target/"
  cp examples/reservoir/tv_con.npt "build/fuzz/corpus/$target/example_tv_con.npt"
  runs=12000
  if [ "$target" = run_start_fuzz ]; then runs=6000; fi
  "$PWD/build/fuzz/fuzz/$target" -seed="${TV_FUZZ_SEED:-1}" -runs="${TV_FUZZ_RUNS:-$runs}" \
    -max_total_time="${TV_FUZZ_SECONDS:-300}" -timeout=30 -rss_limit_mb=2048 \
    -max_len=32768 -dict="$PWD/fuzz/control_file.dict" -artifact_prefix="$PWD/build/fuzz/findings/$target-" \
    "$PWD/build/fuzz/corpus/$target"
done
