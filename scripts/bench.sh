#!/usr/bin/env bash
# Builds the benchmark, writes the 1,000,000-row register once (into the build folder, not
# the repository) and times opening it and a filter click. With --window first, the main
# window's benchmark instead: the real forms open the register through a project and are
# painted, then a cell click and a filter applied and removed. Extra arguments go to the
# benchmark, e.g. --runs 7. BENCH_FILE=path times another CSV with the same columns.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bench=tavrisol-bench
if [[ "${1:-}" == "--window" ]]; then
  bench=tavrisol-window-bench
  shift
fi
"$root/scripts/setup.sh"
"$root/scripts/build.sh" --target "$bench" tavrisol-datagen
build_dir=${BUILD_DIR:-$root/build}
file=${BENCH_FILE:-$build_dir/bench/SalesRegister-1M.csv}
if [[ ! -f "$file" ]]; then
  mkdir -p "$(dirname "$file")"
  echo "Writing $file"
  "$build_dir/bench/generator/tavrisol-datagen" benchmark "$file" --end-date 2026-06-30
fi
exec "$build_dir/bench/$bench" "$file" --time Date --money Amount \
  --used Region,Manager,Product,Category,Channel,Payment,City,Quantity "$@"
