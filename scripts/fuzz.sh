#!/usr/bin/env bash
# Builds the libFuzzer targets of the workbook readers and the number-format renderer with
# clang, AddressSanitizer and UndefinedBehaviorSanitizer, and runs each on a corpus seeded
# with the test fixtures and the kept findings (tests/fixtures/fuzz/<target>/).
# Not part of the tests. Needs Debian's clang and libclang-rt-dev (the fuzzer runtime):
#   apt-get install clang libclang-rt-dev
# Usage: scripts/fuzz.sh [seconds per target, default 600] [target ...]
# Targets: Ooxml OoxmlParts Biff8 Biff12 NumberFormat (all by default), run side by side.
# OoxmlParts fuzzes the XML parts read with Qt's XML reader (relationships, workbook, styles,
# shared strings) as plain text, seeded with those parts of the .xlsx fixtures.
# New crashes, leaks and timeouts land in $FUZZ_BUILD_DIR/findings/<target>/.
# FUZZ_EXTRA_FLAGS adds compile flags after the sanitizers (to set a known finding aside).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD_DIR:-$root/build-fuzz}
seconds=${1:-600}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(Ooxml OoxmlParts Biff8 Biff12 NumberFormat)

command -v clang++ >/dev/null || { echo "clang++ is missing: apt-get install clang libclang-rt-dev" >&2; exit 1; }
CC=clang CXX=clang++ cmake -S "$root/fuzz" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTAVRISOL_FUZZ_EXTRA_FLAGS="${FUZZ_EXTRA_FLAGS:-}" >/dev/null
cmake --build "$build" -j4

fixtures=$root/tests/fixtures
max_len=65536
# Fixtures up to the input size limit: small seeds give many more executions a second.
copy_seeds() {
    local corpus=$1 pattern
    shift
    for pattern in "$@"; do
        find "$fixtures/workbooks" -maxdepth 1 -name "$pattern" -size -$((max_len / 1024))k \
            -exec cp -n {} "$corpus"/ \;
    done
}
seed() {
    local target=$1 corpus=$build/corpus/$1
    mkdir -p "$corpus"
    case $target in
        Ooxml) copy_seeds "$corpus" '*.xlsx' '*.xlsm' ;;
        OoxmlParts)
            # The parts in the target's order, separated as it expects (needs unzip).
            local book parts=(_rels/.rels xl/workbook.xml xl/_rels/workbook.xml.rels xl/styles.xml xl/sharedStrings.xml)
            for book in $(find "$fixtures/workbooks" -maxdepth 1 -name '*.xlsx' -size -$((max_len / 1024))k); do
                local seed_file=$corpus/$(basename "$book").parts part first=1
                : > "$seed_file"
                for part in "${parts[@]}"; do
                    [ $first = 1 ] || printf '\n--part--\n' >> "$seed_file"
                    first=0
                    unzip -p "$book" "$part" >> "$seed_file" 2>/dev/null || true
                done
            done ;;
        Biff8) copy_seeds "$corpus" '*.xls' ;;
        Biff12) copy_seeds "$corpus" '*.xlsb' ;;
        NumberFormat)
            # A kind byte (1 = number), a double (45296.75), then the format string.
            local i=0 format
            for format in 'General' '0.00' '#,##0.00_);[Red](#,##0.00)' '0%' '0.00E+00' '# ?/?' \
                '"$"#,##0.00;-"$"#,##0.00' 'yyyy\-mm\-dd' 'dd/mm/yyyy hh:mm:ss' '[hh]:mm:ss' 'mmm d, yyyy' \
                'h:mm AM/PM' '[>=100]0;[<0]"neg"0;0.0' '@' '_(* #,##0_);_(* \(#,##0\);_(* "-"??_);_(@_)' \
                '[$-409]dddd, mmmm dd, yyyy' '0.0,,"M"' 'ss.000'; do
                printf '\x01\x00\x00\x00\x00\x18\x1e\xe6\x40%s' "$format" > "$corpus/seed$i"
                i=$((i + 1))
            done ;;
    esac
    local kept=$fixtures/fuzz/${target,,}
    [ -d "$kept" ] && cp -n "$kept"/* "$corpus"/ 2>/dev/null || true
}

pids=()
for target in "${targets[@]}"; do
    seed "$target"
    mkdir -p "$build/findings/$target" "$build/logs"
    "$build/Fuzz$target" "$build/corpus/$target" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
        -max_len=$max_len -print_final_stats=1 -artifact_prefix="$build/findings/$target/" \
        >"$build/logs/$target.log" 2>&1 &
    pids+=($!)
done
status=0
for i in "${!pids[@]}"; do
    wait "${pids[$i]}" || status=1
    echo "== ${targets[$i]}: $(grep -E '^stat::number_of_executed_units' "$build/logs/${targets[$i]}.log" | awk '{print $2}') executions"
    ls "$build/findings/${targets[$i]}"
done
exit $status
