#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build folder for FUZZ_SECONDS each (60 when
# unset), starting from the seed corpus in fuzz/corpus/<target>. New inputs go
# to <build>/fuzz-work/<target>, so the seeds in the repository stay as they
# are; a finding is kept as <build>/fuzz-findings/<target>-crash-... and makes
# the exit code 1. FUZZ_SEED fixes libFuzzer's random seed (the test run does,
# so that a gate reruns the same inputs); unset, every run draws its own.
# Further arguments name the targets to run.
#   fuzz/run-fuzz.sh build-fuzz [fuzz_open ...]
set -uo pipefail
build=${1:?usage: run-fuzz.sh BUILD_DIR [TARGET...]}
shift
# Whole, as a target may change its working folder while it runs.
build=$(cd "$build" && pwd) || exit 1
here=$(cd "$(dirname "$0")" && pwd)
seconds=${FUZZ_SECONDS:-60}
seed_arg=()
[ -n "${FUZZ_SEED:-}" ] && seed_arg=(-seed="$FUZZ_SEED")
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for t in "$build"/fuzz/fuzz_*; do
        [ -f "$t" ] && [ -x "$t" ] && targets+=("$(basename "$t")")
    done
fi
if [ ${#targets[@]} -eq 0 ]; then
    echo "run-fuzz: no fuzz targets in $build/fuzz (configure with -DORVENDAL_FUZZ=ON and build fuzz_all)" >&2
    exit 1
fi

# The largest input each target needs: a 256 x 256 grid (and a recovery
# file's header with it), a library file past its capacity, a settings file
# with a line past the longest one read (64 KiB).
max_len() {
    case $1 in
        fuzz_open|fuzz_clipboard) echo 70000 ;;
        fuzz_recovery) echo 90000 ;;
        fuzz_settings) echo 140000 ;;
        *) echo 8192 ;;
    esac
}

target_asan_options() {
    echo "$ASAN_OPTIONS"
}

mkdir -p "$build/fuzz-findings"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:symbolize=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$here/lsan.supp:print_suppressions=0}
export QT_QPA_PLATFORM=offscreen
failed=()
for t in "${targets[@]}"; do
    work="$build/fuzz-work/$t"
    seeds="$here/corpus/$t"
    mkdir -p "$work" "$seeds"
    echo "== $t: ${seconds}s"
    ASAN_OPTIONS=$(target_asan_options "$t") "$build/fuzz/$t" "$work" "$seeds" \
        -max_total_time="$seconds" -max_len="$(max_len "$t")" -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$build/fuzz-findings/$t-" -print_final_stats=1 "${seed_arg[@]}" \
        >"$build/fuzz-work/$t.log" 2>&1
    rc=$?
    grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb|#[0-9]+ *DONE)' "$build/fuzz-work/$t.log"
    if [ $rc -ne 0 ]; then
        failed+=("$t")
        echo "!! $t failed (exit $rc); the log ends:"
        tail -40 "$build/fuzz-work/$t.log"
    fi
done
if [ ${#failed[@]} -ne 0 ]; then
    echo "run-fuzz: findings in ${failed[*]}; inputs in $build/fuzz-findings" >&2
    exit 1
fi
echo "run-fuzz: ${#targets[@]} targets, ${seconds}s each, no finding"
