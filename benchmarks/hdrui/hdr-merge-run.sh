#!/usr/bin/env bash
# Times the HDR application's merge road through its controller on three
# 24-megapixel 16-bit brackets, from the files to a saved tone-mapped TIFF,
# on 8 cores, with the preview zones of a 1600 x 1000 window. Needs the bench
# build (scripts/build.sh bench). It installs enfuse when missing and fuses
# the same brackets into a 16-bit TIFF on the same cores right after (target: our
# whole road within a third of its time, with at most its peak memory), and
# both figures come as ratios; --runs N alternates the two N times (default
# 1) and gives the medians.
#   benchmarks/hdrui/hdr-merge-run.sh [--runs N] [work folder]   (default build/bench/hdr-merge-run)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
bench="$root/build/bench"
runs=1
if [ "${1:-}" = --runs ]; then
    runs=$2
    shift 2
fi
work=${1:-$bench/hdr-merge-run}
cores=${VZ_BENCH_CORES:-0-7}
run="$bench/benchmarks/hdrui/hdrui_merge_run"
for tool in "$bench/tools/samplegen/vzsamples" "$run"; do
    [ -x "$tool" ] || { echo "missing $tool: run scripts/build.sh bench" >&2; exit 2; }
done
if [ ! -f "$work/bracket-3_+2EV-16bit.tif" ]; then
    mkdir -p "$work"
    "$bench/tools/samplegen/vzsamples" --out "$work" --size 6000x4000 --format tiff --depth 16 \
        --bracket -2,0,2 --shift 20 >/dev/null
fi
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share" VZ_MACHINE_ROOT="$work/home/machine"
mkdir -p "$HOME"
"$root/benchmarks/install-missing.sh" enfuse time

# Runs a command on the benchmark's cores; appends "<wall s> <peak MiB>" to
# the file named first.
measure() {
    local into=$1
    shift
    taskset -c "$cores" /usr/bin/time -f "%e %M" -o "$work/time.txt" "$@" || { echo "$* failed" >&2; exit 1; }
    awk '{ printf "%s %.0f\n", $1, $2 / 1024 }' "$work/time.txt" >>"$into"
}
median() {
    sort -n | sed -n "$((($(wc -l <"$1") + 1) / 2))p"
}
rm -f "$work/ours.txt" "$work/enfuse.txt"
for ((i = 0; i < runs; i++)); do
    measure "$work/ours.txt" "$run" --out "$work/result.tif" "$work"/bracket-*-16bit.tif
    command -v enfuse >/dev/null || continue
    measure "$work/enfuse.txt" enfuse --depth=16 --compression=none -o "$work/enfuse.tif" "$work"/bracket-*-16bit.tif \
        >/dev/null 2>&1
done
ours_time=$(cut -d' ' -f1 "$work/ours.txt" | median "$work/ours.txt")
ours_peak=$(cut -d' ' -f2 "$work/ours.txt" | median "$work/ours.txt")
echo "the whole road: ${ours_time} s, peak ${ours_peak} MiB (medians of $runs)"
if [ -s "$work/enfuse.txt" ]; then
    enfuse_time=$(cut -d' ' -f1 "$work/enfuse.txt" | median "$work/enfuse.txt")
    enfuse_peak=$(cut -d' ' -f2 "$work/enfuse.txt" | median "$work/enfuse.txt")
    awk -v t="$ours_time" -v m="$ours_peak" -v et="$enfuse_time" -v em="$enfuse_peak" \
        'BEGIN { printf "enfuse: %s s, peak %s MiB; ours / enfuse: time %.2f (target 0.33), peak memory %.2f (target 1)\n",
                 et, em, t / et, m / em }'
else
    echo "enfuse is not installed: no peer"
fi
