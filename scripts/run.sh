#!/usr/bin/env bash
# Sets up the machine, builds the program and runs it on the bundled example data.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" --target tavrisol-pivot-table tavrisol-examples
build_dir=${BUILD_DIR:-$root/build}
# The build writes the examples beside the program.
exec "$build_dir/src/app/tavrisol-pivot-table" "$build_dir/src/app/Examples/en/Sales.csv" "$@"
