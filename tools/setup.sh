#!/bin/sh
# Set up, build and run Quillon on Debian 12.
#   tools/setup.sh run    install what is missing, build, start the editor
#   tools/setup.sh test   install what is missing, build, run every test headless
#   tools/setup.sh test-debug   the same on a Debug build (build-debug/), whose
#                               record accesses check every reference
#   tools/setup.sh test-asan    the same with AddressSanitizer, LeakSanitizer and
#                               UndefinedBehaviorSanitizer (build-asan/), the fuzz
#                               targets over their corpora included
set -e
cd "$(dirname "$0")/.."
mode="${1:-run}"

PACKAGES="cmake g++ make qt6-base-dev libgl-dev fonts-liberation2 libgtest-dev libgmock-dev \
libbenchmark-dev desktop-file-utils shared-mime-info xdg-utils poppler-utils libwmf-bin fonts-urw-base35 \
libxml2-utils"

# shellcheck disable=SC2086
sh tools/packages.sh $PACKAGES

build="build"
type="RelWithDebInfo"
options=""
case "$mode" in
    test-debug) build="build-debug"; type="Debug" ;;
    test-asan) build="build-asan"; options="-DQLN_SANITIZE=ON" ;;
esac
# shellcheck disable=SC2086
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE="$type" $options >/dev/null
cmake --build "$build" -j "$(nproc)"

case "$mode" in
    run)
        shift; exec ./build/quillon "$@" ;;
    test|test-debug|test-asan)
        cd "$build"
        QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)" --timeout 300 ;;
    *)
        echo "usage: tools/setup.sh run|test|test-debug|test-asan" >&2; exit 2 ;;
esac
