#!/usr/bin/env bash
# Runs every test of a build folder. Services that some tests need (the print
# spooler) are started by scripts/start-services.sh; tests that find no service
# skip themselves.
set -uo pipefail
build=${1:-build}
here=$(cd "$(dirname "$0")" && pwd)
[ -x "$here/start-services.sh" ] && "$here/start-services.sh" || echo "note: test services not started; tests that need them will skip"
status=0
(cd "$build" && ctest --output-on-failure -j "$(nproc)" --timeout 300) || status=1

# The same suite built with AddressSanitizer and UndefinedBehaviorSanitizer
# (build-asan), then every fuzz target for FUZZ_SECONDS each (60 unless set;
# build-fuzz). Either failing fails the run. ORVENDAL_QUICK_TESTS=1 skips both.
if [ "${ORVENDAL_QUICK_TESTS:-0}" != 1 ]; then
    root=$(dirname "$here")
    echo "== tests under AddressSanitizer and UndefinedBehaviorSanitizer"
    "$root/fuzz/run-asan-tests.sh" "$root/build-asan" || status=1
    echo "== fuzz targets, ${FUZZ_SECONDS:-60}s each"
    # A fixed seed: the gate explores the same inputs on every run; `make fuzz`
    # draws new ones.
    export FUZZ_SEED=${FUZZ_SEED:-1}
    "$root/fuzz/build-fuzz.sh" "$root/build-fuzz" || status=1
fi
exit $status
