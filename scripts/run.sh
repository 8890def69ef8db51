#!/usr/bin/env bash
# Builds the release build and runs the suite's main job. With a display, or
# under xvfb-run when asked (--xvfb, or VZ_RUN_XVFB=1), it writes the
# generated sample photographs into the given folder (default build/samples)
# and opens hdrlumo on one of them in its main window, as a person starts it.
# Without a display it takes the headless road: vzpaths reports the folders
# and settings of this machine (and writes a log file), vzsamples writes the
# sample photographs and a bracketed series, and vzprocess edits one of
# those photographs without a GUI: it applies a small corrections file,
# writes the result as JPEG, TIFF and non-destructive TIFF, and reopens the
# non-destructive TIFF, printing the corrections it restores and rendering
# its restored source image again. Last, hdrlumo pastes a corrections file
# onto the photograph and saves the result, unattended.
# VZ_RUN_BUILD names a build folder whose programs run instead of building
# and running those of build/release (the tests run this script on theirs).
#   scripts/run.sh [--xvfb] [output folder]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
xvfb=${VZ_RUN_XVFB:-0}
if [ "${1:-}" = --xvfb ]; then
    xvfb=1
    shift
fi
out=${1:-$root/build/samples}
if [ -n "${VZ_RUN_BUILD:-}" ]; then
    build=$VZ_RUN_BUILD
else
    build=$root/build/release
    "$root/scripts/build.sh" release
fi
bin=$build/tools
hdrlumo=$build/src/qt/vel4/hdr/hdrlumo
mkdir -p "$out"
photo=$out/sample-3000x2000-8bit.jpg

# The window road: the photograph opens in the application's main window.
if [ "$xvfb" = 1 ] || [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    "$bin/samplegen/vzsamples" --out "$out" --size 3000x2000 --format jpeg --depth 8
    if [ "$xvfb" = 1 ]; then
        exec xvfb-run -a -s "-screen 0 1920x1080x24" "$hdrlumo" -platform xcb "$photo"
    fi
    exec "$hdrlumo" "$photo"
fi

"$bin/vzpaths/vzpaths"
"$bin/samplegen/vzsamples" --out "$out" --size 3000x2000 --format jpeg,tiff --depth 8,16
"$bin/samplegen/vzsamples" --out "$out" --bracket -2,0,2 --shift 3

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
# result and exits, all by command line, on the offscreen platform: it
# shows no window, so it needs no X server. The corrections file is the one
# the tests paste too.
cp "$root/scripts/hdr-corrections.json" "$out/hdr-corrections.json"
QT_QPA_PLATFORM=offscreen "$hdrlumo" --paste --input "$photo" --params "$out/hdr-corrections.json" \
    --output "$out/hdr-edited.jpg"
echo "hdrlumo wrote $out/hdr-edited.jpg"
