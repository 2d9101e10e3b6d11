#!/usr/bin/env bash
# Sets up the machine, builds everything and runs every test.
# Usage: scripts/test.sh [--sanitize] [-jN]
#   --sanitize  builds into build-asan/ (or $BUILD_DIR) with AddressSanitizer and
#               UndefinedBehaviorSanitizer and runs every test there; any report fails its test
#   -jN         N jobs for the build and the tests (all cores by default)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
sanitize=0
jobs=$(nproc)
for arg in "$@"; do
  case $arg in
    --sanitize) sanitize=1 ;;
    -j[0-9]*) jobs=${arg#-j} ;;
    *) echo "usage: $0 [--sanitize] [-jN]" >&2; exit 2 ;;
  esac
done

"$root/scripts/setup.sh"
if ((sanitize)); then
  export BUILD_DIR=${BUILD_DIR:-$root/build-asan}
  # The build runs the test programs too (to list their tests), so these hold from here on.
  export ASAN_OPTIONS=detect_leaks=1
  export LSAN_OPTIONS=suppressions=$root/scripts/lsan-suppressions.txt
  export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
  cmake -S "$root" -B "$BUILD_DIR" -G Ninja -DTAVRISOL_SANITIZE=ON -DTAVRISOL_BUILD_BENCH=OFF >/dev/null
fi
"$root/scripts/build.sh" -j"$jobs"
build_dir=${BUILD_DIR:-$root/build}
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build_dir" --output-on-failure -j"$jobs"
