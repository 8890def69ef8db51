#!/usr/bin/env bash
# Start-up of the colour-filter application to its first rendered frame, and
# its memory with a 24-megapixel photograph open. Each run starts colorlumo
# on a generated JPEG and times from the start of the process until its log
# says that the preview is on screen ("First preview frame shown"), then
# ends it; the peak resident memory (VmHWM) is read at that frame. Two
# photographs: 3000 x 2000 (the start-up) and 6000 x 4000. All runs share one
# home, so the first run (which creates the database and the caches) is
# reported apart from the median of the others. Last, the peak memory of
# colorlumo with the 24-megapixel photograph open as a ratio to that of
# `vzprocess --app colorlumo` rendering the same photograph with a stack of
# five colour filters. Without a display it runs under an X server of its own.
#
#   benchmarks/startup/colorlumo.sh [--runs N] [--build DIR]
#
# The tools come from DIR (default build/bench, built when missing).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
runs=5
build=$root/build/bench
source "$root/benchmarks/include/bench-common.sh"
bench_options "$@"
bench_use_display 1920x1080 "$0" --runs "$runs" --build "$build"

colorlumo=$build/src/qt/vel4/color/colorlumo
vzprocess=$build/tools/vzprocess/vzprocess
samples=$build/tools/samplegen/vzsamples
bench_need "$colorlumo" "$vzprocess" "$samples"
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (package time)" >&2; exit 1; }

work=$(mktemp -d /tmp/vz-colorlumo.XXXXXX)
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
bench_home "$work"

# Milliseconds from the start of colorlumo on the photograph ($1) to its
# first frame; the peak resident memory then, in MiB, goes to $work/peak.
time_run() {
    rm -rf "$logs"
    local start end
    start=$(date +%s%N)
    "$colorlumo" "$1" >/dev/null 2>"$work/colorlumo.err" &
    pid=$!
    until grep -qs "First preview frame shown" "$logs"/*.log; do
        kill -0 "$pid" 2>/dev/null || {
            echo "colorlumo ended before its first frame:" >&2
            tail -5 "$work/colorlumo.err" >&2
            exit 1
        }
        sleep 0.005
    done
    end=$(date +%s%N)
    echo $(($(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status") / 1024)) >"$work/peak"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    pid=""
    echo $(((end - start) / 1000000))
}

for size in 3000x2000 6000x4000; do
    "$samples" --out "$work" --size "$size" --format jpeg --depth 8 >/dev/null
    photo=$work/sample-$size-8bit.jpg
    first=$(time_run "$photo")
    times=()
    peaks=()
    for ((i = 0; i < runs; i++)); do
        times+=("$(time_run "$photo")")
        peaks+=("$(cat "$work/peak")")
    done
    median=$(printf '%s\n' "${times[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p")
    peak=$(printf '%s\n' "${peaks[@]}" | sort -n | tail -1)
    echo "colorlumo $size: first run ${first} ms; then ${times[*]} ms; median ${median} ms; peak memory ${peak} MiB"
done

cat >"$work/stack.json" <<'EOF'
{"ColorLumoActive": true, "ColorLumoParams": [
 {"BrillianceWarmth": {"saturation": 20, "vibrance": 10, "warmth": 40, "baseFill": 1.0}},
 {"Sunlight": {"lightStrength": 55, "warmth": 70, "contrast": 10, "shadows": 10, "baseFill": 1.0}},
 {"Vignette": {"vigStrength": -45, "vigSize": 45, "baseFill": 1.0}},
 {"Glow": {"glow": 35, "glowRadius": 40, "saturation": 0, "warmth": 5, "baseFill": 1.0}},
 {"TonalContrast": {"highlightsContrast": 30, "midtonesContrast": 40, "shadowsContrast": 30, "baseFill": 1.0}}]}
EOF
/usr/bin/time -f "%M" -o "$work/process.txt" "$vzprocess" --app colorlumo --input "$work/sample-6000x4000-8bit.jpg" \
    --corrections "$work/stack.json" --output "$work/out.jpg" >/dev/null 2>&1
process=$(($(tail -1 "$work/process.txt") / 1024))
echo "vzprocess --app colorlumo 6000x4000 with five filters: peak memory ${process} MiB"
awk -v c="$peak" -v p="$process" \
    'BEGIN { printf "peak memory with the 24 MP photograph open: colorlumo / vzprocess = %.2f\n", c / p }'
