#!/usr/bin/env bash
# Builds TARNVALE and runs the example case in a copy under build/example-run,
# so that its output files do not land in the source tree.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/window-packages.sh
need_window_packages qt6-base-dev
gen=()
command -v ninja >/dev/null 2>&1 && gen=(-G Ninja)
cmake -S . -B build/release "${gen[@]}" -DCMAKE_BUILD_TYPE=Release "${window_cmake_option[@]}" >/dev/null
targets=(tarnvale)
[ "$TV_WINDOW" = "ON" ] && targets+=(tarnvale-window)
cmake --build build/release --target "${targets[@]}" -j"$(nproc 2>/dev/null || echo 4)"
rm -rf build/example-run
cp -r examples/reservoir build/example-run
cd build/example-run
../release/src/tarnvale
echo "Outputs in build/example-run:"
ls
if [ "$TV_WINDOW" = "ON" ]; then
  echo "To watch the run in the window: cd build/example-run && ../release/src/tarnvale-window"
fi
