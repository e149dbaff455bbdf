#!/bin/sh
# Longer fuzz runs with libFuzzer (clang, AddressSanitizer, UndefinedBehaviorSanitizer).
#   tools/fuzz.sh TARGET [SECONDS]     TARGET: chart, outline, preferences, settings, script, clipboard, bmp, csv or all
# Extra libFuzzer options go in FUZZ_ARGS (FUZZ_ARGS=-runs=1000000 tools/fuzz.sh chart 0).
# Each target works on its own copy of the seed corpus in build-fuzz/corpus/TARGET;
# what it finds lands in build-fuzz/findings/TARGET/. A finding, once mended, goes to
# tests/fuzz/regressions/TARGET/, where the test suite replays it.
set -e
cd "$(dirname "$0")/.."
all="chart outline preferences settings script clipboard bmp csv"
target="${1:?usage: tools/fuzz.sh chart|outline|preferences|settings|script|clipboard|bmp|csv|all [seconds]}"
seconds="${2:-600}"
[ "$target" = all ] && targets="$all" || targets="$target"

sh tools/packages.sh clang libclang-rt-14-dev

CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQLN_FUZZ=ON >/dev/null
for t in $targets; do
    cmake --build build-fuzz -j "$(nproc)" --target "fuzz_$t"
done

export QT_QPA_PLATFORM=offscreen
export LSAN_OPTIONS="suppressions=$PWD/tests/fuzz/lsan.supp:print_suppressions=0"
status=0
for t in $targets; do
    mkdir -p "build-fuzz/corpus/$t" "build-fuzz/findings/$t"
    cp -n "tests/fuzz/corpus/$t"/* "build-fuzz/corpus/$t"/
    seeds="build-fuzz/corpus/$t"
    [ -d "tests/fuzz/regressions/$t" ] && seeds="$seeds tests/fuzz/regressions/$t"
    echo "fuzzing $t for ${seconds}s"
    # shellcheck disable=SC2086
    "build-fuzz/tests/fuzz/fuzz_$t" -max_total_time="$seconds" -max_len=4096 -timeout=10 \
        -artifact_prefix="build-fuzz/findings/$t/" -print_final_stats=1 $FUZZ_ARGS $seeds || status=1
done
exit $status
