#!/usr/bin/env bash
# A slider and the zoom as a person uses them, in each of the eight filter
# applications, each started on a generated 24-megapixel JPEG and driven
# from outside through its UI automation server (drive_in_use.py) on an X
# server of its own when there is no display: a slider of its right panel
# dragged with the mouse, then "100% zoom" and back to "Fit zoom". Each is
# timed from the release or the click to the last new preview picture
# (target: 100 ms). The slider is the first one a person finds in the
# application's default state, or after the least they do to get one:
#   quellapp    "Contrast Noise"
#   hdrlumo     the tone mapping's "Exposure"
#   colorlumo   "Saturation" of "Brilliance / Warmth", stacked from the
#               filter list first (the filter stack starts empty)
#   silverlumo  "Brightness" of the global adjustments
#   analoglumo  "Strength" of "Burn Edges", stacked by a click on its name
#               in the filter list first (the filter stack starts empty)
#   tamberapp   "Brightness" of the global adjustments, no control point
#   veradoreza  "Adaptive Sharpening"
#   sharpenout  "Adaptive Sharpening" of the output sharpening for the
#               display, the device it starts on
# The automation server sends a drag's moves at once, so the release comes a
# few milliseconds after the press, and a drag's figure holds nearly all of
# the 50 ms for which the correction controller postpones the first render
# of an edit; after a drag of a person's pace that wait is 0 to 50 ms.
# The applications log at debug level here, so the render tasks' own times
# (the dispatch queue's "Task finished execution" lines) of the last drag
# and of the last zoom follow, per task. Then the memory after use: the
# peak resident memory of the process (VmHWM) over its start and all the
# drags and zooms, and what it still holds at the end (VmRSS). With each
# application's figures comes the load average, since the machine may be
# shared; the medians of all come again in a table at the end, with the
# peak after use.
#
# When darktable is installed it is driven the same way after them
# (drive_darktable.py), for its figures beside theirs: started on a home of
# its own on the same photograph, filling the screen, its "exposure" module
# found by the module search and its slider dragged, then a middle click on
# the picture to 100 % and another back to fit, each timed from the release
# or the click to the last change of the picture on the screen; its pixel
# pipelines' own times ("-d perf") stand for the tasks. The driver finds
# darktable's controls through its accessibility tree, on a session bus of
# darktable's own (the packages for it are installed when missing).
#
#   benchmarks/inuse/slider-zoom.sh [--runs N] [--build DIR] [--apps a,b,...] [--peers darktable] [--screen WxH]
#
# The tools come from DIR (default build/bench, built when missing); --apps
# drives only the applications named, in that order (default: all eight);
# --peers "" leaves darktable out; --screen sizes the X server started when
# there is no display (default 1920x1080).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
runs=7
build=$root/build/bench
apps=quellapp,hdrlumo,colorlumo,silverlumo,analoglumo,tamberapp,veradoreza,sharpenout
peer_names=darktable
screen=1920x1080
source "$root/benchmarks/include/bench-common.sh"
bench_options "$@"
bench_use_display "$screen" "$0" --runs "$runs" --build "$build" --apps "$apps" --peers "$peer_names"

bench_app_programs "$apps"
samples=$build/tools/samplegen/vzsamples
bench_need "${programs[@]}" "$samples"
driver=$root/benchmarks/inuse/drive_in_use.py
peer_driver=$root/benchmarks/inuse/drive_darktable.py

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

# Reads the memory of the process given after its drags and zooms into
# peak and resident (MiB).
read_memory() {
    peak=$(($(awk '/^VmHWM:/ { print $2 }' "/proc/$1/status") / 1024))
    resident=$(($(awk '/^VmRSS:/ { print $2 }' "/proc/$1/status") / 1024))
}

# Prints the figures of the driver's output and the memory read for the
# program named and adds its row to the table.
report_figures() {
    local name=$1 slider load row action middle times
    slider=$(sed -n 's/^slider //p' "$work/out.txt")
    load=$(cut -d' ' -f1-3 /proc/loadavg)
    row="$name \"$slider\""
    for action in drag original fit; do
        mapfile -t times < <(awk -v a="$action" '$1 == a { print $2 }' "$work/out.txt")
        middle=$(printf '%s\n' "${times[@]}" | median)
        echo "$name $action (\"$slider\"), 24 MP: ${times[*]} ms; median $middle ms (load $load)"
        row+=" $middle"
    done
    echo "$name memory after $runs drags and $runs zooms to 100% and back, 24 MP: peak $peak MiB, resident $resident MiB at the end"
    table+=("$row, peak $peak MiB ($load)")
    sed -n 's/^tasks /  tasks of the last /p' "$work/out.txt"
}

table=()
for app in "${programs[@]}"; do
    name=$(basename "$app")
    rm -rf "$logs"
    "$app" --test --testPort=0 "$photo" >/dev/null 2>&1 &
    pid=$!
    until grep -qs "UI automation server listening on" "$logs"/*.log; do
        kill -0 "$pid" 2>/dev/null || { echo "$name ended at its start" >&2; exit 1; }
        sleep 0.05
    done
    url="http://127.0.0.1:$(bench_automation_port)/$VZ_AUTOMATION_TOKEN"
    # One application that cannot be driven leaves the others their figures.
    if ! python3 "$driver" "$url" "$name" "$runs" "$logs" >"$work/out.txt" 2>"$work/error.txt"; then
        echo "$name could not be driven: $(tail -1 "$work/error.txt")" >&2
        table+=("$name could not be driven")
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
        pid=""
        continue
    fi
    read_memory "$pid"
    python3 -c "import sys, xmlrpc.client; xmlrpc.client.ServerProxy(sys.argv[1]).quit()" "$url"
    wait "$pid" 2>/dev/null || true
    pid=""
    report_figures "$name"
done

if [[ ",$peer_names," == *,darktable,* ]]; then
    if command -v darktable >/dev/null; then
        "$root/benchmarks/install-missing.sh" dbus at-spi2-core python3-pyatspi gir1.2-atspi-2.0
        peer=$work/darktable
        mkdir -p "$peer/config" "$peer/cache"
        # Its window fills the screen it is given.
        read -r width height < <(python3 -c 'import ctypes, ctypes.util
x = ctypes.CDLL(ctypes.util.find_library("X11"))
x.XOpenDisplay.restype = ctypes.c_void_p
x.XDisplayWidth.argtypes = x.XDisplayHeight.argtypes = [ctypes.c_void_p, ctypes.c_int]
d = x.XOpenDisplay(None)
print(x.XDisplayWidth(d, 0), x.XDisplayHeight(d, 0))')
        # A session bus with the accessibility bus, on which darktable shows
        # its widgets to the driver.
        bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1)
        bus_pid=$(sed -n 2p <<<"$bus")
        export DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<<"$bus")
        /usr/libexec/at-spi-bus-launcher --launch-immediately &
        a11y_pid=$!
        darktable --configdir "$peer/config" --cachedir "$peer/cache" --library :memory: \
            --conf ui_last/window_x=0 --conf ui_last/window_y=0 --conf ui_last/window_w="$width" \
            --conf ui_last/window_h="$height" --conf ui_last/maximized=TRUE -d perf "$photo" >"$peer/output.txt" 2>&1 &
        pid=$!
        # The system's Python, which has the accessibility bindings.
        if /usr/bin/python3 "$peer_driver" "$runs" "$peer/output.txt" >"$work/out.txt" 2>"$work/error.txt"; then
            read_memory "$pid"
            report_figures darktable
        else
            echo "darktable could not be driven: $(tail -1 "$work/error.txt")" >&2
            table+=("darktable could not be driven")
        fi
        bench_end_process "$pid"
        pid=""
        bench_end_process "$a11y_pid"
        kill "$bus_pid" 2>/dev/null || true
        unset DBUS_SESSION_BUS_ADDRESS
    else
        echo "darktable is not installed: not compared"
    fi
fi
echo "medians in ms: application \"slider\" drag 100% fit, peak memory after use (load)"
printf '  %s\n' "${table[@]}"
