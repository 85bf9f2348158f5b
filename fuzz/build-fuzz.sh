#!/usr/bin/env bash
# Configures (once) and builds the fuzz targets with clang into their own
# folder (build-fuzz unless named), then runs each for FUZZ_SECONDS (60 when
# unset) with fuzz/run-fuzz.sh.
#   fuzz/build-fuzz.sh [BUILD_DIR]
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build=${1:-$root/build-fuzz}
jobs=${JOBS:-$(nproc)}
if [ ! -f "$build/build.ninja" ]; then
    CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_CXX_COMPILER=clang++ -DORVENDAL_FUZZ=ON \
        -DORVENDAL_BUILD_TESTS=OFF -DORVENDAL_BUILD_BENCH=OFF || exit 1
fi
cmake --build "$build" -j "$jobs" --target fuzz_all || exit 1
"$here/run-fuzz.sh" "$build"
