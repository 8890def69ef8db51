#!/usr/bin/env bash
# Times the merge of three 24-megapixel 16-bit brackets, from the files to a
# saved tone-mapped TIFF, with our engine and with two merging programs of
# Debian (enfuse, luminance-hdr-cli) on the same files, on 8 cores. Installs
# the two when they are missing. Not part of CI.
#   benchmarks/orvengine/merge-peers.sh [work folder]   (default build/bench/merge-peers)
# Needs the bench build (scripts/build.sh bench).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
bench="$root/build/bench"
work=${1:-$bench/merge-peers}
cores=${VZ_BENCH_CORES:-0-7}

for tool in "$bench/tools/samplegen/vzsamples" "$bench/benchmarks/orvengine/orvengine_merge"; do
    [ -x "$tool" ] || { echo "missing $tool: run scripts/build.sh bench" >&2; exit 2; }
done

missing=()
command -v enfuse >/dev/null || missing+=(enfuse)
command -v luminance-hdr-cli >/dev/null || missing+=(luminance-hdr)
[ -x /usr/bin/time ] || missing+=(time)
if [ ${#missing[@]} -gt 0 ]; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    export DEBIAN_FRONTEND=noninteractive
    $sudo apt-get update -qq
    $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# A hand-held series: shifted frames, the last one turned by half a degree
# and scaled by 1.002, and an object crossing the sky.
inputs=("$work/bracket-1_-2EV-16bit.tif" "$work/bracket-2_0EV-16bit.tif" "$work/bracket-3_+2EV-16bit.tif")
if [ ! -f "${inputs[2]}" ]; then
    mkdir -p "$work"
    "$bench/tools/samplegen/vzsamples" --out "$work" --size 6000x4000 --format tiff --depth 16 \
        --bracket -2,0,2 --shift 20 --rotation 0.5 --scale 1.002 --moving-object >/dev/null
fi

# Runs a command on the benchmark's cores; prints its wall time and peak memory.
measure() {
    local name=$1
    shift
    local log="$work/$name.time"
    taskset -c "$cores" /usr/bin/time -v "$@" >"$work/$name.out" 2>"$log" || {
        echo "$name failed:" >&2
        tail -5 "$log" >&2
        return 1
    }
    local wall rss
    wall=$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$log")
    rss=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$log")
    printf '%-20s %10s  %8.0f MiB\n' "$name" "$wall" "$(echo "$rss / 1024" | bc -l)"
}

printf '%-20s %10s  %12s\n' program "wall time" "peak memory"
measure orvengine "$bench/benchmarks/orvengine/orvengine_merge" --out "$work/orvengine.tif" "${inputs[@]}"
grep -v 'Command\|Elapsed\|Maximum\|^\s' "$work/orvengine.time" | sed 's/^/    /' || true
measure enfuse enfuse --depth=16 --compression=none -o "$work/enfuse.tif" "${inputs[@]}"
measure luminance-hdr-cli luminance-hdr-cli --ldrTiff 16b --ldrTiffDeflate false -o "$work/luminance.tif" "${inputs[@]}"
