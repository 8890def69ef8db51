#!/usr/bin/env bash
# Start-up of the eight applications, each on a generated photograph, to a
# finished window (targets: 1.0 s for 6 MP, 1.5 s for 24 MP). Each run starts
# one of them and reports, in milliseconds from the start of the process:
# its first frame with the photograph (its log says "First preview frame
# shown"), its finished window (its log says "Main window finished": the
# preview drawn, no progress showing, no loader or image still loading), and
# the last change of the screen, read from the framebuffer of the benchmark's
# own X server about 20 times a second until it has been still for 2 s after
# the finished window; then the peak resident memory (VmHWM) of the process.
# Two photographs: 3000 x 2000 (6 MP) and 6000 x 4000 (24 MP), as JPEG.
# All runs share one home, so the first one (which creates the database and
# the caches) is reported apart from the medians of the others. Last comes the
# peak memory of each of the others with the 24-megapixel photograph open, as a
# ratio to hdrlumo's, and that of quellapp and sharpenout also as a ratio to
# vzprocess working on the same photograph without a window.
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

hdrlumo=$build/src/qt/vel4/hdr/hdrlumo
colorlumo=$build/src/qt/vel4/color/colorlumo
veradoreza=$build/src/qt/vel4/veradoreza/veradoreza
silverlumo=$build/src/qt/vel4/silverlumo/silverlumo
analoglumo=$build/src/qt/vel4/analoglumo/analoglumo
tamberapp=$build/src/qt/vel4/tamberapp/tamberapp
quellapp=$build/src/qt/vel4/quell/quellapp
sharpenout=$build/src/qt/vel4/out_sharp/sharpenout
samples=$build/tools/samplegen/vzsamples
vzprocess=$build/tools/vzprocess/vzprocess
bench_need "$hdrlumo" "$colorlumo" "$veradoreza" "$silverlumo" "$analoglumo" "$tamberapp" "$quellapp" "$sharpenout" "$samples" "$vzprocess"

[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (package time)" >&2; exit 1; }
still=$root/benchmarks/startup/screen_still.py

work=$(mktemp -d /tmp/vz-startup.XXXXXX)
pid=""
xserver=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; [ -n "$xserver" ] && kill "$xserver" 2>/dev/null; rm -rf "$work"' EXIT
bench_home "$work"

# An X server of the benchmark's own, whose framebuffer is a file to read.
mkdir -p "$work/fb"
Xvfb -displayfd 3 -screen 0 1920x1080x24 -fbdir "$work/fb" -nolisten tcp 3>"$work/display" 2>/dev/null &
xserver=$!
until [ -s "$work/display" ]; do
    kill -0 "$xserver" 2>/dev/null || { echo "Xvfb did not start" >&2; exit 1; }
    sleep 0.05
done
export DISPLAY=:$(head -1 "$work/display")
framebuffer=$work/fb/Xvfb_screen0

# Starts the application ($1) on the photograph ($2) and writes to $work/run
# "<first frame> <finished window> <still screen> <peak MiB>", milliseconds
# from the start of the process.
time_run() {
    rm -rf "$logs"
    rm -f "$work/go"
    local start first="" finished="" now
    start=$(date +%s%N)
    "$1" "$2" >/dev/null 2>"$work/app.err" &
    pid=$!
    python3 "$still" "$framebuffer" "$start" "$work/go" 2 60 >"$work/still" &
    local watcher=$!
    while [ -z "$finished" ]; do
        kill -0 "$pid" 2>/dev/null || {
            echo "$(basename "$1") ended before its window was finished:" >&2
            tail -5 "$work/app.err" >&2
            exit 1
        }
        now=$(date +%s%N)
        [ -z "$first" ] && grep -qs "First preview frame shown" "$logs"/*.log && first=$(((now - start) / 1000000))
        grep -qs "Main window finished" "$logs"/*.log && finished=$(((now - start) / 1000000))
        [ $(((now - start) / 1000000000)) -lt 60 ] || { echo "$(basename "$1") was not finished in 60 s" >&2; exit 1; }
        sleep 0.005
    done
    [ -n "$first" ] || first=$finished
    touch "$work/go"
    wait "$watcher"
    local peak=$(($(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status") / 1024))
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    pid=""
    echo "$first $finished $(cat "$work/still") $peak" >"$work/run"
}

# The median of the numbers given.
median() {
    printf '%s\n' "$@" | sort -n | sed -n "$((($# + 1) / 2))p"
}

declare -A peak_of
for app in "$hdrlumo" "$colorlumo" "$veradoreza" "$silverlumo" "$analoglumo" "$tamberapp" "$quellapp" "$sharpenout"; do
    name=$(basename "$app")
    for size in 3000x2000 6000x4000; do
        "$samples" --out "$work" --size "$size" --format jpeg --depth 8 >/dev/null
        photo=$work/sample-$size-8bit.jpg
        time_run "$app" "$photo"
        read -r first_frame first_finished first_still first_peak <"$work/run"
        frames=() finishes=() stills=() peaks=()
        for ((i = 0; i < runs; i++)); do
            time_run "$app" "$photo"
            read -r f w s p <"$work/run"
            frames+=("$f") finishes+=("$w") stills+=("$s") peaks+=("$p")
        done
        peak=$(printf '%s\n' "${peaks[@]}" | sort -n | tail -1)
        peak_of[$name-$size]=$peak
        echo "$name $size: first frame $(median "${frames[@]}") ms, finished window $(median "${finishes[@]}") ms," \
             "still screen $(median "${stills[@]}") ms (medians of ${finishes[*]} / ${stills[*]});" \
             "first run $first_frame / $first_finished / $first_still ms; peak memory ${peak} MiB"
    done
done
for name in colorlumo veradoreza silverlumo analoglumo tamberapp quellapp sharpenout; do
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
