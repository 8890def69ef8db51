#!/usr/bin/env bash
# Round trips of the UI automation server: starts hdrlumo with the test
# option on a generated 3000 x 2000 photograph, waits for its first preview
# frame, then times a getStringProperty and a mouseClick (answered once the
# click has been handled) from another process over one kept-alive
# connection, and ends the application with quit. Without a display it runs
# under an X server of its own (xvfb-run).
#
#   benchmarks/uiautomation/round-trip.sh [--build DIR] [benchmark options]
#
# The tools come from DIR (default build/bench, built when missing).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=$root/build/bench
if [ "${1:-}" = "--build" ]; then
    build=$(cd "$2" && pwd)
    shift 2
fi
source "$root/benchmarks/include/bench-common.sh"
bench_use_display 1920x1080 "$0" --build "$build" "$@"

hdrlumo=$build/src/qt/vel4/hdr/hdrlumo
samples=$build/tools/samplegen/vzsamples
bench=$build/benchmarks/uiautomation/uiautomation_round_trip
bench_need "$hdrlumo" "$samples" "$bench"

work=$(mktemp -d /tmp/vz-automation.XXXXXX)
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
bench_home "$work"
bench_automation "$work"

"$samples" --out "$work" --size 3000x2000 --format jpeg --depth 8 >/dev/null
"$hdrlumo" --test --testPort=0 "$work/sample-3000x2000-8bit.jpg" >/dev/null 2>&1 &
pid=$!
until grep -qs "First preview frame shown" "$logs"/*.log; do
    kill -0 "$pid" 2>/dev/null || { echo "hdrlumo ended before its first frame" >&2; exit 1; }
    sleep 0.05
done
port=$(bench_automation_port)
[ -n "$port" ] || { echo "hdrlumo has no automation server" >&2; exit 1; }

"$bench" --port="$port" "$@"
python3 -c "import sys, xmlrpc.client; xmlrpc.client.ServerProxy(sys.argv[1]).quit()" \
    "http://127.0.0.1:$port/$VZ_AUTOMATION_TOKEN"
wait "$pid"
pid=""
