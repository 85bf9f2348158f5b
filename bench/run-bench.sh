#!/usr/bin/env bash
# Runs the benchmark of a build folder. The figures measured on the xcb
# platform need an X display: without DISPLAY a private Xvfb is started for
# the run (and stopped after it), and where Xvfb is not installed those
# figures are skipped with a line saying so.
set -euo pipefail
build=${1:-build}
shift || true
bench="$build/bench/orvendal_bench"

xvfb_pid=
cleanup() { [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true; }
trap cleanup EXIT

if [ -z "${DISPLAY:-}" ]; then
    if command -v Xvfb >/dev/null; then
        fifo=$(mktemp -u)
        mkfifo "$fifo"
        # -displayfd: the server picks a free display and writes its number.
        Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
        xvfb_pid=$!
        read -r -t 10 display <"$fifo" || display=
        rm -f "$fifo"
        if [ -n "$display" ]; then
            export DISPLAY=":$display"
        else
            echo "note: Xvfb did not start; the xcb figures are skipped"
        fi
    else
        echo "note: no X display and Xvfb is not installed (scripts/install-deps.sh test); the xcb figures are skipped"
    fi
fi
echo "load: $(uptime)"
"$bench" "$@"
