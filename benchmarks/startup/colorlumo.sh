#!/usr/bin/env bash
# Start-up of the colour-filter application to its finished window, and its
# memory with a 24-megapixel photograph open, timed as benchmarks/startup/
# startup.sh times every application (to the first frame, to the window's
# word that it is finished and to the last change of the screen). Two
# photographs: 3000 x 2000 and 6000 x 4000. All runs share one home, so the
# first run (which creates the database and the caches) is reported apart
# from the medians of the others. Last, the peak memory of colorlumo with the
# 24-megapixel photograph open as a ratio to that of `vzprocess --app
# colorlumo` rendering the same photograph with a stack of five colour
# filters. It always runs under an X server of its own, whose screen it reads.
#
#   benchmarks/startup/colorlumo.sh [--runs N] [--build DIR]
#
# The tools come from DIR (default build/bench, built when missing).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
runs=5
build=$root/build/bench
source "$root/benchmarks/include/bench-common.sh"
bench_options "$@"
bench_use_screen 1920x1080 "$0" --runs "$runs" --build "$build"

colorlumo=$build/src/qt/vel4/color/colorlumo
vzprocess=$build/tools/vzprocess/vzprocess
samples=$build/tools/samplegen/vzsamples
bench_need "$colorlumo" "$vzprocess" "$samples"
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (package time)" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/vz-colorlumo.XXXXXX")
trap 'rm -rf "$work"' EXIT
bench_home "$work"

for size in 3000x2000 6000x4000; do
    "$samples" --out "$work" --size "$size" --format jpeg --depth 8 >/dev/null
    bench_start_series "$colorlumo" "$work/sample-$size-8bit.jpg"
done

cat >"$work/stack.json" <<'EOF'
{"ColorLumoActive": true, "ColorLumoParams": [
 {"BrillianceWarmth": {"saturation": 20, "vibrance": 10, "warmth": 40, "baseFill": 1.0}},
 {"Sunlight": {"lightStrength": 55, "warmth": 70, "contrast": 10, "shadows": 10, "baseFill": 1.0}},
 {"Vignette": {"vigStrength": -45, "vigSize": 45, "baseFill": 1.0}},
 {"Glow": {"glow": 35, "glowRadius": 40, "saturation": 0, "warmth": 5, "baseFill": 1.0}},
 {"TonalContrast": {"highlightsContrast": 30, "midtonesContrast": 40, "shadowsContrast": 30, "baseFill": 1.0}}]}
EOF
/usr/bin/time -f "%M" -o "$work/process.txt" "$vzprocess" --app colorlumo --input "$work/sample-6000x4000-8bit.jpg" \
    --corrections "$work/stack.json" --output "$work/out.jpg" >/dev/null 2>&1
process=$(($(tail -1 "$work/process.txt") / 1024))
echo "vzprocess --app colorlumo 6000x4000 with five filters: peak memory ${process} MiB"
awk -v c="$peak" -v p="$process" \
    'BEGIN { printf "peak memory with the 24 MP photograph open: colorlumo / vzprocess = %.2f\n", c / p }'
