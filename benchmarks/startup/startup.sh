#!/usr/bin/env bash
# Start-up of every application to its finished window (target: 1.0 s for a
# 6-megapixel photograph, 1.5 s for 24 megapixels): each run starts one of
# them on a generated photograph and times from the start of the process to
# three moments: its log's "First preview frame shown", its log's "Main
# window finished" (every loader of the window done, every image drawn) and
# the last change of the screen before it stays still (whole-screen checksums
# about twenty times a second, benchmarks/startup/start_run.py), then ends
# it. Two photographs: 3000 x 2000 and 6000 x 4000, as JPEG. All runs share
# one home, so the first one (which creates the database and the caches) is
# reported apart from the medians of the others. With the times comes the
# largest peak resident memory (VmHWM) of the process, with the photograph
# open. It always runs under an X server of its own (xvfb-run), whose screen
# it reads. Last comes the peak memory of each of the others with the
# 24-megapixel photograph open, as a ratio to hdrlumo's, and that of quellapp
# and sharpenout also as a ratio to vzprocess working on the same photograph
# without a window.
#
#   benchmarks/startup/startup.sh [--runs N] [--build DIR] [--no-finished]
#
# The tools come from DIR (default build/bench, built when missing).
# --no-finished times a build whose window does not yet say it is finished.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
runs=5
build=$root/build/bench
source "$root/benchmarks/include/bench-common.sh"
finished=() options=()
for option in "$@"; do
    if [ "$option" = --no-finished ]; then finished=(--no-finished); else options+=("$option"); fi
done
bench_options "${options[@]}"
bench_use_screen 1920x1080 "$0" --runs "$runs" --build "$build" "${finished[@]}"

hdrlumo=$build/src/qt/vel4/hdr/hdrlumo
veradoreza=$build/src/qt/vel4/veradoreza/veradoreza
silverlumo=$build/src/qt/vel4/silverlumo/silverlumo
analoglumo=$build/src/qt/vel4/analoglumo/analoglumo
tamberapp=$build/src/qt/vel4/tamberapp/tamberapp
quellapp=$build/src/qt/vel4/quell/quellapp
sharpenout=$build/src/qt/vel4/out_sharp/sharpenout
colorlumo=$build/src/qt/vel4/color/colorlumo
samples=$build/tools/samplegen/vzsamples
vzprocess=$build/tools/vzprocess/vzprocess
bench_need "$hdrlumo" "$veradoreza" "$silverlumo" "$analoglumo" "$tamberapp" "$quellapp" "$sharpenout" "$colorlumo" "$samples" "$vzprocess"

work=$(mktemp -d "${TMPDIR:-/tmp}/vz-startup.XXXXXX")
trap 'rm -rf "$work"' EXIT
bench_home "$work"

declare -A peak_of
for app in "$hdrlumo" "$veradoreza" "$silverlumo" "$analoglumo" "$tamberapp" "$quellapp" "$sharpenout" "$colorlumo"; do
    for size in 3000x2000 6000x4000; do
        "$samples" --out "$work" --size "$size" --format jpeg --depth 8 >/dev/null
        bench_start_series "$app" "$work/sample-$size-8bit.jpg" "${finished[@]}"
        peak_of[$(basename "$app")-$size]=$peak
    done
done
for name in veradoreza silverlumo analoglumo tamberapp quellapp sharpenout colorlumo; do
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
