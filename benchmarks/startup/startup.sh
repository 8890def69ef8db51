#!/usr/bin/env bash
# Start-up of the eight applications, each on a generated photograph, to a
# finished window (targets: a window on the screen within 0.3 s; the whole
# window still within 1.0 s for 6 MP and 1.5 s for 24 MP). Each run starts
# one of them and reports, in milliseconds from the start of the process:
# the first change of the screen (its window on the screen), its first frame
# with the photograph (its log says "First preview frame shown"), its
# finished window (its log says "Main window finished": the preview drawn, no
# progress showing, no loader or image still loading), and the last change
# of the screen, read from the framebuffer of the benchmark's own X server
# about 40 times a second until it has been still for 2 s after the finished
# window; then the peak resident memory (VmHWM) of the process. A first
# start opens the in-app message window, a program of its own over the main
# window that shows its page after the main window: on a fresh home the main
# window's last change (outside the message window) and the message window's
# are given too.
# Two photographs: 3000 x 2000 (6 MP) and 6000 x 4000 (24 MP), as JPEG.
# Each is started on a fresh home (a first start: no database, caches or
# settings, the home removed before every run) and on a kept home (the home
# of a first run reused), with the medians of each. When darktable and
# RawTherapee are installed, each of them comes the same way on the same
# photographs (first and last change of the screen, peak memory), and every
# application's still screen and peak are given as ratios to theirs.
# Last comes the peak memory of each of the others with the 24-megapixel
# photograph open, as a ratio to hdrlumo's, and that of quellapp and
# sharpenout also as a ratio to vzprocess working on the same photograph
# without a window.
#
#   benchmarks/startup/startup.sh [--runs N] [--build DIR] [--apps a,b,...] [--peers a,b]
#
# The tools come from DIR (default build/bench, built when missing); --apps
# starts only the applications named (default: all eight), --peers only the
# peers named (default: darktable,rawtherapee; an empty list for none).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
runs=3
build=$root/build/bench
apps=hdrlumo,colorlumo,veradoreza,silverlumo,analoglumo,tamberapp,quellapp,sharpenout
peer_names=darktable,rawtherapee
source "$root/benchmarks/include/bench-common.sh"
bench_options "$@"

bench_app_programs "$apps"
samples=$build/tools/samplegen/vzsamples
vzprocess=$build/tools/vzprocess/vzprocess
bench_need "${programs[@]}" "$samples" "$vzprocess"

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

# A home as a first start finds it: nothing of an earlier run in it.
fresh_home() {
    rm -rf "$work/home" "$work/machine"
    bench_home "$work"
}

# Where the in-app message window of each application lies on the screen,
# "x,y,width,height", once a first start has shown it (always the same place:
# the benchmark's X server has no window manager).
declare -A message_rect

# The rectangle of the message window that the process ($1) started, if any.
message_window_of() {
    local child id
    child=$(pgrep -P "$1" -x inappview | head -1) || return 0
    for id in $(xdotool search --onlyvisible --pid "$child" 2>/dev/null); do
        xwininfo -id "$id" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
            /Width:/ { w = $2 } /Height:/ { h = $2 } END { if (w) printf "%d,%d,%d,%d\n", x, y, w, h }'
        return 0
    done
}

# Starts the application ($1) on the photograph ($2) and writes to $work/run
# "<first window> <first frame> <finished window> <still screen> <peak MiB>
# <main window still> <message window still>", milliseconds from the start
# of the process ("-" where no message window was seen). A peer ($3 = peer)
# writes no log: its first frame and finished window are its first change of
# the screen, and it is taken as finished once the screen has changed.
time_run() {
    rm -rf "$logs"
    rm -f "$work/go"
    local start first="" finished="" now go=$work/go
    [ "${3:-}" = peer ] && go=-
    start=$(date +%s%N)
    "$1" "$2" >/dev/null 2>"$work/app.err" &
    pid=$!
    local name rect=-
    name=$(basename "$1")
    [ "${3:-}" != peer ] && [ "$mode" = fresh ] && rect=${message_rect[$name]:--}
    python3 "$still" "$framebuffer" "$start" "$go" 2 60 "$rect" >"$work/still" &
    local watcher=$!
    if [ "${3:-}" = peer ]; then
        wait "$watcher"
    else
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
    fi
    read -r window last outside inside <"$work/still"
    if [ "$window" = timeout ]; then
        # A peer that keeps drawing counts as still at the bound.
        [ "${3:-}" = peer ] || { echo "$(basename "$1"): the screen was not still within 60 s" >&2; exit 1; }
        echo "$(basename "$1"): the screen was not still within 60 s, counted as 60000 ms" >&2
        window=60000 last=60000
    fi
    [ "${3:-}" = peer ] && first=$window finished=$last
    if [ "${3:-}" != peer ] && [ "$mode" = fresh ] && [ -z "${message_rect[$name]:-}" ]; then
        message_rect[$name]=$(message_window_of "$pid")
    fi
    [ "$rect" = - ] && outside=- inside=-
    local peak=$(($(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status") / 1024))
    bench_end_process "$pid"
    pid=""
    echo "$window $first $finished $last $peak ${outside:--} ${inside:--}" >"$work/run"
}

# The median of the numbers given.
median() {
    printf '%s\n' "$@" | sort -n | sed -n "$((($# + 1) / 2))p"
}

# Runs the program ($1) on the photograph ($2) $runs times on a fresh home,
# then $runs times on the home of a first run, and prints the medians of
# each as "<label>: fresh home ... ; kept home ...". $3 = peer for a peer,
# whose label ($4) is its name. Sets still_fresh, still_kept and peak_last.
time_homes() {
    local program=$1 photo=$2 kind=${3:-} label=$4 mode i
    local report=""
    for mode in fresh kept; do
        local windows=() frames=() finishes=() stills=() peaks=() mains=() messages=()
        fresh_home
        [ "$mode" = kept ] && time_run "$program" "$photo" "$kind"
        # A first start untimed, to learn where the message window comes.
        [ "$mode" = fresh ] && [ "$kind" != peer ] && [ -z "${message_rect[$(basename "$program")]+set}" ] &&
            { time_run "$program" "$photo" "$kind"; fresh_home; }
        for ((i = 0; i < runs; i++)); do
            [ "$mode" = fresh ] && fresh_home
            time_run "$program" "$photo" "$kind"
            read -r a f w s p o m <"$work/run"
            windows+=("$a") frames+=("$f") finishes+=("$w") stills+=("$s") peaks+=("$p")
            [ "$o" != - ] && mains+=("$o")
            [ "$m" != - ] && messages+=("$m")
        done
        local peak
        peak=$(printf '%s\n' "${peaks[@]}" | sort -n | tail -1)
        if [ "$kind" = peer ]; then
            report+="; $mode home: window $(median "${windows[@]}") ms, still screen $(median "${stills[@]}") ms"
        else
            report+="; $mode home: window $(median "${windows[@]}") ms, first frame $(median "${frames[@]}") ms,"
            report+=" finished window $(median "${finishes[@]}") ms, still screen $(median "${stills[@]}") ms"
        fi
        report+=" (stills ${stills[*]})"
        [ ${#mains[@]} -gt 0 ] && report+=", main window still $(median "${mains[@]}") ms (${mains[*]})"
        [ ${#messages[@]} -gt 0 ] && report+=", message window still $(median "${messages[@]}") ms"
        report+=", peak ${peak} MiB"
        printf -v "still_$mode" %s "$(median "${stills[@]}")"
        peak_last=$peak
    done
    echo "$label:${report#;}"
}

sizes=(3000x2000 6000x4000)
for size in "${sizes[@]}"; do
    "$samples" --out "$work" --size "$size" --format jpeg --depth 8 >/dev/null
done

# The peers first, so that each application's line can give its ratios.
declare -A peer_still peer_peak
peers=()
IFS=, read -r -a wanted <<<"$peer_names"
for peer in "${wanted[@]}"; do
    if command -v "$peer" >/dev/null; then peers+=("$peer"); else echo "$peer is not installed: not compared"; fi
done
for peer in "${peers[@]}"; do
    for size in "${sizes[@]}"; do
        time_homes "$(command -v "$peer")" "$work/sample-$size-8bit.jpg" peer "$peer $size"
        peer_still[$peer-$size]=$still_fresh
        peer_peak[$peer-$size]=$peak_last
    done
done

declare -A peak_of
for app in "${programs[@]}"; do
    name=$(basename "$app")
    for size in "${sizes[@]}"; do
        time_homes "$app" "$work/sample-$size-8bit.jpg" "" "$name $size"
        peak_of[$name-$size]=$peak_last
        for peer in "${peers[@]}"; do
            awk -v n="$name" -v p="$peer" -v s="$still_fresh" -v ps="${peer_still[$peer-$size]}" \
                -v m="$peak_last" -v pm="${peer_peak[$peer-$size]}" -v z="$size" \
                'BEGIN { printf "  %s %s / %s: still screen (fresh home) %.2f, peak memory (kept home) %.2f\n", n, z, p, s / ps, m / pm }'
        done
    done
done
[ -n "${peak_of[hdrlumo-6000x4000]:-}" ] || exit 0
for name in colorlumo veradoreza silverlumo analoglumo tamberapp quellapp sharpenout; do
    [ -n "${peak_of[$name-6000x4000]:-}" ] || continue
    awk -v n="$name" -v v="${peak_of[$name-6000x4000]}" -v h="${peak_of[hdrlumo-6000x4000]}" \
        'BEGIN { printf "peak memory with the 24 MP photograph open: %s / hdrlumo = %.2f\n", n, v / h }'
done
[ -n "${peak_of[quellapp-6000x4000]:-}" ] && {
processed=$( { /usr/bin/time -f "%M" "$vzprocess" --app quellapp --input "$work/sample-6000x4000-8bit.jpg" \
                   --output "$work/processed.jpg" >/dev/null; } 2>&1 | tail -1)
awk -v q="${peak_of[quellapp-6000x4000]}" -v p="$processed" \
    'BEGIN { printf "peak memory with the 24 MP photograph open: quellapp / vzprocess --app quellapp = %.2f\n", q / (p / 1024) }'
}

[ -n "${peak_of[sharpenout-6000x4000]:-}" ] || exit 0
# vzprocess's peak resident memory (MiB) sharpening the 24 MP photograph for output.
echo '{"OutputRazodivazActive": true, "OutputSharpeningStrength": 180}' >"$work/sharpen.json"
/usr/bin/time -f "%M" -o "$work/time.txt" "$vzprocess" --app sharpenout --input "$work/sample-6000x4000-8bit.jpg" \
    --corrections "$work/sharpen.json" --output "$work/sharpened.jpg" >/dev/null 2>&1
batch=$(($(cat "$work/time.txt") / 1024))
awk -v s="${peak_of[sharpenout-6000x4000]}" -v p="$batch" \
    'BEGIN { printf "peak memory with the 24 MP photograph open: sharpenout %d MiB / vzprocess --app sharpenout %d MiB = %.2f\n", s, p, s / p }'
