#!/usr/bin/env bash
# Builds TARNVALE twice and runs every test: a Release build, then a Debug
# build with the address and undefined-behaviour sanitizers and floating-point
# traps; then the fuzz runs. Each later build compiles while the tests of the
# one before run.
#
# Beyond the compiler, CMake, Ninja and GoogleTest a few tests need more: the
# German locale (the text layer under a decimal comma), gfortran (the oracle of
# the text layer) and clang 14 with its fuzzing runtime and libomp (the fuzz
# runs). Run as root on Debian, or where sudo asks no password, the script
# installs what is missing; otherwise the tests that need it are skipped, each
# with a line that says what is missing and how to get it.
#
# The run-status window (unless TV_WINDOW=OFF) needs Qt 6, and its tests run
# on an X server: the whole suite runs under xvfb-run with a 96-dpi screen, so
# that a dialog pixel is a screen pixel. Without these the script stops (see
# scripts/window-packages.sh); a window test never skips. Its screenshots are
# kept in build/*/test-artifacts.
set -euo pipefail
cd "$(dirname "$0")/.."
# The includes between the folders of src/ keep the direction of the layout.
bash scripts/check-layout.sh
source scripts/window-packages.sh
need_window_packages qt6-base-dev xvfb xauth xdotool imagemagick fonts-liberation2
jobs=$(nproc 2>/dev/null || echo 4)
gen=()
command -v ninja >/dev/null 2>&1 && gen=(-G Ninja)
# The C library's own leaks that the sanitizer runs ignore (the tests get the
# same file from CMake).
suppressions="$PWD/tests/lsan.supp"
# What was skipped or could not be set up, said again at the end; a test that
# skips in both builds is said once, with both.
notes=()
declare -A builds_of
note() { echo "run-tests: $1"; notes+=("$1"); }

# --- What the tests need beyond the toolchain --------------------------------
root=()
can_install=false
if command -v apt-get >/dev/null 2>&1 && command -v dpkg-query >/dev/null 2>&1; then
  if [ "$(id -u)" -eq 0 ]; then
    can_install=true
  elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    can_install=true
    root=(sudo -n)
  fi
fi

german_locale_works() { [ "$(LC_ALL=de_DE.UTF-8 locale decimal_point 2>/dev/null)" = "," ]; }
fuzz_cxx() { command -v clang++-14 || command -v clang++ || true; }
# The fuzz build needs clang with libFuzzer, the sanitizers and OpenMP: try all
# of them on a few lines rather than guess from file names.
fuzz_toolchain_works() {
  local cxx dir ok=1
  cxx=$(fuzz_cxx)
  [ -n "$cxx" ] || return 1
  dir=$(mktemp -d)
  printf '%s\n' '#include <omp.h>' '#include <cstddef>' '#include <cstdint>' \
    'extern "C" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return omp_get_max_threads() > 0 ? 0 : 1; }' \
    >"$dir/probe.cpp"
  "$cxx" -fsanitize=fuzzer,address,undefined -fopenmp "$dir/probe.cpp" -o "$dir/probe" >/dev/null 2>&1 && ok=0
  rm -rf "$dir"
  return $ok
}
installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }

need_locale=false
german_locale_works || need_locale=true
packages=()
if $need_locale && ! installed locales; then packages+=(locales); fi
command -v gfortran >/dev/null 2>&1 || packages+=(gfortran)
if ! fuzz_toolchain_works; then
  for p in clang-14 libclang-rt-14-dev libomp-14-dev; do installed "$p" || packages+=("$p"); done
fi

if $can_install; then
  if [ ${#packages[@]} -gt 0 ]; then
    echo "run-tests: installing ${packages[*]}"
    if ! { "${root[@]}" apt-get update -q &&
      "${root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${packages[@]}"; }; then
      note "apt-get could not install ${packages[*]}; the tests that need them are skipped"
    fi
  fi
  if $need_locale && command -v locale-gen >/dev/null 2>&1 && [ -f /etc/locale.gen ]; then
    echo "run-tests: generating the locale de_DE.UTF-8 (enabled in /etc/locale.gen)"
    "${root[@]}" sed -i 's/^# *de_DE.UTF-8 UTF-8/de_DE.UTF-8 UTF-8/' /etc/locale.gen
    grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen ||
      echo 'de_DE.UTF-8 UTF-8' | "${root[@]}" tee -a /etc/locale.gen >/dev/null
    "${root[@]}" locale-gen >/dev/null || true
  fi
elif [ ${#packages[@]} -gt 0 ] || $need_locale; then
  echo "run-tests: installs nothing (needs root or sudo without a password, and apt-get)"
fi

# Without rights to install it, the locale is compiled into the build tree
# and the tests alone find it there.
test_env=()
if ! german_locale_works && command -v localedef >/dev/null 2>&1; then
  mkdir -p build/locale
  # localedef also fails on mere warnings: whether the copy works decides
  localedef -i de_DE -f UTF-8 build/locale/de_DE.UTF-8 >/dev/null 2>&1 || true
  if LOCPATH="$PWD/build/locale" german_locale_works; then
    echo "run-tests: de_DE.UTF-8 is not installed; the tests use the copy compiled into build/locale"
    test_env=(LOCPATH="$PWD/build/locale")
  fi
fi
if [ ${#test_env[@]} -eq 0 ] && ! german_locale_works; then
  echo "run-tests: de_DE.UTF-8 is missing and cannot be made here; its test will be skipped"
fi

run_fuzz=true
if ! fuzz_toolchain_works; then
  run_fuzz=false
  note "skipped the fuzz runs: clang 14 with libFuzzer and OpenMP is missing (as root: apt-get install clang-14 libclang-rt-14-dev libomp-14-dev)"
fi

# One line for each test that skipped, with the reason that the test gave.
report_skips() {
  local build=$1 line
  while IFS= read -r line; do
    echo "run-tests: skipped in $build: $line"
    if [ -z "${builds_of[$line]:-}" ]; then
      notes+=("$line")
      builds_of[$line]=$build
    else
      builds_of[$line]+=" and $build"
    fi
  done < <(awk '/^\[ RUN      \] / { name = $4 }
                /: Skipped$/ { getline reason; if (reason ~ /^\[  SKIPPED \]/) reason = "(no reason given)";
                               print name ": " reason }' "$build/Testing/Temporary/LastTest.log" | sort -u)
}

# --- The builds and their tests ---------------------------------------------
# The sanitizer build compiles while the Release tests run, and the fuzz build
# compiles and runs while the sanitizer tests run: tests leave cores idle (the
# window tests run one at a time). A background step writes to its own log,
# shown whole when it has finished; its failure fails the script, and a step
# still running when the script ends is stopped with it.
background=""
background_log=""
trap 'if [ -n "$background" ]; then kill -- -"$background" 2>/dev/null || true; fi' EXIT
# start_background <log> <command>...: the command in a process group of its own.
start_background() {
  background_log=$1
  shift
  set -m
  "$@" </dev/null >"$background_log" 2>&1 &
  background=$!
  set +m
}
# finish_background <what>: waits for the background step and shows its log.
finish_background() {
  local status=0
  wait "$background" || status=$?
  background=""
  cat "$background_log"
  if [ "$status" -ne 0 ]; then
    echo "run-tests: $1 failed (exit status $status)" >&2
    exit "$status"
  fi
}

# One X server per build for the window tests (CTest runs them one at a
# time, so that presses and screenshots of two windows never meet).
display=()
if [ "$TV_WINDOW" = "ON" ]; then
  display=(xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96 -noreset")
fi
run_ctest() { "${display[@]}" env "${test_env[@]}" ctest --output-on-failure -j"$jobs"; }
# The sanitizer build compiles with the fuzz runs' clang where that works:
# with the same sanitizers, its undefined-behaviour checks compile the model
# in about a third of GCC's time. Without it GCC builds the same tree.
sanitizer_compiler=()
if $run_fuzz; then sanitizer_compiler=(-DCMAKE_CXX_COMPILER="$(fuzz_cxx)"); fi
sanitizer_build() {
  cmake -S . -B build/asan "${gen[@]}" "${sanitizer_compiler[@]}" -DCMAKE_BUILD_TYPE=Debug -DTV_SANITIZE=ON \
    "${window_cmake_option[@]}" &&
    cmake --build build/asan -j"$jobs"
}

# --- The fuzz runs -----------------------------------------------------------
# The input under libFuzzer, with the sanitizers and bounds checks: the
# control-file reader alone, then the start and end of a whole run, each from
# the seed cases; any finding fails the run. The seed and the number of inputs
# are fixed so that every machine tries the same inputs and a result can be
# reproduced; TV_FUZZ_SEED and TV_FUZZ_RUNS widen the search by hand. The time
# cap only guards a slow machine: it ends a run early, clean.
fuzz_runs() {
  local target runs
  cmake -S . -B build/fuzz "${gen[@]}" -DCMAKE_CXX_COMPILER="$(fuzz_cxx)" -DCMAKE_BUILD_TYPE=Debug -DTV_SANITIZE=ON \
    -DTV_FUZZ=ON -DTV_TESTS=OFF || return
  cmake --build build/fuzz -j"$jobs" --target control_file_fuzz run_start_fuzz || return
  rm -rf build/fuzz/corpus build/fuzz/findings
  mkdir -p build/fuzz/findings
  for target in control_file_fuzz run_start_fuzz; do
    mkdir -p "build/fuzz/corpus/$target"
    cp fuzz/corpus/* "build/fuzz/corpus/$target/"
    cp examples/reservoir/tv_con.npt "build/fuzz/corpus/$target/example_tv_con.npt"
    runs=12000
    if [ "$target" = run_start_fuzz ]; then runs=6000; fi
    LSAN_OPTIONS="suppressions='$suppressions'${LSAN_OPTIONS:+:$LSAN_OPTIONS}" \
      "$PWD/build/fuzz/fuzz/$target" -seed="${TV_FUZZ_SEED:-1}" -runs="${TV_FUZZ_RUNS:-$runs}" \
      -max_total_time="${TV_FUZZ_SECONDS:-300}" -timeout=30 -rss_limit_mb=2048 \
      -max_len=32768 -dict="$PWD/fuzz/control_file.dict" -artifact_prefix="$PWD/build/fuzz/findings/$target-" \
      "$PWD/build/fuzz/corpus/$target" || return
  done
  echo "run-tests: fuzz runs done, no findings"
}

cmake -S . -B build/release "${gen[@]}" -DCMAKE_BUILD_TYPE=Release "${window_cmake_option[@]}"
cmake --build build/release -j"$jobs"
echo "run-tests: the sanitizer build compiles beside the Release tests (its output follows them)"
start_background build/asan-build.log sanitizer_build
(cd build/release && run_ctest)
report_skips build/release
finish_background "the sanitizer build"

if $run_fuzz; then
  echo "run-tests: the fuzz build and runs go on beside the sanitizer tests (their output follows them)"
  start_background build/fuzz-runs.log fuzz_runs
fi
(cd build/asan && run_ctest)
report_skips build/asan
if $run_fuzz; then finish_background "the fuzz build or a fuzz run"; fi

# The skips again, where the end of the output shows them.
if [ ${#notes[@]} -gt 0 ]; then
  echo "run-tests: all tests passed; skipped:"
  for line in "${notes[@]}"; do
    if [ -n "${builds_of[$line]:-}" ]; then
      echo "  skipped in ${builds_of[$line]}: $line"
    else
      echo "  $line"
    fi
  done
else
  echo "run-tests: all tests passed, none skipped"
fi
