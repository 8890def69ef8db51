#!/usr/bin/env bash
# Times the headless processing tool against its peers on generated 24 MP
# and 48 MP photographs: vzprocess without corrections against `vips copy`
# and `tiffcp` (TIFF) and `vips copy` (JPEG, with the tool's optimised
# Huffman tables and with vips' standard ones), its unsharp mask against
# `vips sharpen`, and a run with tone, color and structure on 8 cores
# against 1 core. The commands of one comparison alternate, each run is
# timed with /usr/bin/time, and the medians, their ratios and the peak
# memory are printed. Not part of CI: the machine must be otherwise idle
# (see `uptime`) for the figures to mean anything.
#
#   benchmarks/processing/compare.sh [--runs N] [--cores LIST] [--sizes 24,48] [--build DIR]
#
# --cores is the taskset CPU list for the runs (default 0-7); the one-core
# runs use its first CPU. The tools come from DIR (default build/release,
# built when missing); libvips-tools and libtiff-tools are installed when
# vips or tiffcp is missing.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
runs=5
cores=0-7
sizes=24,48
build=$root/build/release
while [ $# -gt 0 ]; do
    case "$1" in
        --runs) runs=$2; shift 2 ;;
        --cores) cores=$2; shift 2 ;;
        --sizes) sizes=$2; shift 2 ;;
        --build) build=$(cd "$2" && pwd); shift 2 ;;
        *) echo "unknown option $1" >&2; exit 2 ;;
    esac
done

need=()
command -v vips >/dev/null || need+=(libvips-tools)
command -v tiffcp >/dev/null || need+=(libtiff-tools)
[ -x /usr/bin/time ] || need+=(time)
if [ ${#need[@]} -gt 0 ]; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    $sudo apt-get update -qq
    $sudo apt-get install -y -qq "${need[@]}" >/dev/null
fi

vzprocess=$build/tools/vzprocess/vzprocess
vzsamples=$build/tools/samplegen/vzsamples
if [ ! -x "$vzprocess" ] || [ ! -x "$vzsamples" ]; then
    "$root/scripts/build.sh" release
    build=$root/build/release
    vzprocess=$build/tools/vzprocess/vzprocess
    vzsamples=$build/tools/samplegen/vzsamples
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The tool's settings and log files stay in the scratch folder.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share \
    XDG_STATE_HOME=$work/home/.local/state VZ_MACHINE_ROOT=$work/machine
mkdir -p "$HOME" "$VZ_MACHINE_ROOT"
first_core=${cores%%[-,]*}

cat >"$work/plain.json" <<'EOF'
{}
EOF
# Unsharp mask of sigma 1 and amount 100 %, as `vips sharpen --sigma 1`
# applies it (its m2 = 3 slope is about a gain of one for small details).
cat >"$work/sharpen.json" <<'EOF'
{"UnsharpMaskRadius": 1.0, "UnsharpMaskAmount": 100, "UnsharpMaskThreshold": 0}
EOF
cat >"$work/corrections.json" <<'EOF'
{"TamberParams": {"TamberBrightness": 15, "TamberContrast": 20, "TamberSaturation": 10,
                  "TamberWarmth": 10, "TamberStructure": 40}}
EOF

# Runs one command and appends "<seconds> <peak KiB>" to its result file.
# Every run writes a new file: the previous outputs are removed (and the
# disk synced) before the clock starts, so that no run pays for the file
# system freeing the last run's output when its own replaces it.
measure() {
    local out=$1; shift
    rm -f "$work"/o.tif "$work"/o.jpg "$work"/v.tif "$work"/v.jpg "$work"/t.tif
    sync
    # time's own clock counts in hundredths: the wall time is taken here, to
    # the microsecond (the same small overhead for every command).
    local start end
    start=$(date +%s.%N)
    /usr/bin/time -f "%M" -o "$work/time.txt" "$@" >/dev/null 2>"$work/stderr.txt" || {
        echo "failed: $*" >&2
        cat "$work/stderr.txt" >&2
        exit 1
    }
    end=$(date +%s.%N)
    echo "$(echo "$end - $start" | bc -l) $(cat "$work/time.txt")" >>"$out"
}

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# compare NAME LABEL1 CMD1... -- LABEL2 CMD2... [-- LABEL3 CMD3...]: the first
# command is measured against each of the others.
compare() {
    local name=$1; shift
    local labels=() commands=() current=""
    local label=$1; shift
    for word in "$@" --; do
        if [ "$word" = "--" ]; then
            labels+=("$label")
            commands+=("$current")
            current=""
            label=""
        elif [ -z "$label" ]; then
            label=$word
        else
            current+="$(printf '%q ' "$word")"
        fi
    done
    local i r
    for i in "${!labels[@]}"; do : >"$work/result.$i"; done
    for ((r = 0; r < runs; r++)); do
        for i in "${!labels[@]}"; do
            eval "measure \"$work/result.$i\" ${commands[$i]}"
        done
    done
    local base
    base=$(cut -d' ' -f1 "$work/result.0" | median)
    printf '%s\n' "$name"
    for i in "${!labels[@]}"; do
        local t m
        t=$(cut -d' ' -f1 "$work/result.$i" | median)
        m=$(cut -d' ' -f2 "$work/result.$i" | sort -n | tail -1)
        printf '  %-28s %8.3f s  %7.1f MB peak  %s\n' "${labels[$i]}" "$t" "$(echo "$m / 1024" | bc -l)" \
            "$([ "$i" -eq 0 ] && echo "" || awk -v a="$base" -v b="$t" 'BEGIN { printf "vzprocess / this = %.2f", a / b }')"
    done
}

echo "machine: $(nproc) CPUs, runs on $cores; load $(cut -d' ' -f1-3 /proc/loadavg); $runs runs each, medians"
IFS=, read -ra size_list <<<"$sizes"
for mp in "${size_list[@]}"; do
    case "$mp" in
        24) size=6000x4000 ;;
        48) size=8484x5656 ;;
        *) echo "unknown size $mp (24 or 48)" >&2; exit 2 ;;
    esac
    dir=$work/$mp
    "$vzsamples" --out "$dir" --size "$size" --format jpeg,tiff --depth 8 >/dev/null
    # Uncompressed, the TIFF default of all three programs.
    tif=$dir/plain.tif
    tiffcp -c none "$(ls "$dir"/*.tif | head -1)" "$tif"
    jpg=$(ls "$dir"/*.jpg | head -1)
    # The inputs on disk first: the tool flushes its output before replacing
    # the old file, and would otherwise wait for the inputs' writeback too.
    sync
    w=${size%x*} h=${size#*x}
    echo
    echo "== $mp MP ($size, decoded $(echo "$w * $h * 3 / 1048576" | bc) MB at 8 bits)"
    on=(taskset -c "$cores")
    compare "TIFF, no corrections" \
        vzprocess "${on[@]}" "$vzprocess" --input "$tif" --corrections "$work/plain.json" --output "$work/o.tif" -- \
        "vips copy" "${on[@]}" vips copy "$tif" "$work/v.tif" -- \
        tiffcp "${on[@]}" tiffcp "$tif" "$work/t.tif"
    # The tool writes optimised Huffman tables and, at quality 90, full
    # color resolution: `vips copy` with the same coding is the fair
    # comparison; its default (standard tables) is shown beside it.
    compare "JPEG, no corrections, quality 90" \
        vzprocess "${on[@]}" "$vzprocess" --input "$jpg" --corrections "$work/plain.json" --output "$work/o.jpg" -- \
        "vips copy, same coding" "${on[@]}" vips copy "$jpg" "$work/v.jpg[Q=90,optimize_coding,subsample_mode=off]" -- \
        "vips copy, standard tables" "${on[@]}" vips copy "$jpg" "$work/v.jpg[Q=90,subsample_mode=off]"
    compare "TIFF, unsharp mask sigma 1" \
        vzprocess "${on[@]}" "$vzprocess" --input "$tif" --corrections "$work/sharpen.json" --output "$work/o.tif" -- \
        "vips sharpen" "${on[@]}" vips sharpen "$tif" "$work/v.tif" --sigma 1
    compare "TIFF, tone, color and structure: $cores against one core" \
        "vzprocess on $cores" "${on[@]}" "$vzprocess" --input "$tif" --corrections "$work/corrections.json" --output "$work/o.tif" -- \
        "vzprocess on 1 core" taskset -c "$first_core" "$vzprocess" --input "$tif" --corrections "$work/corrections.json" --output "$work/o.tif"
done
