#!/usr/bin/env bash
# Times the HDR application's merge road through its controller on three
# 24-megapixel 16-bit brackets, from the files to a saved tone-mapped TIFF,
# on 8 cores, with the preview zones of a 1600 x 1000 window. Needs the bench
# build (scripts/build.sh bench).
#   benchmarks/hdrui/hdr-merge-run.sh [work folder]   (default build/bench/hdr-merge-run)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
bench="$root/build/bench"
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
taskset -c "$cores" "$run" --out "$work/result.tif" "$work"/bracket-*-16bit.tif
