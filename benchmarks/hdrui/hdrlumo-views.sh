#!/usr/bin/env bash
# hdrlumo's own views as a person uses them, driven from outside through its
# UI automation server (drive_views.py), on an X server of its own when
# there is no display:
# - a "Tonality" slider move (its value typed into its field) on a
#   24-megapixel photograph, to the last new preview picture, as a ratio to
#   the controller-level preview after a burst (benchmarks/logic,
#   single_image);
# - the peak resident memory (VmHWM) with that photograph open, as a ratio to
#   vzprocess working on the same photograph without a window;
# - the same with three 24-megapixel brackets merged ("Create HDR"), as a
#   ratio to the merge road through the controller alone (benchmarks/hdrui).
#
#   benchmarks/hdrui/hdrlumo-views.sh [--runs N] [--build DIR]
#
# The tools come from DIR (default build/bench, built when missing).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
runs=7
build=$root/build/bench
source "$root/benchmarks/include/bench-common.sh"
bench_options "$@"
bench_use_display 1920x1080 "$0" --runs "$runs" --build "$build"

hdrlumo=$build/src/qt/vel4/hdr/hdrlumo
samples=$build/tools/samplegen/vzsamples
vzprocess=$build/tools/vzprocess/vzprocess
burst=$build/benchmarks/logic/logic_benchmarks
merge_run=$build/benchmarks/hdrui/hdrui_merge_run
bench_need "$hdrlumo" "$samples" "$vzprocess" "$burst" "$merge_run"
driver=$root/benchmarks/hdrui/drive_views.py

work=$(mktemp -d /tmp/vz-hdrviews.XXXXXX)
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
bench_home "$work"
bench_automation "$work"
# The notice of a first JPEG or TIFF would lie over the window.
mkdir -p "$XDG_CONFIG_HOME/Orv"
printf '[General]\nshowJpegOrTiff=false\n' >"$XDG_CONFIG_HOME/Orv/Vel Zuradezudi 7.conf"

"$samples" --out "$work" --size 6000x4000 --format jpeg --depth 8 >/dev/null
photo=$work/sample-6000x4000-8bit.jpg
mkdir -p "$work/brackets"
"$samples" --out "$work/brackets" --size 6000x4000 --format tiff --depth 16 --bracket -2,0,2 --shift 20 >/dev/null

# Starts hdrlumo with the automation server on the files given; url is then
# its address.
start() {
    rm -rf "$logs"
    "$hdrlumo" --test --testPort=0 "$@" >/dev/null 2>&1 &
    pid=$!
    until grep -qs "UI automation server listening on" "$logs"/*.log; do
        kill -0 "$pid" 2>/dev/null || { echo "hdrlumo ended at its start" >&2; exit 1; }
        sleep 0.05
    done
    url="http://127.0.0.1:$(bench_automation_port)/$VZ_AUTOMATION_TOKEN"
}
# peak: the peak resident memory of the running hdrlumo in MiB; then it is ended.
peak_and_quit() {
    peak=$(($(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status") / 1024))
    python3 -c "import sys, xmlrpc.client; xmlrpc.client.ServerProxy(sys.argv[1]).quit()" "$url"
    wait "$pid" 2>/dev/null || true
    pid=""
}

start "$photo"
mapfile -t moves < <(python3 "$driver" "$url" tonality "$runs")
peak_and_quit
photo_peak=$peak
move=$(printf '%s\n' "${moves[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p")

start "$work"/brackets/bracket-*-16bit.tif
python3 "$driver" "$url" merge
peak_and_quit
merged_peak=$peak

controller=$("$burst" --benchmark_filter='single_image' --benchmark_format=csv 2>/dev/null |
    awk -F, '/single_image/ { print $3 }')
/usr/bin/time -f "%M" -o "$work/time.txt" "$vzprocess" --input "$photo" --output "$work/processed.jpg" >/dev/null 2>&1
batch=$(($(cat "$work/time.txt") / 1024))
road=$("$merge_run" --out "$work/road.tif" "$work"/brackets/bracket-*-16bit.tif 2>&1 >/dev/null |
    awk '/peak resident/ { print int($3) }')

echo "Tonality move to the final preview, 24 MP: ${moves[*]} ms; median ${move} ms"
awk -v v="$move" -v c="$controller" \
    'BEGIN { printf "  / controller-level preview after a burst (%.1f ms) = %.2f\n", c, v / c }'
awk -v a="$photo_peak" -v b="$batch" \
    'BEGIN { printf "peak memory with the 24 MP photograph open: %d MiB / vzprocess %d MiB = %.2f\n", a, b, a / b }'
awk -v a="$merged_peak" -v b="$road" \
    'BEGIN { printf "peak memory with three 24 MP brackets merged: %d MiB / hdrui_merge_run %d MiB = %.2f\n", a, b, a / b }'
