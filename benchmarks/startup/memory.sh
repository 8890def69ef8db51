#!/usr/bin/env bash
# Peak memory per megapixel of the eight applications and of vzprocess, on
# generated JPEG photographs of 6, 24 and 100 megapixels (3000 x 2000,
# 6000 x 4000, 12000 x 8400). Each application is started on a fresh home
# on its own X server and its peak resident memory (VmHWM) read once its
# log says "Main window finished", or once it refused the photograph (its
# log names the memory it lacks); vzprocess copies the photograph to a JPEG
# with the application's default corrections. Each line gives the peak in
# MiB, per megapixel, and the growth per megapixel from the smaller
# photograph before it (the part that scales with the photograph).
#
#   benchmarks/startup/memory.sh [--build DIR] [--apps a,b,...]
#
# The tools come from DIR (default build/bench, built when missing).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
runs=1
build=$root/build/bench
apps=hdrlumo,colorlumo,veradoreza,silverlumo,analoglumo,tamberapp,quellapp,sharpenout
source "$root/benchmarks/include/bench-common.sh"
bench_options "$@"
bench_use_display 1920x1080 "$0" --build "$build" --apps "$apps"

bench_app_programs "$apps"
samples=$build/tools/samplegen/vzsamples
vzprocess=$build/tools/vzprocess/vzprocess
bench_need "${programs[@]}" "$samples" "$vzprocess"
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (package time)" >&2; exit 1; }

work=$(mktemp -d /tmp/vz-memory.XXXXXX)
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT

sizes=(3000x2000 6000x4000 12000x8400)
for size in "${sizes[@]}"; do
    "$samples" --out "$work" --size "$size" --format jpeg --depth 8 >/dev/null
done

# Peak MiB of the application ($1) on the photograph ($2), or "refused <MiB>"
# when it refused the photograph for want of memory.
peak_of() {
    rm -rf "$work/home" "$work/machine"
    bench_home "$work"
    "$1" "$2" >/dev/null 2>"$work/app.err" &
    pid=$!
    local start=$SECONDS outcome=""
    while [ -z "$outcome" ]; do
        kill -0 "$pid" 2>/dev/null || { echo "$(basename "$1") ended on $2:" >&2; tail -5 "$work/app.err" >&2; exit 1; }
        grep -qs "Main window finished" "$logs"/*.log && outcome=finished
        grep -qs "is too large for the memory" "$logs"/*.log && outcome=refused
        [ $((SECONDS - start)) -lt 120 ] || { echo "$(basename "$1") was not finished in 120 s" >&2; exit 1; }
        sleep 0.05
    done
    local peak=$(($(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status") / 1024))
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    pid=""
    if [ "$outcome" = refused ]; then echo "refused $peak"; else echo "$peak"; fi
}

# Prints a line for the program ($1, named $2) from the peaks given by the
# command after them, one photograph after another.
report() {
    local label=$1 line="" previous="" previous_mp="" size
    shift
    for size in "${sizes[@]}"; do
        local mp peak
        mp=$(awk -v s="$size" 'BEGIN { split(s, d, "x"); printf "%.1f", d[1] * d[2] / 1e6 }')
        peak=$("$@" "$work/sample-$size-8bit.jpg")
        if [ "${peak%% *}" = refused ]; then
            line+="; ${mp} MP refused (peak ${peak#refused } MiB)"
            continue
        fi
        if [ "$peak" = failed ]; then
            line+="; ${mp} MP failed"
            continue
        fi
        line+=$(awk -v m="$mp" -v p="$peak" -v q="$previous" -v qm="$previous_mp" \
            'BEGIN { printf "; %s MP %d MiB (%.1f MiB/MP", m, p, p / m;
                     if (q != "") printf ", +%.1f MiB/MP", (p - q) / (m - qm); printf ")" }')
        previous=$peak previous_mp=$mp
    done
    echo "$label:${line#;}"
}

vzprocess_peak() {
    if /usr/bin/time -f "%M" -o "$work/time.txt" "$vzprocess" --app "$app" --input "$1" --output "$work/out.jpg" \
        >/dev/null 2>&1; then
        echo $(($(tail -1 "$work/time.txt") / 1024))
    else
        echo "failed"
    fi
}

for program in "${programs[@]}"; do
    app=$(basename "$program")
    report "$app" peak_of "$program"
    # vzprocess edits single photographs: the HDR application merges brackets.
    [ "$app" = hdrlumo ] || report "vzprocess --app $app" vzprocess_peak
done
