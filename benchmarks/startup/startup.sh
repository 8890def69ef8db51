#!/usr/bin/env bash
# Start-up of the HDR, the pre-sharpening and the output-sharpening
# applications to their first rendered frame: each run starts hdrlumo,
# veradoreza or sharpenout on a generated
# photograph and times from the start of the process until its log says that
# the preview is on screen ("First preview frame shown"), then ends it. Two photographs: 3000 x 2000 (the start-up)
# and 6000 x 4000 (the first preview of a 24-megapixel photograph), as JPEG.
# All runs share one home, so the first one (which creates the database and
# the caches) is reported apart from the median of the others. With the
# times comes the largest peak resident memory (VmHWM) of the process at its
# first frame, with the photograph open. Without a display it runs under an
# X server of its own (xvfb-run). Last comes the peak memory of veradoreza
# with the 24-megapixel photograph open, as a ratio to hdrlumo's, and that of
# sharpenout as a ratio to `vzprocess --app sharpenout` sharpening the same
# photograph without a window.
#
#   benchmarks/startup/startup.sh [--runs N] [--build DIR]
#
# The tools come from DIR (default build/bench, built when missing).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
runs=5
build=$root/build/bench
source "$root/benchmarks/include/bench-common.sh"
bench_options "$@"
bench_use_display 1920x1080 "$0" --runs "$runs" --build "$build"

hdrlumo=$build/src/qt/vel4/hdr/hdrlumo
veradoreza=$build/src/qt/vel4/veradoreza/veradoreza
sharpenout=$build/src/qt/vel4/out_sharp/sharpenout
vzprocess=$build/tools/vzprocess/vzprocess
samples=$build/tools/samplegen/vzsamples
bench_need "$hdrlumo" "$veradoreza" "$sharpenout" "$vzprocess" "$samples"

work=$(mktemp -d /tmp/vz-startup.XXXXXX)
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
bench_home "$work"

# Milliseconds from the start of the application ($1) on the photograph ($2)
# to its first frame; the peak resident memory then, in MiB, goes to $work/peak.
time_run() {
    rm -rf "$logs"
    local start end
    start=$(date +%s%N)
    "$1" "$2" >/dev/null 2>&1 &
    pid=$!
    until grep -qs "First preview frame shown" "$logs"/*.log; do
        kill -0 "$pid" 2>/dev/null || { echo "$(basename "$1") ended before its first frame" >&2; exit 1; }
        sleep 0.005
    done
    end=$(date +%s%N)
    echo $(($(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status") / 1024)) >"$work/peak"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    pid=""
    echo $(((end - start) / 1000000))
}

declare -A peak_of
for app in "$hdrlumo" "$veradoreza" "$sharpenout"; do
    name=$(basename "$app")
    for size in 3000x2000 6000x4000; do
        "$samples" --out "$work" --size "$size" --format jpeg --depth 8 >/dev/null
        photo=$work/sample-$size-8bit.jpg
        first=$(time_run "$app" "$photo")
        times=()
        peaks=()
        for ((i = 0; i < runs; i++)); do
            times+=("$(time_run "$app" "$photo")")
            peaks+=("$(cat "$work/peak")")
        done
        median=$(printf '%s\n' "${times[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p")
        peak=$(printf '%s\n' "${peaks[@]}" | sort -n | tail -1)
        peak_of[$name-$size]=$peak
        echo "$name $size: first run ${first} ms; then ${times[*]} ms; median ${median} ms; peak memory ${peak} MiB"
    done
done
awk -v v="${peak_of[veradoreza-6000x4000]}" -v h="${peak_of[hdrlumo-6000x4000]}" \
    'BEGIN { printf "peak memory with the 24 MP photograph open: veradoreza / hdrlumo = %.2f\n", v / h }'

# vzprocess's peak resident memory (MiB) sharpening the 24 MP photograph for output.
echo '{"OutputRazodivazActive": true, "OutputSharpeningStrength": 180}' >"$work/sharpen.json"
/usr/bin/time -f "%M" -o "$work/time.txt" "$vzprocess" --app sharpenout --input "$work/sample-6000x4000-8bit.jpg" \
    --corrections "$work/sharpen.json" --output "$work/sharpened.jpg" >/dev/null 2>&1
batch=$(($(cat "$work/time.txt") / 1024))
awk -v s="${peak_of[sharpenout-6000x4000]}" -v p="$batch" \
    'BEGIN { printf "peak memory with the 24 MP photograph open: sharpenout %d MiB / vzprocess --app sharpenout %d MiB = %.2f\n", s, p, s / p }'
