#!/usr/bin/env bash
# Builds the benchmark, writes the 1,000,000-row register once (into the build folder, not
# the repository) and times opening it and a filter click. With --window first, the main
# window's benchmark instead: the real forms open the register through a project and are
# painted, then a cell click and a filter applied and removed. Extra arguments go to the
# benchmark, e.g. --runs 7. BENCH_FILE=path times another CSV with the same columns.
# With --shapes first, the kernel's benchmark on tables of distinct texts instead, each beside
# the same cells in a cheaper shape: a column of 1,000,000 distinct notes beside one of 100
# notes, the register with its Comment column used, and 10,000 rows of 400 columns of mostly
# distinct cells beside the same cells as 100,000 rows of 40 columns.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bench=tavrisol-bench
mode=register
if [[ "${1:-}" == "--window" ]]; then
  bench=tavrisol-window-bench
  shift
elif [[ "${1:-}" == "--shapes" ]]; then
  mode=shapes
  shift
fi
"$root/scripts/setup.sh"
"$root/scripts/build.sh" --target "$bench" tavrisol-datagen
build_dir=${BUILD_DIR:-$root/build}
datagen=$build_dir/bench/generator/tavrisol-datagen
register_columns=Region,Manager,Product,Category,Channel,Payment,City,Quantity

# Writes a benchmark file once: write_once FILE DATAGEN-ARGUMENTS...
write_once() {
  local file=$1
  shift
  if [[ ! -f "$file" ]]; then
    mkdir -p "$(dirname "$file")"
    echo "Writing $file"
    "$datagen" "$1" "$file" "${@:2}"
  fi
}

file=${BENCH_FILE:-$build_dir/bench/SalesRegister-1M.csv}
write_once "$file" benchmark --end-date 2026-06-30
if [[ "$mode" == register ]]; then
  exec "$build_dir/bench/$bench" "$file" --time Date --money Amount --used "$register_columns" "$@"
fi

shapes=$build_dir/bench/shapes
write_once "$shapes/Notes-100.csv" distinct --notes 100 --end-date 2026-06-30
write_once "$shapes/Notes-1M.csv" distinct --end-date 2026-06-30
write_once "$shapes/Wide-100000x40.csv" wide --rows 100000 --columns 40
write_once "$shapes/Wide-10000x400.csv" wide --rows 10000 --columns 400
# Column 1,Column 2,...,Column N
columns() { seq -s, -f 'Column %g' 1 "$1"; }
run() {
  echo "== $1"
  "$build_dir/bench/$bench" "${@:2}"
  echo
}
run "Note of 100 values" "$shapes/Notes-100.csv" --time Date --money Amount --used Region,Note --filter Note "$@"
run "Note of 1,000,000 distinct values" "$shapes/Notes-1M.csv" --time Date --money Amount --used Region,Note \
  --filter Note "$@"
run "register" "$file" --time Date --money Amount --used "$register_columns" "$@"
run "register with its Comment column" "$file" --time Date --money Amount --used "$register_columns,Comment" "$@"
run "100,000 rows x 40 columns" "$shapes/Wide-100000x40.csv" --time - --money - --used "$(columns 40)" "$@"
run "10,000 rows x 400 columns" "$shapes/Wide-10000x400.csv" --time - --money - --used "$(columns 400)" "$@"
