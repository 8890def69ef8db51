#!/usr/bin/env bash
# Real photographs for the benchmarks that judge image quality: the eight
# photographs among the wallpapers of Debian's plasma-workspace-wallpapers
# (2560x1600 JPEG: a jetty's boards by the water, a jetty in fog, paper
# cups, a dusk lake, boats at a sunset shore, autumn leaves, moss, a forest
# path). Fetched with apt-get download and unpacked with dpkg -x into the
# folder given; never part of the repository.
#   benchmarks/photographs.sh FOLDER    prints "NAME PATH" for each photograph
set -euo pipefail
folder=${1:?usage: photographs.sh FOLDER}
names=(BytheWater ColdRipple ColorfulCups DarkestHour EveningGlow FallenLeaf OneStandsOut Path)
mkdir -p "$folder"
folder=$(cd "$folder" && pwd)
if [ ! -f "$folder/unpacked/usr/share/wallpapers/Path/contents/images/2560x1600.jpg" ]; then
    (cd "$folder" && apt-get download plasma-workspace-wallpapers >/dev/null 2>&1) || {
        echo "photographs.sh: apt-get download plasma-workspace-wallpapers failed (apt-get update first?)" >&2
        exit 1
    }
    dpkg -x "$(ls "$folder"/plasma-workspace-wallpapers_*.deb | head -1)" "$folder/unpacked"
fi
for name in "${names[@]}"; do
    path=$folder/unpacked/usr/share/wallpapers/$name/contents/images/2560x1600.jpg
    [ -f "$path" ] || { echo "photographs.sh: $path is missing" >&2; exit 1; }
    echo "$name $path"
done
