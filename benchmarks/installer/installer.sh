#!/usr/bin/env bash
# The installer helper's reports with 500 running processes (target: each
# under 0.5 s) and the parameters extractor on a 24-megapixel 16-bit
# non-destructive TIFF (target: under 1 s). Each is the median of the runs,
# timed from the start of the process to its end.
#
#   benchmarks/installer/installer.sh [--runs N] [--build DIR]
#
# The programs come from DIR (default build/bench, built when missing).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
runs=5
build=$root/build/bench
source "$root/benchmarks/include/bench-common.sh"
bench_options "$@"

setuptool=$build/src/installer/utils/setuptool
paramsextractor=$build/src/paramsextractor/paramsextractor
vzsamples=$build/tools/samplegen/vzsamples
vzprocess=$build/tools/vzprocess/vzprocess
bench_need "$setuptool" "$paramsextractor" "$vzsamples" "$vzprocess"

work=$(mktemp -d)
children=()
cleanup() {
    [ ${#children[@]} -eq 0 ] || kill "${children[@]}" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
bench_home "$work"

# The median wall time, in milliseconds, of runs of a command.
median_ms() {
    local times=() start end
    for _ in $(seq "$runs"); do
        start=$(date +%s%N)
        "$@" >/dev/null 2>&1
        end=$(date +%s%N)
        times+=($(((end - start) / 1000000)))
    done
    printf '%s\n' "${times[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p"
}

# 500 processes, one in ten of a name the background report lists.
cp /bin/sleep "$work/HDR Lumo Pro 2"
cp /bin/sleep "$work/idle"
for i in $(seq 500); do
    if [ $((i % 10)) -eq 0 ]; then "$work/HDR Lumo Pro 2" 600 & else "$work/idle" 600 & fi
    children+=($!)
done
echo "information report, 500 more processes: $(median_ms "$setuptool") ms (target 500)"
echo "background report, 500 more processes: $(median_ms "$setuptool" --background) ms (target 500)"
kill "${children[@]}" 2>/dev/null || true
children=()

"$vzsamples" --out "$work" --size 6000x4000 --format tiff --depth 16 >/dev/null
printf '{"TamberParams":{"TamberContrast":40}}' >"$work/corrections.json"
"$vzprocess" --input "$work/sample-6000x4000-16bit.tif" --corrections "$work/corrections.json" \
    --output "$work/result.tif" --nondestructive >/dev/null 2>&1
echo "paramsextractor, 24 MP 16-bit non-destructive TIFF: $(median_ms "$paramsextractor" "$work/result.tif" "$work/params") ms (target 1000)"
