#!/usr/bin/env bash
# Our noise reduction at its recommended strength against G'MIC's
# patch-based `denoise` (Debian's gmic) and OpenCV's
# fastNlMeansDenoisingColored (Debian's python3-opencv), each at the best of
# several settings, on the generator's two scenes: the fine-texture scene
# (fur, hair, woven fabric, foliage, engraved lines, a flat patch) and the
# landscape (sky, chart, skin, flat patch, star, line textures, ramp,
# shadows). White noise: Gaussian noise of sigma 8, 16 and 25 (8-bit, per
# channel) on both, and the generator's per-pixel sensor noise at ISO 1600
# and 6400 on the landscape. Camera noise: the generator's Bayer sensor
# (shot and read noise per sensor sample, demosaicked, white-balanced) at
# ISO 400, 1600 and 6400 through the gradient-corrected demosaicking on both
# scenes and at ISO 1600 through the bilinear one on the landscape, measured
# against the same pipeline without noise.
#
# With --photographs, on the real photographs of benchmarks/photographs.sh
# instead (2560x1600, whole frames): Gaussian noise of sigma 16 and 25, and
# the generator's Bayer sensor recording each photograph (its values
# taken as the scene a 0 EV frame records) at ISO 1600 and 6400 through the
# gradient-corrected demosaicking, against the same pipeline without noise.
# There G'MIC takes its 3- and 5-pixel patches at widths of 0.3 and 0.4
# sigma, and OpenCV strengths of 0.85 to 1.6 sigma: where the best of both
# lay on these photographs over the generated scenes' whole grid, whose
# other settings (and G'MIC's 7-pixel patches) never won and take hours.
#
# For every case and region (and the whole scene) it prints PSNR (dB) and
# SSIM against the clean scene: of the noisy frame, of ours, and of each
# peer's best setting for that figure (the setting in brackets; the best
# PSNR and the best SSIM may come from different settings), then how far
# ours lies above the better peer. On the landscape also the share of C* the
# saturated chart patches keep (least, mean; the peers at their best whole
# PSNR). Times: ours is the render alone, a peer's the whole command at its
# best whole-scene PSNR. At the end, the whole scenes of every case in two
# tables, white noise and camera noise, and how far the automatic
# measurement lies from the noise each frame holds, per brightness.
#
#   benchmarks/quell_compare.sh [--photographs] [--work DIR] [WIDTHxHEIGHT [RAW]]
#                                              (default 1600x1200; photographs keep their size)
#
# RAW, when given, receives every measurement as a line "scene case method
# setting seconds region PSNR SSIM". --work keeps the cases and the peers'
# measurements in DIR: a later run with the same DIR measures ours again and
# takes the peers' figures from there.
#
# Not part of CI: installs gmic and python3-opencv when missing and takes
# a while (the generated scenes: the peers' 32 settings on 15 cases run for
# an hour or more; the photographs: 8 settings on 32 cases, some hours).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
photographs=false
keep=""
while [ $# -gt 0 ]; do
    case "$1" in
        --photographs) photographs=true; shift ;;
        --work) keep=${2:?--work needs a folder}; shift 2 ;;
        *) break ;;
    esac
done
size=${1:-1600x1200}
raw=${2:-}
[[ $size =~ ^[0-9]+x[0-9]+$ ]] || { echo "size must be WIDTHxHEIGHT" >&2; exit 2; }

tool=$root/build/bench/benchmarks/orvengine/quell_compare
if [ ! -x "$tool" ]; then
    "$root/scripts/build.sh" bench >/dev/null
fi
# Debian's own interpreter: python3-opencv serves it, not one on the PATH.
python=/usr/bin/python3
"$root/benchmarks/install-missing.sh" gmic python3-opencv

if [ -n "$keep" ]; then
    mkdir -p "$keep"
    work=$(cd "$keep" && pwd)
else
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
fi
if [ ! -f "$work/levels" ]; then
    if $photographs; then
        : >"$work/levels"
        while read -r name path; do
            "$python" -c "import sys, cv2; cv2.imwrite(sys.argv[2], cv2.imread(sys.argv[1]))" "$path" "$work/$name.ppm"
            "$tool" prepare-photograph "$work" "$name" "$work/$name.ppm" 16,25 1600,6400
        done < <("$root/benchmarks/photographs.sh" "$work/photographs")
    else
        "$tool" prepare "$work" "$size"
    fi
fi

cat >"$work/opencv.py" <<'EOF'
# opencv.py NOISY OUT_PREFIX H...: one result per strength, OUT_PREFIX-H.ppm,
# and a line "H seconds" each.
import sys, time, cv2
noisy = cv2.imread(sys.argv[1])
for h in sys.argv[3:]:
    start = time.perf_counter()
    out = cv2.fastNlMeansDenoisingColored(noisy, None, float(h), float(h), 7, 21)
    seconds = time.perf_counter() - start
    cv2.imwrite(sys.argv[2] + "-" + h + ".ppm", out)
    print(h, "%.3f" % seconds)
EOF

now() { date +%s.%N; }
results=$work/results # scene case method setting seconds region PSNR SSIM (chroma: region "chroma")
# The peers' measurements of an earlier run of this work folder stay; ours
# and the noisy frames' are measured afresh.
peers=$work/peers
touch "$peers"
: >"$results"
# A setting of the grid measured before: its lines join the results.
measured() { grep "^$1 $2 $3 $4 " "$peers" >>"$results"; }
if $photographs; then
    patches="3 5"
    widths="0.3 0.4"
    factors="0.85 1.0 1.3 1.6"
else
    patches="3 5 7"
    widths="0.1 0.2 0.3 0.4 0.55 0.7 1.0"
    factors="0.2 0.3 0.4 0.55 0.7 0.85 1.0 1.3 1.6 2.0 2.5"
fi

# measure SCENE CASE METHOD SETTING SECONDS IMAGE CLEAN [INTO]
measure() {
    "$tool" measure "$1" "$7" "$6" |
        awk -v s="$1" -v c="$2" -v m="$3" -v p="$4" -v t="$5" '{ print s, c, m, p, t, $1, $2, $3 }' >>"${8:-$results}"
}

# Each case with its reference and its noise in 8-bit levels, which scales
# the peers' settings (the Gaussian sigma; the sensor noise's on the
# mid-tones; the camera noise's root mean square over the frame).
while read -r scene case reference sigma; do
    noisy=$work/$scene-$case.ppm
    clean=$work/$scene-$reference.ppm
    echo "running $scene $case" >&2
    measure "$scene" "$case" noisy - - "$noisy" "$clean"
    seconds=$("$tool" denoise "$noisy" "$work/ours.ppm" 100)
    measure "$scene" "$case" ours 100 "$seconds" "$work/ours.ppm" "$clean"
    # G'MIC: patches of 3, 5 and 7 pixels in a 15-pixel lookup, each at
    # photometric widths of 0.1 to 1 sigma (the camera noise, strongest in
    # the shadows, is best met towards the wide end); on the photographs the
    # narrower choice above.
    for patch in $patches; do
        for width in $widths; do
            setting=$(awk -v w="$width" -v s="$sigma" -v p="$patch" 'BEGIN { printf "10,%.1f,%d,15", w * s, p }')
            measured "$scene" "$case" gmic "$setting" && continue
            start=$(now)
            gmic -v - "$noisy" -denoise "$setting" -round 1 -cut 0,255 -o "$work/gmic.ppm" >/dev/null 2>&1
            seconds=$(awk -v a="$start" -v b="$(now)" 'BEGIN { printf "%.3f", b - a }')
            measure "$scene" "$case" gmic "$setting" "$seconds" "$work/gmic.ppm" "$clean" "$peers"
            measured "$scene" "$case" gmic "$setting"
        done
    done
    # OpenCV: its recommended 7-pixel patches in a 21-pixel search, at
    # strengths of 0.2 to 2.5 sigma (on the photographs 0.85 to 1.6).
    strengths=$(awk -v s="$sigma" -v list="$factors" 'BEGIN { n = split(list, f, " ");
                                                             for (i = 1; i <= n; ++i) printf "%.1f ", f[i] * s }')
    todo=()
    for h in $strengths; do
        measured "$scene" "$case" opencv "$h" || todo+=("$h")
    done
    if [ ${#todo[@]} -gt 0 ]; then
        "$python" "$work/opencv.py" "$noisy" "$work/opencv" "${todo[@]}" >"$work/opencv.times"
        while read -r h seconds; do
            measure "$scene" "$case" opencv "$h" "$seconds" "$work/opencv-$h.ppm" "$clean" "$peers"
            measured "$scene" "$case" opencv "$h"
        done <"$work/opencv.times"
    fi
done <"$work/levels"

# The automatic measurement against the generated noise, per brightness.
while read -r scene case reference sigma; do
    "$tool" noise "$work/$scene-$reference.ppm" "$work/$scene-$case.ppm" |
        awk -v s="$scene" -v c="$case" '{ print s, c, $0 }'
done <"$work/levels" >"$work/noise"

[ -z "$raw" ] || cp "$results" "$raw"

awk '
function better(a, b) { return a > b ? a : b }
{
    key = $1 SUBSEP $2 SUBSEP $6
    if (!(($1 SUBSEP $2) in seen)) { seen[$1 SUBSEP $2] = 1; order[++cases] = $1 SUBSEP $2 }
    if (!(key in known)) { known[key] = 1; regions[$1 SUBSEP $2, ++count[$1 SUBSEP $2]] = $6 }
    if ($3 == "noisy" || $3 == "ours") { p[$3, key] = $7; s[$3, key] = $8; time[$3, $1 SUBSEP $2] = $5; next }
    if (!(($3, key) in bp) || $7 > bp[$3, key]) { bp[$3, key] = $7; bpSet[$3, key] = $4 }
    if (!(($3, key) in bs) || $8 > bs[$3, key]) { bs[$3, key] = $8; bsSet[$3, key] = $4 }
    # The chroma line: least and mean kept, at the setting of the best whole PSNR.
    if ($6 == "whole" && (!(($3, $1 SUBSEP $2) in wp) || $7 > wp[$3, $1 SUBSEP $2])) {
        wp[$3, $1 SUBSEP $2] = $7; wSet[$3, $1 SUBSEP $2] = $4; time[$3, $1 SUBSEP $2] = $5
    }
    all[$3, $4, key] = $7 " " $8
}
END {
    for (i = 1; i <= cases; ++i) {
        split(order[i], sc, SUBSEP)
        printf "\n== %s scene, %s ==\n", sc[1], sc[2]
        printf "%-9s %14s %14s %22s %22s %22s %22s %8s %8s\n", "region", "noisy", "ours 100",
               "gmic best PSNR", "gmic best SSIM", "opencv best PSNR", "opencv best SSIM", "dPSNR", "dSSIM"
        for (r = 1; r <= count[order[i]]; ++r) {
            region = regions[order[i], r]
            key = order[i] SUBSEP region
            if (region == "chroma") {
                printf "%-9s %6.3f %7.3f %6.3f %7.3f", region, p["noisy", key], s["noisy", key], p["ours", key], s["ours", key]
                for (m = 1; m <= 2; ++m) {
                    method = m == 1 ? "gmic" : "opencv"
                    split(all[method, wSet[method, order[i]], key], v, " ")
                    printf " %6.3f %7.3f %-8s %22s", v[1], v[2], "", ""
                }
                printf "   (C* kept: least, mean)\n"
                continue
            }
            printf "%-9s %6.2f %7.4f %6.2f %7.4f", region, p["noisy", key], s["noisy", key], p["ours", key], s["ours", key]
            printf " %6.2f %-15s %7.4f %-14s", bp["gmic", key], "(" bpSet["gmic", key] ")", bs["gmic", key], "(" bsSet["gmic", key] ")"
            printf " %6.2f %-15s %7.4f %-14s", bp["opencv", key], "(" bpSet["opencv", key] ")", bs["opencv", key], "(" bsSet["opencv", key] ")"
            printf " %+8.2f %+8.4f\n", p["ours", key] - better(bp["gmic", key], bp["opencv", key]),
                   s["ours", key] - better(bs["gmic", key], bs["opencv", key])
        }
        printf "seconds: ours %s, gmic %s (%s), opencv %s (%s)\n", time["ours", order[i]],
               time["gmic", order[i]], wSet["gmic", order[i]], time["opencv", order[i]], wSet["opencv", order[i]]
    }
    # The whole scenes side by side: white noise (Gaussian and the per-pixel
    # sensor noise), then the camera noise by demosaicking and ISO.
    for (t = 1; t <= 2; ++t) {
        printf "\n== whole scene, %s ==\n", t == 1 ? "white noise" : "camera noise"
        printf "%-10s %-13s %14s %14s %14s %14s %8s %8s\n", "scene", "case", "noisy", "ours 100", "gmic best",
               "opencv best", "dPSNR", "dSSIM"
        for (i = 1; i <= cases; ++i) {
            split(order[i], sc, SUBSEP)
            camera = sc[2] ~ /^(gradient|bilinear)/
            if ((t == 2) != camera)
                continue
            key = order[i] SUBSEP "whole"
            printf "%-10s %-13s %6.2f %7.4f %6.2f %7.4f %6.2f %7.4f %6.2f %7.4f %+8.2f %+8.4f\n", sc[1], sc[2],
                   p["noisy", key], s["noisy", key], p["ours", key], s["ours", key], bp["gmic", key], bs["gmic", key],
                   bp["opencv", key], bs["opencv", key], p["ours", key] - better(bp["gmic", key], bp["opencv", key]),
                   s["ours", key] - better(bs["gmic", key], bs["opencv", key])
        }
    }
}' "$results"

# Brightnesses that hold at least 5 % of a frame's pixels; "*" where the
# measurement reports an area of that brightness.
awk 'BEGIN { print "\n== measured noise over the generated, per brightness (%) ==" }
$4 >= 0.05 {
    printf "%-10s %-13s node %d %s Y %+6.1f  U %+6.1f  V %+6.1f\n", $1, $2, $3, $5 ? "*" : " ",
           100 * ($6 / $9 - 1), 100 * ($7 / $10 - 1), 100 * ($8 / $11 - 1)
}' "$work/noise"
