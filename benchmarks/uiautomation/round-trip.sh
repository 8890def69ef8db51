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
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1920x1080x24" "$0" --build "$build" "$@"
fi

hdrlumo=$build/src/qt/vel4/hdr/hdrlumo
samples=$build/tools/samplegen/vzsamples
bench=$build/benchmarks/uiautomation/uiautomation_round_trip
if [ ! -x "$hdrlumo" ] || [ ! -x "$samples" ] || [ ! -x "$bench" ]; then
    [ "$build" = "$root/build/bench" ] || { echo "no hdrlumo or benchmark in $build" >&2; exit 1; }
    "$root/scripts/build.sh" bench
fi

work=$(mktemp -d /tmp/vz-automation.XXXXXX)
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share \
       XDG_STATE_HOME=$work/home/.local/state XDG_CACHE_HOME=$work/home/.cache VZ_MACHINE_ROOT=$work/machine \
       XDG_RUNTIME_DIR=$work/run DBUS_SESSION_BUS_ADDRESS=disabled:
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_STATE_HOME" "$VZ_MACHINE_ROOT" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
logs="$XDG_CONFIG_HOME/Orv/Vel Zuradezudi 7/logs"
VZ_AUTOMATION_TOKEN=$(python3 -c 'import secrets; print(secrets.token_hex(16))')
export VZ_AUTOMATION_TOKEN

"$samples" --out "$work" --size 3000x2000 --format jpeg --depth 8 >/dev/null
"$hdrlumo" --test --testPort=0 "$work/sample-3000x2000-8bit.jpg" >/dev/null 2>&1 &
pid=$!
until grep -qs "First preview frame shown" "$logs"/*.log; do
    kill -0 "$pid" 2>/dev/null || { echo "hdrlumo ended before its first frame" >&2; exit 1; }
    sleep 0.05
done
port=$(grep -ho "UI automation server listening on 127.0.0.1:[0-9]*" "$logs"/*.log | head -1 | sed 's/.*://')
[ -n "$port" ] || { echo "hdrlumo has no automation server" >&2; exit 1; }

"$bench" --port="$port" "$@"
python3 -c "import sys, xmlrpc.client; xmlrpc.client.ServerProxy(sys.argv[1]).quit()" \
    "http://127.0.0.1:$port/$VZ_AUTOMATION_TOKEN"
wait "$pid"
pid=""
