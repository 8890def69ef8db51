#!/usr/bin/env bash
# The seven hidden filters at their defaults, through the test host, on the
# real photographs of benchmarks/photographs.sh, each judged by what its
# name says (judge.py): PSNR and SSIM against the clean photograph, how much
# of the noise's power they take from its flat areas (skies, walls,
# backgrounds) and how much of its fine detail they keep (fur, leaves,
# grain). The noise: the generator's per-pixel sensor noise recording each
# photograph (its values taken as the scene a 0 EV frame records) at ISO
# 1600 and 6400 (about 6 and 12 levels on the mid-tones, luminance and
# colour), and Gaussian noise of sigma 12 per channel. Beside them the
# peers: G'MIC's `denoise 10,10` and the suite's own reduction at its
# recommended strength (quellapp's, quell_compare denoise). Hot Pixels also
# on each clean photograph with one pixel in 2000 lifted by 100 to 200
# levels (hot.py): how many it brings back and how many of the photograph's
# own small highlights it keeps, beside G'MIC's `remove_hotpixels`.
#   benchmarks/hiddenfilters/photographs.sh [WORK]   (default build/bench/hiddenfilters-photographs)
# Needs the bench build (scripts/build.sh bench); installs gmic and
# python3-opencv when missing. Not part of CI.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
bench=$root/build/bench
work=${1:-$bench/hiddenfilters-photographs}
host=$bench/platform/hostsdk/testhost/vztesthost
for tool in "$host" "$bench/tools/samplegen/vzsamples" "$bench/benchmarks/orvengine/quell_compare"; do
    [ -x "$tool" ] || { echo "missing $tool: run scripts/build.sh bench" >&2; exit 2; }
done
python=/usr/bin/python3
"$root/benchmarks/install-missing.sh" gmic python3-opencv
mkdir -p "$work"
work=$(cd "$work" && pwd)
filters=(Vel7StrongNoiseFilter Vel7SkyFilter Vel7ShadowsFilter Vel7SkinFilter Vel7BackgroundFilter Vel7HotPixelsFilter
         Vel7FineStructuresFilter)

# record PHOTO OUT OPTIONS...: the generator's frame of a photograph as an 8-bit TIFF.
record() {
    local photo=$1 out=$2
    shift 2
    rm -rf "$work/frame"
    "$bench/tools/samplegen/vzsamples" --out "$work/frame" --photograph "$photo" --format tiff --depth 8 \
        --tiff-compression none "$@" >/dev/null
    mv "$work/frame"/*.tif "$out"
}

run() { # FILTER IN OUT
    "$host" run --open "$2" --save "$3" --filter "$1..." "$bench/hostplugins/$1.8bf" >/dev/null
}

results=$work/results # PHOTO CASE METHOD PSNR SSIM FLAT DETAIL HOT HIGHLIGHTS
: >"$results"
while read -r name photo; do
    echo "filtering $name" >&2
    record "$photo" "$work/$name-clean.tif" --no-noise
    record "$photo" "$work/$name-iso1600.tif" --iso 1600
    record "$photo" "$work/$name-iso6400.tif" --iso 6400
    gmic -v - "$work/$name-clean.tif" -noise 12 -round 1 -cut 0,255 -o "$work/$name-gauss12.tif,uchar" >/dev/null 2>&1
    "$python" "$here/hot.py" "$work/$name-clean.tif" "$work/$name-hot.tif" "$work/$name-hot.points"
    for case in iso1600 iso6400 gauss12; do
        noisy=$work/$name-$case.tif
        judge() { echo "$name $case $1 $("$python" "$here/judge.py" "$work/$name-clean.tif" "$noisy" "$2")" >>"$results"; }
        judge noisy "$noisy"
        for filter in "${filters[@]}"; do
            run "$filter" "$noisy" "$work/out.tif"
            judge "$filter" "$work/out.tif"
        done
        gmic -v - "$noisy" -denoise 10,10 -round 1 -cut 0,255 -o "$work/out.tif,uchar" >/dev/null 2>&1
        judge "gmic-denoise-10,10" "$work/out.tif"
        "$python" -c "import sys, cv2; cv2.imwrite(sys.argv[2], cv2.imread(sys.argv[1]))" "$noisy" "$work/in.ppm"
        "$bench/benchmarks/orvengine/quell_compare" denoise "$work/in.ppm" "$work/out.ppm" 100 >/dev/null
        judge "quellapp" "$work/out.ppm"
    done
    hot=$work/$name-hot.tif
    hotJudge() {
        echo "$name hot $1 $("$python" "$here/judge.py" "$work/$name-clean.tif" "$hot" "$2" "$work/$name-hot.points")" >>"$results"
    }
    hotJudge noisy "$hot"
    run Vel7HotPixelsFilter "$hot" "$work/out.tif"
    hotJudge Vel7HotPixelsFilter "$work/out.tif"
    gmic -v - "$hot" -remove_hotpixels 3,10 -round 1 -cut 0,255 -o "$work/out.tif,uchar" >/dev/null 2>&1
    hotJudge "gmic-remove_hotpixels" "$work/out.tif"
done < <("$root/benchmarks/photographs.sh" "$work/photographs")

awk '
{ key = $2 SUBSEP $3; if (!(key in n)) { if (!($2 in seenCase)) { seenCase[$2] = 1; cases[++nc] = $2 }
                                       if (!($3 in seenMethod)) { seenMethod[$3] = 1; methods[++nm] = $3 } }
  n[key]++; p[key] += $4; s[key] += $5; f[key] += $6; d[key] += $7
  if ($8 != "-") { hot[key] += $8; high[key] += ($9 == "-" ? 0 : $9); hn[key]++ }
  printf "%-13s %-8s %-26s PSNR %6.2f SSIM %.4f flat %6.3f detail %6.3f%s\n", $1, $2, $3, $4, $5, $6, $7,
         $8 == "-" ? "" : sprintf(" hot back %.3f highlights kept %s", $8, $9) }
END {
    for (c = 1; c <= nc; ++c) {
        printf "\n== %s, means over the photographs ==\n", cases[c]
        printf "%-26s %7s %7s %7s %7s%s\n", "", "PSNR", "SSIM", "flat", "detail", cases[c] == "hot" ? "  hot back  highlights kept" : ""
        for (m = 1; m <= nm; ++m) {
            key = cases[c] SUBSEP methods[m]
            if (!(key in n)) continue
            printf "%-26s %7.2f %7.4f %7.3f %7.3f", methods[m], p[key] / n[key], s[key] / n[key], f[key] / n[key], d[key] / n[key]
            if (key in hn) printf "  %8.3f  %15.3f", hot[key] / hn[key], high[key] / hn[key]
            printf "\n"
        }
    }
}' "$results"
