#!/usr/bin/env bash
# Runs every test of a build folder. Services that some tests need (the print
# spooler) are started by scripts/start-services.sh; tests that find no service
# skip themselves.
set -uo pipefail
build=${1:-build}
here=$(cd "$(dirname "$0")" && pwd)
[ -x "$here/start-services.sh" ] && "$here/start-services.sh" || echo "note: test services not started; tests that need them will skip"
cd "$build" && ctest --output-on-failure -j "$(nproc)" --timeout 300
