#!/usr/bin/env bash
# The installer helper's reports with 500 running processes (target: each
# under 0.5 s) and the parameters extractor on a 24-megapixel 16-bit
# non-destructive TIFF against tiffinfo reading the same file's directories
# (target: within twice tiffinfo's time, and a peak memory of a few
# megabytes, as tiffinfo's: the block is read without the pixels). Each time
# is the median of the runs, from the start of the process to its end.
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
need=()
command -v tiffinfo >/dev/null || need+=(libtiff-tools)
[ -x /usr/bin/time ] || need+=(time)
bench_apt "${need[@]}"

work=$(mktemp -d)
children=()
cleanup() {
    [ ${#children[@]} -eq 0 ] || kill "${children[@]}" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
bench_home "$work"

# The median wall time, in milliseconds to a tenth, of runs of a command.
median_ms() {
    local times=() start end
    for _ in $(seq "$runs"); do
        start=$(date +%s%N)
        "$@" >/dev/null 2>&1
        end=$(date +%s%N)
        times+=("$(awk -v n=$((end - start)) 'BEGIN { printf "%.1f", n / 1e6 }')")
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
# The peak resident memory of one run, in kilobytes.
peak_kb() {
    /usr/bin/time -f "%M" -o "$work/peak.txt" "$@" >/dev/null 2>&1
    cat "$work/peak.txt"
}
extract_ms=$(median_ms "$paramsextractor" "$work/result.tif" "$work/params")
tiffinfo_ms=$(median_ms tiffinfo "$work/result.tif")
extract_kb=$(peak_kb "$paramsextractor" "$work/result.tif" "$work/params")
tiffinfo_kb=$(peak_kb tiffinfo "$work/result.tif")
echo "paramsextractor, 24 MP 16-bit non-destructive TIFF ($(($(stat -c %s "$work/result.tif") / 1048576)) MiB):" \
     "$extract_ms ms, peak $extract_kb KiB; tiffinfo $tiffinfo_ms ms, peak $tiffinfo_kb KiB;" \
     "time ratio $(awk -v a="$extract_ms" -v b="$tiffinfo_ms" 'BEGIN { printf "%.1f", a / (b > 0 ? b : 1) }') (target 2)"
