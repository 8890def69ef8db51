#!/usr/bin/env bash
# Speed and memory of the suite in one run on this machine, each beside the
# peers installed here: every application's start on a fresh and on a kept
# home beside darktable and RawTherapee (startup/startup.sh), a slider, the
# zoom and the memory after use beside darktable (inuse/slider-zoom.sh), and
# the HDR application's full-resolution merge and save of three 24 MP
# brackets beside enfuse (hdrui/hdr-merge-run.sh). The parts run one after
# another, each with the load average at its start; each part's whole output
# is also kept in the log folder.
#
#   benchmarks/speed-memory.sh [--runs N] [log folder]   (default: 3 runs, build/bench/speed-memory)
#
# The tools come from build/bench (built when missing).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
runs=3
if [ "${1:-}" = --runs ]; then
    runs=$2
    shift 2
fi
logs=${1:-$root/build/bench/speed-memory}
mkdir -p "$logs"

part() {
    local name=$1
    shift
    echo "== $name (load $(cut -d' ' -f1-3 /proc/loadavg), $(date -u +%H:%M:%S) UTC)"
    "$@" 2>&1 | tee "$logs/$name.txt"
    echo
}
part startup "$root/benchmarks/startup/startup.sh" --runs "$runs"
part slider-zoom "$root/benchmarks/inuse/slider-zoom.sh" --runs "$runs"
part hdr-merge "$root/benchmarks/hdrui/hdr-merge-run.sh" --runs "$runs"
