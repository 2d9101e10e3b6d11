#!/usr/bin/env bash
# Builds the window benchmark, writes the 1,000,000-row register once (into the build folder,
# as scripts/bench.sh does) and times opening it in the real main window on the offscreen
# platform. Extra arguments go to the benchmark, e.g. --runs 7.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" --target tavrisol-window-bench tavrisol-datagen
build_dir=${BUILD_DIR:-$root/build}
file=${BENCH_FILE:-$build_dir/bench/SalesRegister-1M.csv}
if [[ ! -f "$file" ]]; then
  mkdir -p "$(dirname "$file")"
  echo "Writing $file"
  "$build_dir/bench/generator/tavrisol-datagen" benchmark "$file" --end-date 2026-06-30
fi
exec "$build_dir/bench/tavrisol-window-bench" "$file" "$@"
