#!/usr/bin/env bash
# What the hidden filters cost the machine besides their time: each filter
# run by the test host on a noisy 24-megapixel 8-bit photograph (read from a
# TIFF, filtered with one row worker per core, saved), as /usr/bin/time
# reports the whole process: wall, user and system seconds, the median of the
# runs, and the system time over the user time (target: below 0.1; a worker
# that spins and yields while it waits costs system time, one that sleeps
# does not). Inside a host editor the cores that a waiting worker holds
# belong to the person's other work.
#
#   benchmarks/hiddenfilters/cpu-time.sh [--runs N] [--build DIR] [FILTER...]
#
# FILTER defaults to all seven (Vel7StrongNoiseFilter first); the programs
# come from DIR (default build/bench, built when missing).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
runs=5
build=$root/build/bench
filters=()
while [ $# -gt 0 ]; do
    case "$1" in
        --runs) runs=$2; shift 2 ;;
        --build) build=$(cd "$2" && pwd); shift 2 ;;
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

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bench_home "$work"
"$vzsamples" --out "$work" --size 6000x4000 --format tiff --depth 8 --iso 1600 >/dev/null
photo=$work/sample-6000x4000-8bit.tif

echo "median of $runs runs on $(nproc) cores; wall, user and system seconds of the whole test host process"
printf '%-26s %7s %7s %7s %11s\n' filter wall user system system/user
for filter in "${filters[@]}"; do
    : >"$work/times"
    for _ in $(seq "$runs"); do
        /usr/bin/time -f "%e %U %S" -a -o "$work/times" \
            "$host" run --open "$photo" --save "$work/out.tif" --filter "$filter..." \
            "$build/hostplugins/$filter.8bf" >/dev/null 2>&1
    done
    python3 - "$filter" "$work/times" <<'PYTHON'
import statistics, sys
lines = [line.split() for line in open(sys.argv[2]) if line.strip()]
# time puts "Command exited with non-zero status N" before a failed run's figures.
failed = sum(1 for line in lines if line[0] == "Command")
rows = [tuple(map(float, line)) for line in lines if line[0] != "Command"]
wall, user, system = (statistics.median(column) for column in zip(*rows))
print(f"{sys.argv[1]:<26} {wall:7.2f} {user:7.2f} {system:7.2f} {system / user if user else 0:11.3f}"
      + (f"  ({failed} runs FAILED)" if failed else ""))
PYTHON
done
