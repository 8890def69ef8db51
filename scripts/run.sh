#!/usr/bin/env bash
# Builds the release build and runs the main programs that exist so far:
# vzpaths reports the folders and settings of this machine (and writes a log
# file), vzsamples writes the generated sample photographs and a bracketed
# series into the given folder (default build/samples).
#   scripts/run.sh [output folder]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=${1:-$root/build/samples}
"$root/scripts/build.sh" release
"$root/build/release/tools/vzpaths/vzpaths"
mkdir -p "$out"
"$root/build/release/tools/samplegen/vzsamples" --out "$out" --size 3000x2000 --format jpeg,tiff --depth 8,16
"$root/build/release/tools/samplegen/vzsamples" --out "$out" --bracket -2,0,2 --shift 3
