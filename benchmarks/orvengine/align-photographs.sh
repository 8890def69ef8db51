#!/usr/bin/env bash
# Whether the merge warns of frames that could not be aligned reliably
# ("LowAlignmentConfidence") where, and only where, the alignment is in
# doubt, on bracketed series of the real photographs of
# benchmarks/photographs.sh: the generator records each photograph (its
# values taken as the scene a 0 EV frame records) as three frames 2 and 3 EV
# apart, 2400x1500 of its middle, as 8-bit JPEG and as 16-bit TIFF files,
# aligned, shifted (up to 24 pixels) and hand-held (shifted, the last frame
# also turned by 0.6 degrees and scaled by 1.004), and once with the last
# frame taken from another photograph's series, which no alignment can lay
# onto the reference. For every frame but the reference: where the merge
# lays it against where it really lies (the largest distance over the frame,
# pixels), its confidence and whether it warns; the peer, Debian's
# align_image_stack (hugin-tools; a narrow field of view, -f 10, so that its
# camera turns stand for the frames' shifts, and its fields of view
# optimised, -m, for the scale), on the same frames. A frame is aligned when
# it lies within a pixel of where it is, and should warn exactly when it is
# not.
#   benchmarks/orvengine/align-photographs.sh [WORK]   (default build/bench/align-photographs)
# Needs the bench build (scripts/build.sh bench); installs hugin-tools and
# python3 when missing. Not part of CI.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
bench=$root/build/bench
work=${1:-$bench/align-photographs}
for tool in "$bench/tools/samplegen/vzsamples" "$bench/benchmarks/orvengine/orvengine_align"; do
    [ -x "$tool" ] || { echo "missing $tool: run scripts/build.sh bench" >&2; exit 2; }
done
"$root/benchmarks/install-missing.sh" hugin-tools python3
mkdir -p "$work"
work=$(cd "$work" && pwd)
mapfile -t photos < <("$root/benchmarks/photographs.sh" "$work/photographs")
width=2400
height=1500

# series NAME PHOTO EV OPTIONS...: the frames of a series in DIR/NAME.
series() {
    local folder=$work/$1 photo=$2 ev=$3
    shift 3
    if [ ! -f "$folder/motion" ]; then
        rm -rf "$folder"
        "$bench/tools/samplegen/vzsamples" --out "$folder" --photograph "$photo" --size "${width}x$height" \
            --format jpeg,tiff --depth 8,16 --bracket "-$ev,0,$ev" --motion-file "$folder/motion" "$@" >/dev/null
    fi
}

frames() { # FOLDER EV FORMAT -> the three files, in EV order
    local depth=8 extension=jpg
    [ "$3" = tiff ] && depth=16 extension=tif
    echo "$1/bracket-1_-$2EV-${depth}bit.$extension $1/bracket-2_0EV-${depth}bit.$extension $1/bracket-3_+$2EV-${depth}bit.$extension"
}

results=$work/results # PHOTO EV MOTION FORMAT FRAME ERROR CONFIDENCE WARNED PEER_ERROR
: >"$results"
for k in "${!photos[@]}"; do
    read -r name photo <<<"${photos[$k]}"
    read -r _ other <<<"${photos[$(((k + 1) % ${#photos[@]}))]}"
    echo "aligning $name" >&2
    for ev in 2 3; do
        series "$name-$ev-aligned" "$photo" "$ev"
        series "$name-$ev-shifted" "$photo" "$ev" --shift 24
        series "$name-$ev-handheld" "$photo" "$ev" --shift 24 --rotation 0.6 --scale 1.004
        series "$name-$ev-other" "$other" "$ev"
        for motion in aligned shifted handheld other; do
            for format in jpeg tiff; do
                folder=$work/$name-$ev-$motion
                read -r -a files <<<"$(frames "$folder" "$ev" "$format")"
                poses=$folder/motion
                if [ "$motion" = other ]; then
                    # The reference and the darker frame of the photograph's
                    # own aligned series; the brighter one another scene's.
                    read -r -a own <<<"$(frames "$work/$name-$ev-aligned" "$ev" "$format")"
                    files=("${own[0]}" "${own[1]}" "${files[2]}")
                    poses=$work/$name-$ev-other.poses
                    sed '3s/ .*/ ? ? ? ?/' "$work/$name-$ev-aligned/motion" >"$poses"
                fi
                "$bench/benchmarks/orvengine/orvengine_align" "${files[@]}" >"$work/ours"
                rm -f "$work/peer.pto"
                align_image_stack -m -f 10 -p "$work/peer.pto" "${files[1]}" "${files[0]}" "${files[2]}" \
                    >"$work/peer.log" 2>&1 || true
                peer=()
                [ -s "$work/peer.pto" ] && peer=("$work/peer.pto")
                /usr/bin/python3 "$here/align_error.py" "$width" "$height" "$poses" "$work/ours" "${peer[@]}" |
                    awk -v p="$name" -v e="$ev" -v m="$motion" -v f="$format" '{ print p, e, m, f, $0 }' >>"$results"
            done
        done
    done
done

awk '
function mark(e, w) { return (e > 1.0) == w ? "" : (w ? "  SPURIOUS WARNING" : "  MISSING WARNING") }
BEGIN {
    printf "%-13s %3s %-9s %-5s %5s | %10s %6s %5s | %10s\n", "photograph", "EV", "series", "file", "frame",
           "ours (px)", "conf.", "warns", "peer (px)"
}
{
    error = $6 > 1e6 ? "other scene" : sprintf("%.3f", $6)
    printf "%-13s %3s %-9s %-5s %5s | %10s %6.3f %5s | %10s%s\n", $1, $2, $3, $4, $5, error, $7, $8 ? "yes" : "no", $9,
           mark($6, $8)
    key = $3
    n[key]++
    wrong[key] += ((($6 > 1.0) != $8) ? 1 : 0)
    if ($6 <= 1e6) {
        if ($6 > worst[key]) worst[key] = $6
        if ($9 != "-" && $9 > peerWorst[key]) peerWorst[key] = $9
        aligned[key] += $6 <= 1.0
        peerAligned[key] += ($9 != "-" && $9 <= 1.0)
    }
}
END {
    printf "\n%-9s %6s | %13s %10s %12s | %13s %10s\n", "series", "frames", "ours aligned", "worst (px)", "wrong warns",
           "peer aligned", "worst (px)"
    split("aligned shifted handheld other", order, " ")
    for (i = 1; i <= 4; ++i) {
        k = order[i]
        if (!(k in n)) continue
        printf "%-9s %6d | %13d %10.3f %12d | %13d %10.3f\n", k, n[k], aligned[k], worst[k], wrong[k], peerAligned[k], peerWorst[k]
    }
}' "$results"
