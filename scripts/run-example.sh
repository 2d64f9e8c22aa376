#!/usr/bin/env bash
# Builds TARNVALE and runs the example case in a copy under build/example-run,
# so that its output files do not land in the source tree.
set -euo pipefail
cd "$(dirname "$0")/.."
gen=()
command -v ninja >/dev/null 2>&1 && gen=(-G Ninja)
cmake -S . -B build/release "${gen[@]}" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release --target tarnvale -j"$(nproc 2>/dev/null || echo 4)"
rm -rf build/example-run
cp -r examples/reservoir build/example-run
cd build/example-run
../release/src/tarnvale
echo "Outputs in build/example-run:"
ls
