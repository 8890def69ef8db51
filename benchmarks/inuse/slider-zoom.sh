#!/usr/bin/env bash
# A slider and the zoom as a person uses them, in the noise-reduction and the
# HDR application, each started on a generated 24-megapixel JPEG and driven
# from outside through its UI automation server (drive_in_use.py) on an X
# server of its own when there is no display: a slider dragged with the
# mouse ("Contrast Noise", the tone mapping's "Exposure"), then "100% zoom"
# and back to "Fit zoom". Each is timed from the release or the click to the
# last new preview picture (target: 100 ms). The applications log at debug
# level here, so the render tasks' own times (the dispatch queue's "Task
# finished execution" lines) of the last drag and of the last zoom follow,
# per task. With the figures comes the load average, since the machine may
# be shared.
#
#   benchmarks/inuse/slider-zoom.sh [--runs N] [--build DIR]
#
# The tools come from DIR (default build/bench, built when missing).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
runs=7
build=$root/build/bench
source "$root/benchmarks/include/bench-common.sh"
bench_options "$@"
bench_use_display 1920x1080 "$0" --runs "$runs" --build "$build"

quellapp=$build/src/qt/vel4/quell/quellapp
hdrlumo=$build/src/qt/vel4/hdr/hdrlumo
samples=$build/tools/samplegen/vzsamples
bench_need "$quellapp" "$hdrlumo" "$samples"
driver=$root/benchmarks/inuse/drive_in_use.py

work=$(mktemp -d -t vz-inuse.XXXXXX)
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
bench_home "$work"
bench_automation "$work"
# The notice of a first JPEG would lie over the window; the debug level
# brings the tasks' times into the log.
mkdir -p "$XDG_CONFIG_HOME/Orv"
printf '[General]\nshowJpegOrTiff=false\napp_loglevel=debug\n' >"$XDG_CONFIG_HOME/Orv/Vel Zuradezudi 7.conf"

"$samples" --out "$work" --size 6000x4000 --format jpeg --depth 8 >/dev/null
photo=$work/sample-6000x4000-8bit.jpg

median() {
    local values
    mapfile -t values < <(sort -n)
    echo "${values[$(((${#values[@]} - 1) / 2))]}"
}

for app in "$quellapp" "$hdrlumo"; do
    name=$(basename "$app")
    rm -rf "$logs"
    "$app" --test --testPort=0 "$photo" >/dev/null 2>&1 &
    pid=$!
    until grep -qs "UI automation server listening on" "$logs"/*.log; do
        kill -0 "$pid" 2>/dev/null || { echo "$name ended at its start" >&2; exit 1; }
        sleep 0.05
    done
    url="http://127.0.0.1:$(bench_automation_port)/$VZ_AUTOMATION_TOKEN"
    python3 "$driver" "$url" "$name" "$runs" "$logs" >"$work/out.txt"
    python3 -c "import sys, xmlrpc.client; xmlrpc.client.ServerProxy(sys.argv[1]).quit()" "$url"
    wait "$pid" 2>/dev/null || true
    pid=""
    for action in drag original fit; do
        mapfile -t times < <(awk -v a="$action" '$1 == a { print $2 }' "$work/out.txt")
        echo "$name $action, 24 MP: ${times[*]} ms; median $(printf '%s\n' "${times[@]}" | median) ms (load $(cut -d' ' -f1-3 /proc/loadavg))"
    done
    sed -n 's/^tasks /  tasks of the last /p' "$work/out.txt"
done
