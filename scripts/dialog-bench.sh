#!/usr/bin/env bash
# Builds the dialog benchmark, writes the 1,000,000-row register and the 1,000,000-row
# workbook once (into the build folder, not the repository) and times opening the Options
# dialog on the one and the sheet range dialog on the other. Extra arguments go to the
# benchmark, e.g. --runs 7.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" --target tavrisol-dialog-bench tavrisol-datagen
build_dir=${BUILD_DIR:-$root/build}
csv=$build_dir/bench/SalesRegister-1M.csv
workbook=$build_dir/bench/SalesRegister-1M.xlsx
if [[ ! -f "$csv" ]]; then
  echo "Writing $csv"
  "$build_dir/bench/generator/tavrisol-datagen" benchmark "$csv" --end-date 2026-06-30
fi
if [[ ! -f "$workbook" ]]; then
  echo "Writing $workbook"
  "$build_dir/bench/generator/tavrisol-datagen" workbook "$workbook" --end-date 2026-06-30
fi
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} \
  exec "$build_dir/bench/tavrisol-dialog-bench" --csv "$csv" --workbook "$workbook" "$@"
