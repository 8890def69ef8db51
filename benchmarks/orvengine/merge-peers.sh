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

"$root/benchmarks/install-missing.sh" enfuse luminance-hdr time

# A hand-held series: shifted frames, the last one turned by half a degree
# and scaled by 1.002, and an object crossing the sky; once with plain TIFF
# strips and once LZW-compressed (where decoding the files takes a good part
# of the time).
series() {
    local folder=$work/$1
    if [ ! -f "$folder/bracket-3_+2EV-16bit.tif" ]; then
        mkdir -p "$folder"
        "$bench/tools/samplegen/vzsamples" --out "$folder" --size 6000x4000 --format tiff --depth 16 \
            --bracket -2,0,2 --shift 20 --rotation 0.5 --scale 1.002 --moving-object --tiff-compression "$1" >/dev/null
    fi
    inputs=("$folder/bracket-1_-2EV-16bit.tif" "$folder/bracket-2_0EV-16bit.tif" "$folder/bracket-3_+2EV-16bit.tif")
}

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
    printf '%-32s %10s  %8s MiB\n' "$name" "$wall" "$(awk -v k="$rss" 'BEGIN { printf "%.0f", k / 1024 }')"
}

printf '%-32s %10s  %12s\n' program "wall time" "peak memory"
for compression in none lzw; do
    series "$compression"
    measure "orvengine ($compression)" "$bench/benchmarks/orvengine/orvengine_merge" --out "$work/orvengine.tif" "${inputs[@]}"
    grep -v 'Command\|Elapsed\|Maximum\|^\s' "$work/orvengine ($compression).time" | sed 's/^/    /' || true
    measure "enfuse ($compression)" enfuse --depth=16 --compression=none -o "$work/enfuse.tif" "${inputs[@]}"
    measure "luminance-hdr-cli ($compression)" luminance-hdr-cli --ldrTiff 16b --ldrTiffDeflate false \
        -o "$work/luminance.tif" "${inputs[@]}"
done
