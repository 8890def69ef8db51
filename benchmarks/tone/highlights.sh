#!/usr/bin/env bash
# Highlights pushed past white, in every tone path of the suite: on the real
# photographs of benchmarks/photographs.sh, each path pushes the highlights
# to white and beyond (hdrlumo's exposure with and without its contrast,
# its tone compression off, tamberapp's brightness and highlights, colorlumo's
# High Key filter, levels and curves with the white point pulled in), through
# vzprocess (hdrlumo's tone-mapping keys as hdrlumo hands them to the engine,
# rendered under tamberapp); the peer, G'MIC, pushes each channel on its own
# as much, as an editor that clips channels does (exposure in linear light
# and clipping; levels on the encoded values). For the pixels brought to white or near
# it, highlights.py gives their hue shift and the share of them that came
# out more colorful: going towards white, a highlight keeps its hue and
# loses its color.
#   benchmarks/tone/highlights.sh [WORK]    (default build/bench/tone-highlights)
# Needs the bench build (scripts/build.sh bench); installs gmic and
# python3-opencv when they are missing. Not part of CI.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
work=${1:-$root/build/bench/tone-highlights}
vzprocess=$root/build/bench/tools/vzprocess/vzprocess
[ -x "$vzprocess" ] || { echo "missing $vzprocess: run scripts/build.sh bench" >&2; exit 2; }
python=/usr/bin/python3
"$root/benchmarks/install-missing.sh" gmic python3-opencv
mkdir -p "$work"
photos=$("$root/benchmarks/photographs.sh" "$work/photographs")

# hdrlumo's defaults beside the sliders each case moves, and a curve whose
# white point is pulled in to 0.7; no blanks, which part the cases' words.
hdr='"ToneCompression":50,"strength":0,"styleStrength":50,"depthRadioButtons":"Normal","dramaRadioButtons":"Natural"'
curve='{"lowNodeX":0,"lowNodeY":0,"highNodeX":0.7,"highNodeY":1,"gamma":0,"points":[]}'
# CASE APP CORRECTIONS PEER (the G'MIC commands of the peer's push)
cases=(
    "hdr+3.2EV,contrast-67% tamberapp {\"HDRLumoToneMappingParams\":{\"Exposure\":3.2,\"Contrast\":-67,$hdr}} -srgb2rgb -mul 9.19 -cut 0,255 -rgb2srgb"
    "hdr+2EV,contrast+30% tamberapp {\"HDRLumoToneMappingParams\":{\"Exposure\":2,\"Contrast\":30,$hdr}} -srgb2rgb -mul 4 -cut 0,255 -rgb2srgb"
    "hdr+1.5EV,no-compression tamberapp {\"HDRLumoToneMappingParams\":{\"Exposure\":1.5,\"ToneCompression\":0,\"strength\":0,\"styleStrength\":0}} -srgb2rgb -mul 2.83 -cut 0,255 -rgb2srgb"
    "tamber-brightness+highlights tamberapp {\"TamberParams\":{\"TamberBrightness\":100,\"LightingV3Highlights\":100,\"TamberContrast\":40}} -srgb2rgb -mul 2.5 -cut 0,255 -rgb2srgb"
    "colorlumo-high-key colorlumo {\"ColorLumoParams\":[{\"HighKey\":{\"brightening\":100,\"softness\":0}}]} -srgb2rgb -mul 1.74 -cut 0,255 -rgb2srgb"
    "curves-white-point-0.7 tamberapp {\"TamberLACPoints_RGB\":$curve} -mul 1.43 -cut 0,255"
)

results=$work/results
: >"$results"
for entry in "${cases[@]}"; do
    read -r name app corrections peer <<<"$entry"
    echo "$corrections" >"$work/$name.json"
    while read -r photo path; do
        "$vzprocess" --input "$path" --app "$app" --corrections "$work/$name.json" --output "$work/ours.tif" >/dev/null
        # shellcheck disable=SC2086
        gmic -v - "$path" $peer -round 1 -o "$work/peer.png" >/dev/null 2>&1
        echo "$name $photo $("$python" "$here/highlights.py" "$path" "$work/ours.tif") $("$python" "$here/highlights.py" "$path" "$work/peer.png")" >>"$results"
    done <<<"$photos"
done

awk '
BEGIN {
    printf "%-30s %-13s %7s %7s | %9s %7s | %9s %7s\n", "tone path", "photograph", "pushed", "colored",
           "ours hue", "gained", "peer hue", "gained"
}
{
    printf "%-30s %-13s %6.1f%% %6.1f%% | %8.1f° %6.1f%% | %8.1f° %6.1f%%\n", $1, $2, 100 * $3, 100 * $4, $5,
           100 * $6, $9, 100 * $10
    n[$1]++; oh[$1] += $5; og[$1] += $6; ph[$1] += $9; pg[$1] += $10
    if (!($1 in seen)) { seen[$1] = 1; order[++count] = $1 }
}
END {
    printf "\n%-30s %9s %7s | %9s %7s   (means over the photographs)\n", "tone path", "ours hue", "gained", "peer hue", "gained"
    for (i = 1; i <= count; ++i) {
        c = order[i]
        printf "%-30s %8.1f° %6.1f%% | %8.1f° %6.1f%%\n", c, oh[c] / n[c], 100 * og[c] / n[c], ph[c] / n[c], 100 * pg[c] / n[c]
    }
}' "$results"
