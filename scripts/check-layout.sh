#!/usr/bin/env bash
# The direction of the includes between the folders of src/ (README, Layout):
# common/ includes only common/, numerics/ only common/ and itself, and
# driver/ is included by nobody but the two places of the window layer that
# start a run. Prints each broken include and fails; -v also prints the count
# of includes from folder to folder.
set -euo pipefail
cd "$(dirname "$0")/../src"
edges=$(grep -rHoE '^[[:space:]]*#[[:space:]]*include[[:space:]]+"[a-z_]+/[^"]+"' --include='*.h' --include='*.cpp' \
          --include='*.inc' --include='*.def' . | sed -E 's#^\./([^:]+):.*"([^"]+)"#\1 \2#')
broken=$(awk '{ from = $1; sub("/.*", "", from); to = $2; sub("/.*", "", to)
  if ((from == "common" && to != "common") ||
      (from == "numerics" && to != "common" && to != "numerics") ||
      (to == "driver" && from != "driver" && $1 != "window/main.cpp" && $1 != "window/run_status_window.cpp"))
    print "  src/" $1 " includes " $2 }' <<<"$edges")
if [ "${1:-}" = "-v" ]; then
  awk '{ from = $1; sub("/.*", "", from); to = $2; sub("/.*", "", to); if (from != to) print from " -> " to }' <<<"$edges" |
    sort | uniq -c
fi
if [ -n "$broken" ]; then
  echo "check-layout: includes against the direction of the layout:"
  echo "$broken"
  exit 1
fi
echo "check-layout: the includes of src/ keep the direction of the layout"
