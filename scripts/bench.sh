#!/usr/bin/env bash
# Builds the benchmark, writes the 1,000,000-row register once (into the build folder, not
# the repository) and times opening it and a filter click. Extra arguments go to the
# benchmark, e.g. --runs 7. BENCH_FILE=path times another CSV with the same columns.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" --target tavrisol-bench tavrisol-datagen
build_dir=${BUILD_DIR:-$root/build}
file=${BENCH_FILE:-$build_dir/bench/SalesRegister-1M.csv}
if [[ ! -f "$file" ]]; then
  mkdir -p "$(dirname "$file")"
  echo "Writing $file"
  "$build_dir/bench/generator/tavrisol-datagen" benchmark "$file" --end-date 2026-06-30
fi
exec "$build_dir/bench/tavrisol-bench" "$file" --time Date --money Amount \
  --used Region,Manager,Product,Category,Channel,Payment,City,Quantity "$@"
