#!/usr/bin/env bash
# Our noise reduction against G'MIC's patch-based `denoise` on the generated
# scene (textures, edges, skin, foliage, saturated chart patches): Gaussian
# noise of sigma 8 and 16 (8-bit, per channel) and the generator's sensor
# noise at ISO 1600 and 6400. Prints for each PSNR (dB) and SSIM against the
# clean scene, the chroma the saturated patches keep (least and mean) and
# the time: ours is the render alone, the peer's the whole command.
#   benchmarks/quell_compare.sh [WIDTHxHEIGHT]      (default 1600x1200)
# Not part of CI. Installs Debian's gmic when it is missing.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
size=${1:-1600x1200}
[[ $size =~ ^[0-9]+x[0-9]+$ ]] || { echo "size must be WIDTHxHEIGHT" >&2; exit 2; }

tool=$root/build/bench/benchmarks/orvengine/quell_compare
if [ ! -x "$tool" ]; then
    "$root/scripts/build.sh" bench >/dev/null
fi
if ! command -v gmic >/dev/null; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    export DEBIAN_FRONTEND=noninteractive
    $sudo apt-get update -qq
    $sudo apt-get install -y -qq --no-install-recommends gmic >/dev/null
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$tool" prepare "$work" "$size"

# The peer at its own patch and search sizes with a few photometric
# widths, and once with a larger patch and search window.
peer_settings=("10,4" "10,8" "10,12" "10,8,7,10")

now() { date +%s.%N; }
row() { printf '%-8s %-6s %-11s %7s %7s %8s %8s %8s\n' "$@"; }

row case method setting PSNR SSIM "C* min" "C* mean" seconds
for case in gauss8 gauss16 iso1600 iso6400; do
    noisy=$work/$case.ppm
    read -r p s cmin cmean < <("$tool" measure "$work/clean.ppm" "$noisy")
    row "$case" noisy - "$p" "$s" "$cmin" "$cmean" -
    for strength in 50 100 200; do
        seconds=$("$tool" denoise "$noisy" "$work/ours.ppm" "$strength")
        read -r p s cmin cmean < <("$tool" measure "$work/clean.ppm" "$work/ours.ppm")
        row "$case" ours "$strength" "$p" "$s" "$cmin" "$cmean" "$seconds"
    done
    for setting in "${peer_settings[@]}"; do
        start=$(now)
        gmic -v - "$noisy" -denoise "$setting" -round 1 -cut 0,255 -o "$work/peer.ppm" >/dev/null 2>&1
        seconds=$(awk -v a="$start" -v b="$(now)" 'BEGIN { printf "%.3f", b - a }')
        read -r p s cmin cmean < <("$tool" measure "$work/clean.ppm" "$work/peer.ppm")
        row "$case" gmic "$setting" "$p" "$s" "$cmin" "$cmean" "$seconds"
    done
done
