#!/bin/sh
# Builds the libFuzzer targets and runs each for a set time on its seed corpus.
#   fuzz/run-fuzzers.sh [SECONDS] [TARGET...]
# SECONDS defaults to 60; the targets default to all of them. The working
# corpus of a target grows in fuzz/corpus-work-<target>/ (git-ignored), the
# inputs of its crashes land in fuzz/corpus-crashes-<target>/. A crash does not
# stop the run: libFuzzer's fork mode goes on fuzzing and keeps each crash.
# Prints per target the executions run and the crashes, timeouts and
# out-of-memory inputs kept. Exit status 1 when any target kept one.
set -eu

seconds=${1:-60}
[ $# -gt 0 ] && shift
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(dirname "$here")
build=${WINZARV_FUZZ_BUILD:-$source_dir/build-fuzz}
all="wad wadcheck extractbuild picture flat sound soundfile texturelump mus midi picturefile png directive texturedefs settings level"
targets=${*:-$all}

if [ ! -f "$build/build.ninja" ]; then
    CC=clang CXX=clang++ cmake -S "$source_dir" -B "$build" -G Ninja -DWINZARV_FUZZ=ON \
        -DWINZARV_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
# Another part's half-written CMakeLists may stop the build for a while: the
# targets built before are then run as they are.
# WINZARV_FUZZ_NO_BUILD=1 skips the build, for a second run beside one that builds.
if [ "${WINZARV_FUZZ_NO_BUILD:-0}" = 1 ]; then
    :
elif ! cmake --build "$build" --target fuzzers; then
    echo "warning: the fuzz targets could not be rebuilt; running the ones built before" >&2
fi

# The largest input each target is given: whole small WADs and picture
# files, a few thousand bytes of everything else.
max_len() {
    case $1 in
    wad | wadcheck | picturefile | png) echo 65536 ;;
    extractbuild) echo 16384 ;;
    mus | midi) echo 16384 ;;
    *) echo 8192 ;;
    esac
}

found=0
summary=""
for target in $targets; do
    program="$build/bin/fuzz_$target"
    [ -x "$program" ] || { echo "no fuzz target $target" >&2; exit 2; }
    work="$here/corpus-work-$target"
    crashes="$here/corpus-crashes-$target"
    log="$here/corpus-logs/$target.log"
    mkdir -p "$work" "$crashes" "$here/corpus-logs"
    echo "== $target: $seconds s"
    # Leaks are looked for by libFuzzer after each input that allocated more
    # than it freed; Qt's caches of the first use are not leaks.
    ASAN_OPTIONS=${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1} \
    UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1} \
    QT_QPA_PLATFORM=offscreen \
        "$program" -fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
        -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len="$(max_len "$target")" \
        -artifact_prefix="$crashes/" "$work" "$here/corpus/$target" >"$log" 2>&1 || true
    executions=$(grep -o '^#[0-9]*' "$log" | tail -n 1 | tr -d '#')
    kept=$(find "$crashes" -type f | wc -l)
    line="$target: ${executions:-0} executions, $kept crash/timeout/oom inputs kept (all runs)"
    echo "$line"
    summary="$summary$line
"
    if [ "$kept" -gt 0 ]; then
        found=1
        # Fork mode keeps the jobs' reports apart: replay each input for its
        # first lines of report.
        for input in "$crashes"/*; do
            echo "    $input"
            ASAN_OPTIONS=detect_leaks=1 QT_QPA_PLATFORM=offscreen timeout 30 "$program" "$input" 2>&1 |
                grep -m 3 -E 'broken rule|^  |ERROR: |SUMMARY' | sed 's/^/        /' || true
        done
    fi
done
echo
echo "== summary (logs in $here/corpus-logs/)"
printf '%s' "$summary"
exit $found
