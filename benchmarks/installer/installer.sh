#!/usr/bin/env bash
# The installer helper's reports with 500 running processes (target: each
# under 0.5 s) and the parameters extractor on a 24-megapixel 16-bit
# non-destructive TIFF against tiffinfo reading the same file's directories
# (target: within twice tiffinfo's time, and a peak memory within kilobytes
# of the extractor's own start, a run on a missing file: the block is read
# without the pixels), and on a 24-megapixel JPEG carrying the block. Each
# time is the median of the runs, from the start of the process to its end;
# the processor time (user and system) is given beside it, since the
# extractor's time also holds the move of its output over the old one.
#
#   benchmarks/installer/installer.sh [--runs N] [--build DIR]
#
# The programs come from DIR (default build/bench, built when missing).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
runs=5
build=$root/build/bench
source "$root/benchmarks/include/bench-common.sh"
bench_options "$@"

setuptool=$build/src/installer/utils/setuptool
paramsextractor=$build/src/paramsextractor/paramsextractor
vzsamples=$build/tools/samplegen/vzsamples
vzprocess=$build/tools/vzprocess/vzprocess
bench_need "$setuptool" "$paramsextractor" "$vzsamples" "$vzprocess"
need=()
command -v tiffinfo >/dev/null || need+=(libtiff-tools)
[ -x /usr/bin/time ] || need+=(time)
bench_apt "${need[@]}"

work=$(mktemp -d)
children=()
cleanup() {
    [ ${#children[@]} -eq 0 ] || kill "${children[@]}" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
bench_home "$work"

# The median wall time, in milliseconds to a tenth, of runs of a command.
median_ms() {
    local times=() start end
    for _ in $(seq "$runs"); do
        start=$(date +%s%N)
        "$@" >/dev/null 2>&1
        end=$(date +%s%N)
        times+=("$(awk -v n=$((end - start)) 'BEGIN { printf "%.1f", n / 1e6 }')")
    done
    printf '%s\n' "${times[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p"
}

# 500 processes, one in ten of a name the background report lists.
cp /bin/sleep "$work/HDR Lumo Pro 2"
cp /bin/sleep "$work/idle"
for i in $(seq 500); do
    if [ $((i % 10)) -eq 0 ]; then "$work/HDR Lumo Pro 2" 600 & else "$work/idle" 600 & fi
    children+=($!)
done
echo "information report, 500 more processes: $(median_ms "$setuptool") ms (target 500)"
echo "background report, 500 more processes: $(median_ms "$setuptool" --background) ms (target 500)"
kill "${children[@]}" 2>/dev/null || true
children=()

"$vzsamples" --out "$work" --size 6000x4000 --format tiff --depth 16 >/dev/null
printf '{"TamberParams":{"TamberContrast":40}}' >"$work/corrections.json"
"$vzprocess" --input "$work/sample-6000x4000-16bit.tif" --corrections "$work/corrections.json" \
    --output "$work/result.tif" --nondestructive >/dev/null 2>&1
# The peak resident memory of one run, in kilobytes (time's own is small:
# a child starts with its parent's).
peak_kb() {
    /usr/bin/time -f "%M" -o "$work/peak.txt" "$@" >/dev/null 2>&1 || true
    tail -n 1 "$work/peak.txt"
}
# The median wall and processor times of runs of a command, in milliseconds
# to a tenth, and the peak resident memory of one more run.
run_stats() {
    python3 - "$runs" "$@" <<'PYTHON'
import os, statistics, subprocess, sys, time
runs, command = int(sys.argv[1]), sys.argv[2:]
walls, cpus = [], []
for _ in range(runs):
    start = time.perf_counter()
    child = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, _, usage = os.wait4(child.pid, 0)
    walls.append((time.perf_counter() - start) * 1000)
    cpus.append((usage.ru_utime + usage.ru_stime) * 1000)
print(f"{statistics.median(walls):.1f} {statistics.median(cpus):.1f}", end=" ")
PYTHON
    peak_kb "$@"
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", a / (b > 0 ? b : 1) }'; }

read -r extract_ms extract_cpu extract_kb < <(run_stats "$paramsextractor" "$work/result.tif" "$work/params")
read -r base_ms base_cpu base_kb < <(run_stats "$paramsextractor" "$work/missing.tif" "$work/params")
read -r tiffinfo_ms tiffinfo_cpu tiffinfo_kb < <(run_stats tiffinfo "$work/result.tif")
echo "paramsextractor, 24 MP 16-bit non-destructive TIFF ($(($(stat -c %s "$work/result.tif") / 1048576)) MiB):" \
     "$extract_ms ms (processor $extract_cpu ms), peak $extract_kb KiB, $((extract_kb - base_kb)) KiB above its start" \
     "on a missing file ($base_ms ms, $base_kb KiB); tiffinfo $tiffinfo_ms ms (processor $tiffinfo_cpu ms)," \
     "peak $tiffinfo_kb KiB; time ratio $(ratio "$extract_ms" "$tiffinfo_ms") (target 2)," \
     "processor ratio $(ratio "$extract_cpu" "$tiffinfo_cpu")"

# The same block in the XMP segment of a 24 MP JPEG, put in after its start.
"$vzprocess" --input "$work/sample-6000x4000-16bit.tif" --output "$work/photo.jpg" >/dev/null 2>&1
python3 - "$work/photo.jpg" "$work/params" <<'PYTHON'
import html, sys
path, block = sys.argv[1], open(sys.argv[2], encoding="utf-8").read()
packet = ('<x:xmpmeta xmlns:x="adobe:ns:meta/"><rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">'
          '<rdf:Description rdf:about="" xmlns:orvmeta="http://ns.orv.invalid/metadata/1.0/" '
          f'orvmeta:NonDestructiveData="{html.escape(block)}"/></rdf:RDF></x:xmpmeta>').encode()
payload = b"http://ns.adobe.com/xap/1.0/\0" + packet
jpeg = open(path, "rb").read()
open(path, "wb").write(jpeg[:2] + b"\xff\xe1" + (len(payload) + 2).to_bytes(2, "big") + payload + jpeg[2:])
PYTHON
read -r jpeg_ms jpeg_cpu jpeg_kb < <(run_stats "$paramsextractor" "$work/photo.jpg" "$work/jpeg-params")
cmp -s "$work/params" "$work/jpeg-params" || { echo "the JPEG's block was not extracted whole" >&2; exit 1; }
echo "paramsextractor, 24 MP JPEG ($(($(stat -c %s "$work/photo.jpg") / 1024)) KiB): $jpeg_ms ms" \
     "(processor $jpeg_cpu ms), peak $jpeg_kb KiB, $((jpeg_kb - base_kb)) KiB above its start"
