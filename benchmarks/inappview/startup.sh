#!/usr/bin/env bash
# Start-up of the in-app message window to its offline page: each run starts
# inappview over a vzxparent window (the in-app pages at a port that
# refuses, so the offline page follows the failed online load) and times from
# the start of the process until its view logs the offline page's successful
# load; the memory is the resident size of the process and its web engine
# helpers at that moment. The floor is inappview_bare, a bare WebEngineView
# that loads the same page directly; the figures are given as ratios to it.
# The first run of each is left out of the medians. Without a display it
# runs under an X server of its own (xvfb-run).
#
#   benchmarks/inappview/startup.sh [--runs N] [--build DIR]
#
# The programs come from DIR (default build/bench, built when missing).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
runs=5
build=$root/build/bench
source "$root/benchmarks/include/bench-common.sh"
bench_options "$@"
bench_use_display 1280x800 "$0" --runs "$runs" --build "$build"

inappview=$build/src/qt/vel4/inappview/inappview
bare_program=$build/benchmarks/inappview/inappview_bare
parent=$build/tools/vzxparent/vzxparent
bench_need "$inappview" "$bare_program" "$parent"

work=$(mktemp -d /tmp/vz-inappview.XXXXXX)
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; rm -rf "$work"' EXIT
bench_home "$work"
export LIBGL_ALWAYS_SOFTWARE=1 QTWEBENGINE_CHROMIUM_FLAGS="--disable-gpu --disable-dev-shm-usage" \
       ORV_VEL_INAPPMESSAGES_SERVER=127.0.0.1:1 ORV_VEL_NETWORK_ALLOWPLAINHTTPTOLOOPBACK=1

# Kilobytes resident in the process and its descendants.
tree_rss() {
    local total p
    total=$(awk '/^VmRSS/ {print $2}' "/proc/$1/status" 2>/dev/null || true)
    total=${total:-0}
    for p in $(pgrep -P "$1" || true); do
        total=$((total + $(tree_rss "$p")))
    done
    echo "$total"
}

# "<milliseconds> <kilobytes>" from the start of the command until a file
# below the folder holds the text; the command's output goes to the folder.
measure() {
    local text=$1 folder=$2
    shift 2
    local start end pid memory
    mkdir -p "$folder"
    start=$(date +%s%N)
    "$@" >"$folder/out.txt" 2>&1 &
    pid=$!
    pids+=("$pid")
    until grep -rqsF "$text" "$folder"; do
        kill -0 "$pid" 2>/dev/null || { echo "$1 ended before its page loaded" >&2; exit 1; }
        sleep 0.005
    done
    end=$(date +%s%N)
    memory=$(tree_rss "$pid")
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    echo "$(((end - start) / 1000000)) $memory"
}

"$parent" >"$work/window" &
pids+=("$!")
until [ -s "$work/window" ]; do sleep 0.01; done
window=$(cat "$work/window")

view_run() {
    rm -rf "$logs"
    measure "page load: 2 7 200 qrc:/res/offline_webpages/iav_vel/en.html" "$logs" "$inappview" "--wnd=$window"
}
bare_run() {
    rm -rf "$work/bare"
    measure "loaded" "$work/bare" "$bare_program"
}
median() { sort -n | sed -n "$(((runs + 1) / 2))p"; }

view_run >/dev/null
bare_run >/dev/null
view=() bare=()
for ((i = 0; i < runs; i++)); do
    view+=("$(view_run)")
    bare+=("$(bare_run)")
done
view_ms=$(printf '%s\n' "${view[@]}" | cut -d' ' -f1 | median)
view_kb=$(printf '%s\n' "${view[@]}" | cut -d' ' -f2 | median)
bare_ms=$(printf '%s\n' "${bare[@]}" | cut -d' ' -f1 | median)
bare_kb=$(printf '%s\n' "${bare[@]}" | cut -d' ' -f2 | median)
echo "inappview: median ${view_ms} ms, ${view_kb} kB; bare WebEngineView: median ${bare_ms} ms, ${bare_kb} kB"
awk -v a="$view_ms" -v b="$bare_ms" -v c="$view_kb" -v d="$bare_kb" \
    'BEGIN { printf "ratio: time %.2f, memory %.2f\n", a / b, c / d }'
