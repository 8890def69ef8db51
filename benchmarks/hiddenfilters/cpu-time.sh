#!/usr/bin/env bash
# What the hidden filters cost the machine besides their time: each filter
# run by the test host on a noisy 24-megapixel photograph of 8 and of 16 bits
# (read from a TIFF, filtered with one row worker per core, saved), as
# /usr/bin/time reports the whole process: wall, user and system seconds, the
# median of the runs, and the system time over the user time (target: below
# 0.1; a worker that spins and yields while it waits costs system time, one
# that sleeps does not). Inside a host editor the cores that a waiting worker
# holds belong to the person's other work.
#
# The busy mode (--busy) runs each filter and depth alone and beside as many
# busy loops as the machine has cores, in turn, the loops started before
# each run beside them and stopped after it. It adds each pair's busy wall
# time over its alone one (the median and the spread of the pairs; target: at
# most 3) and the system time over the user time beside the loops (target:
# below 0.2). The figures are the ratios: the machine's other work moves the
# absolute ones.
#
#   benchmarks/hiddenfilters/cpu-time.sh [--runs N] [--build DIR] [--depth 8|16] [--busy] [FILTER...]
#
# FILTER defaults to all seven (Vel7StrongNoiseFilter first), the depth to
# both; the programs come from DIR (default build/bench, built when missing).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
runs=5
build=$root/build/bench
depths=(8 16)
busy=0
filters=()
while [ $# -gt 0 ]; do
    case "$1" in
        --runs) runs=$2; shift 2 ;;
        --build) build=$(cd "$2" && pwd); shift 2 ;;
        --depth) depths=("$2"); shift 2 ;;
        --busy) busy=1; shift ;;
        -*) echo "unknown option $1" >&2; exit 2 ;;
        *) filters+=("$1"); shift ;;
    esac
done
[ ${#filters[@]} -gt 0 ] || filters=(Vel7StrongNoiseFilter Vel7SkyFilter Vel7ShadowsFilter Vel7SkinFilter
                                     Vel7BackgroundFilter Vel7HotPixelsFilter Vel7FineStructuresFilter)
source "$root/benchmarks/include/bench-common.sh"

host=$build/platform/hostsdk/testhost/vztesthost
vzsamples=$build/tools/samplegen/vzsamples
bench_need "$host" "$vzsamples"
[ -x /usr/bin/time ] || bench_apt time

cores=$(nproc)
loops=()
# Stops the busy loops, if any run.
stop_loops() {
    [ ${#loops[@]} -gt 0 ] || return 0
    kill "${loops[@]}" 2>/dev/null || true
    wait "${loops[@]}" 2>/dev/null || true
    loops=()
}
work=$(mktemp -d)
trap 'stop_loops; rm -rf "$work"' EXIT
trap 'exit 130' INT TERM
bench_home "$work"

# measure FILTER PHOTO TIMES [busy]: one run, its figures added to TIMES.
measure() {
    if [ $# -gt 3 ]; then
        local i
        for ((i = 0; i < cores; i++)); do
            sh -c 'while :; do :; done' &
            loops+=($!)
        done
    fi
    /usr/bin/time -f "%e %U %S" -a -o "$3" \
        "$host" run --open "$2" --save "$work/out.tif" --filter "$1..." "$build/hostplugins/$1.8bf" >/dev/null 2>&1 || true
    stop_loops
}

echo "median of $runs runs on $cores cores; wall, user and system seconds of the whole test host process"
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
if [ "$busy" = 1 ]; then
    echo "busy: beside $cores busy loops; busy/alone: the pairs' wall ratio, median (min-max)"
    printf '%-26s %5s | %6s %6s %6s %6s | %6s %6s %6s %6s | %-17s\n' filter depth wall user system sys/usr \
        wall user system sys/usr "busy/alone"
    printf '%-26s %5s | %-27s | %-27s |\n' "" "" "alone" "busy"
else
    printf '%-26s %5s %7s %7s %7s %11s\n' filter depth wall user system system/user
fi
for depth in "${depths[@]}"; do
    "$vzsamples" --out "$work" --size 6000x4000 --format tiff --depth "$depth" --iso 1600 >/dev/null
    photo=$work/sample-6000x4000-${depth}bit.tif
    for filter in "${filters[@]}"; do
        : >"$work/alone"
        : >"$work/busy"
        for _ in $(seq "$runs"); do
            measure "$filter" "$photo" "$work/alone"
            [ "$busy" = 0 ] || measure "$filter" "$photo" "$work/busy" busy
        done
        python3 - "$filter" "$depth" "$work/alone" "$work/busy" <<'PYTHON'
import statistics, sys
def figures(path):
    lines = [line.split() for line in open(path) if line.strip()]
    # time puts "Command exited with non-zero status N" before a failed run's figures.
    failed = sum(1 for line in lines if line[0] == "Command")
    return [tuple(map(float, line)) for line in lines if line[0] != "Command"], failed
def medians(rows):
    wall, user, system = (statistics.median(column) for column in zip(*rows))
    return wall, user, system, system / user if user else 0
alone, failed = figures(sys.argv[3])
busy, busyFailed = figures(sys.argv[4])
failed += busyFailed
name = f"{sys.argv[1]:<26} {sys.argv[2]:>5}"
note = f"  ({failed} runs FAILED)" if failed else ""
if not busy:
    wall, user, system, ratio = medians(alone)
    print(f"{name} {wall:7.2f} {user:7.2f} {system:7.2f} {ratio:11.3f}{note}")
else:
    pairs = sorted(b[0] / a[0] for a, b in zip(alone, busy) if a[0] > 0)
    a, b = medians(alone), medians(busy)
    spread = f"{statistics.median(pairs):5.2f} ({pairs[0]:.2f}-{pairs[-1]:.2f})" if pairs else "-"
    print(f"{name} | {a[0]:6.2f} {a[1]:6.2f} {a[2]:6.2f} {a[3]:6.3f} | {b[0]:6.2f} {b[1]:6.2f} {b[2]:6.2f} {b[3]:6.3f}"
          f" | {spread:<17}{note}")
PYTHON
    done
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
