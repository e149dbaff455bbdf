#!/bin/sh
# Set up, build and run Quillon on Debian 12.
#   tools/setup.sh run    install what is missing, build, start the editor
#   tools/setup.sh test   install what is missing, build, run every test headless
#   tools/setup.sh test-debug   the same on a Debug build (build-debug/), whose
#                               record accesses check every reference
set -e
cd "$(dirname "$0")/.."
mode="${1:-run}"

PACKAGES="cmake g++ make qt6-base-dev libgl-dev fonts-liberation2 libgtest-dev libgmock-dev \
libbenchmark-dev desktop-file-utils shared-mime-info xdg-utils poppler-utils libwmf-bin fonts-urw-base35 \
libxml2-utils"

missing=""
for p in $PACKAGES; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
    if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi
    $SUDO apt-get update
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends $missing
fi

build="build"
type="RelWithDebInfo"
if [ "$mode" = test-debug ]; then build="build-debug"; type="Debug"; fi
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE="$type" >/dev/null
cmake --build "$build" -j "$(nproc)"

case "$mode" in
    run)
        shift; exec ./build/quillon "$@" ;;
    test|test-debug)
        cd "$build"
        QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)" --timeout 300 ;;
    *)
        echo "usage: tools/setup.sh run|test|test-debug" >&2; exit 2 ;;
esac
