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
