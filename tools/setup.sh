#!/bin/sh
# Set up, build and run Quillon on Debian 12.
#   tools/setup.sh run    install what is missing, build, start the editor
#   tools/setup.sh test   install what is missing, build, run every test headless, then
#                         build again with the sanitizers (build-asan) and run every test there
set -e
cd "$(dirname "$0")/.."
mode="${1:-run}"

PACKAGES="cmake g++ make qt6-base-dev libgl-dev fonts-liberation2 libgtest-dev libgmock-dev \
libbenchmark-dev desktop-file-utils shared-mime-info xdg-utils poppler-utils libwmf-bin fonts-urw-base35 \
libxml2-utils"

# shellcheck disable=SC2086
sh tools/packages.sh $PACKAGES

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"

case "$mode" in
    run)
        shift; exec ./build/quillon "$@" ;;
    test)
        (cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)" --timeout 300)
        # The same suite, the fuzz targets over their corpora included, under
        # AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer.
        cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQLN_SANITIZE=ON >/dev/null
        cmake --build build-asan -j "$(nproc)"
        cd build-asan
        QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)" --timeout 300 ;;
    *)
        echo "usage: tools/setup.sh run|test" >&2; exit 2 ;;
esac
