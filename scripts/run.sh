#!/usr/bin/env bash
# Builds the release build and runs the main programs that exist so far:
# vzpaths reports the folders and settings of this machine (and writes a log
# file), vzsamples writes the generated sample photographs and a bracketed
# series into the given folder (default build/samples), and vzprocess edits
# one of those photographs without a GUI: it applies a small corrections
# file, writes the result as JPEG, TIFF and non-destructive TIFF, and reopens
# the non-destructive TIFF, printing the corrections it restores and
# rendering its restored source image again. Last, hdrlumo pastes a
# corrections file onto the photograph and saves the result, unattended.
#   scripts/run.sh [output folder]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=${1:-$root/build/samples}
bin=$root/build/release/tools
"$root/scripts/build.sh" release
"$bin/vzpaths/vzpaths"
mkdir -p "$out"
"$bin/samplegen/vzsamples" --out "$out" --size 3000x2000 --format jpeg,tiff --depth 8,16
"$bin/samplegen/vzsamples" --out "$out" --bracket -2,0,2 --shift 3

photo=$out/sample-3000x2000-8bit.jpg
corrections=$out/corrections.json
cat > "$corrections" <<'JSON'
{"TamberParams": {"TamberContrast": 40, "TamberSaturation": 30, "TamberWarmth": 25}}
JSON
"$bin/vzprocess/vzprocess" --input "$photo" --corrections "$corrections" --output "$out/edited.jpg"
"$bin/vzprocess/vzprocess" --input "$photo" --corrections "$corrections" --output "$out/edited.tif"
"$bin/vzprocess/vzprocess" --input "$photo" --corrections "$corrections" --output "$out/edited-nondestructive.tif" \
    --nondestructive
echo "corrections restored from $out/edited-nondestructive.tif:"
"$bin/vzprocess/vzprocess" --input "$out/edited-nondestructive.tif" --print-corrections \
    --output "$out/edited-reopened.tif"

# The HDR application applies the corrections to the photograph, saves the
# result and exits, all by command line; without a display it runs under
# Xvfb (or offscreen when there is no Xvfb).
# The corrections file is the one the tests paste too.
hdrlumo=$root/build/release/src/qt/vel4/hdr/hdrlumo
cp "$root/scripts/hdr-corrections.json" "$out/hdr-corrections.json"
paste=("$hdrlumo" --paste --input "$photo" --params "$out/hdr-corrections.json" --output "$out/hdr-edited.jpg")
if [ -n "${DISPLAY:-}" ]; then
    "${paste[@]}"
elif command -v xvfb-run >/dev/null; then
    xvfb-run -a "${paste[@]}"
else
    QT_QPA_PLATFORM=offscreen "${paste[@]}"
fi
echo "hdrlumo wrote $out/hdr-edited.jpg"
