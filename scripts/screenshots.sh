#!/usr/bin/env bash
# Shows the program on a virtual X display (Xvfb) with the English example named on the
# command line, walks through the states a user meets, and writes a PNG picture of each into
# build/screenshots/ (or $BUILD_DIR/screenshots/), then once more at a screen scale of 2 into
# screenshots/scale-2/, and the window as it opens on a 1366x768 screen at a scale of 2 into
# screenshots/1366x768-scale-2/. Open them and look.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" --target tavrisol-screenshots tavrisol-pivot-table tavrisol-examples
build_dir=${BUILD_DIR:-$root/build}
out=$build_dir/screenshots
rm -rf "$out"
mkdir -p "$out"
QT_QPA_PLATFORM=xcb LC_ALL=en_US.UTF-8 xvfb-run -a -s "-screen 0 1400x900x24" \
  "$build_dir/src/app/tavrisol-screenshots" "$out" \
  "$build_dir/src/app/Examples/en/Sales.csv"
# The same walk on a full HD screen at a screen scale of 2, into screenshots/scale-2/.
QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=2 LC_ALL=en_US.UTF-8 xvfb-run -a -s "-screen 0 1920x1080x24" \
  "$build_dir/src/app/tavrisol-screenshots" "$out/scale-2" \
  "$build_dir/src/app/Examples/en/Sales.csv"
# The window as it opens on a laptop's 1366x768 screen at a scale of 2, into
# screenshots/1366x768-scale-2/.
QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=2 LC_ALL=en_US.UTF-8 xvfb-run -a -s "-screen 0 1366x768x24" \
  "$build_dir/src/app/tavrisol-screenshots" "$out/1366x768-scale-2" \
  "$build_dir/src/app/Examples/en/Sales.csv" --window
ls "$out" "$out/scale-2" "$out/1366x768-scale-2"
