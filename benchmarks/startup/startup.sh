#!/usr/bin/env bash
# Start-up of the HDR, pre-sharpening, output-sharpening, black-and-white,
# analog-effects, local-adjustment and noise-reduction applications to their
# first rendered frame (target: under 1 s): each run starts one of them on a generated
# photograph and times from the start of the process until its log says that
# the preview is on screen ("First preview frame shown"), then ends it. Two photographs: 3000 x 2000 (the start-up)
# and 6000 x 4000 (the first preview of a 24-megapixel photograph), as JPEG.
# All runs share one home, so the first one (which creates the database and
# the caches) is reported apart from the median of the others. With the
# times comes the largest peak resident memory (VmHWM) of the process at its
# first frame, with the photograph open. Without a display it runs under an
# X server of its own (xvfb-run). Last comes the peak memory of each of the
# others with the 24-megapixel photograph open, as a ratio to hdrlumo's, and
# that of quellapp and sharpenout also as a ratio to vzprocess working on the
# same photograph without a window.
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
silverlumo=$build/src/qt/vel4/silverlumo/silverlumo
analoglumo=$build/src/qt/vel4/analoglumo/analoglumo
tamberapp=$build/src/qt/vel4/tamberapp/tamberapp
quellapp=$build/src/qt/vel4/quell/quellapp
sharpenout=$build/src/qt/vel4/out_sharp/sharpenout
samples=$build/tools/samplegen/vzsamples
vzprocess=$build/tools/vzprocess/vzprocess
bench_need "$hdrlumo" "$veradoreza" "$silverlumo" "$analoglumo" "$tamberapp" "$quellapp" "$sharpenout" "$samples" "$vzprocess"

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
for app in "$hdrlumo" "$veradoreza" "$silverlumo" "$analoglumo" "$tamberapp" "$quellapp" "$sharpenout"; do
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
for name in veradoreza silverlumo analoglumo tamberapp quellapp sharpenout; do
    awk -v n="$name" -v v="${peak_of[$name-6000x4000]}" -v h="${peak_of[hdrlumo-6000x4000]}" \
        'BEGIN { printf "peak memory with the 24 MP photograph open: %s / hdrlumo = %.2f\n", n, v / h }'
done
processed=$( { /usr/bin/time -f "%M" "$vzprocess" --app quellapp --input "$work/sample-6000x4000-8bit.jpg" \
                   --output "$work/processed.jpg" >/dev/null; } 2>&1 | tail -1)
awk -v q="${peak_of[quellapp-6000x4000]}" -v p="$processed" \
    'BEGIN { printf "peak memory with the 24 MP photograph open: quellapp / vzprocess --app quellapp = %.2f\n", q / (p / 1024) }'

# vzprocess's peak resident memory (MiB) sharpening the 24 MP photograph for output.
echo '{"OutputRazodivazActive": true, "OutputSharpeningStrength": 180}' >"$work/sharpen.json"
/usr/bin/time -f "%M" -o "$work/time.txt" "$vzprocess" --app sharpenout --input "$work/sample-6000x4000-8bit.jpg" \
    --corrections "$work/sharpen.json" --output "$work/sharpened.jpg" >/dev/null 2>&1
batch=$(($(cat "$work/time.txt") / 1024))
awk -v s="${peak_of[sharpenout-6000x4000]}" -v p="$batch" \
    'BEGIN { printf "peak memory with the 24 MP photograph open: sharpenout %d MiB / vzprocess --app sharpenout %d MiB = %.2f\n", s, p, s / p }'
