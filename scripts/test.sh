#!/usr/bin/env bash
# Installs what is missing, builds the sanitizer test build and runs every
# test in an isolated home: HOME, the XDG folders and the machine root point
# at a fresh temporary folder, so no test sees or changes the real ones.
#   scripts/test.sh [ctest arguments...]     e.g. scripts/test.sh -L vuz
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/build.sh" test

sandbox=$(mktemp -d /tmp/vz-tests.XXXXXX)
trap 'chmod -R u+rwx "$sandbox" 2>/dev/null; rm -rf "$sandbox"' EXIT
mkdir -p "$sandbox/home/.config" "$sandbox/home/.local/share" "$sandbox/home/.local/state" \
         "$sandbox/machine" "$sandbox/run" "$sandbox/tmp"
chmod 700 "$sandbox/run"
export HOME="$sandbox/home" XDG_CONFIG_HOME="$sandbox/home/.config" \
       XDG_DATA_HOME="$sandbox/home/.local/share" XDG_STATE_HOME="$sandbox/home/.local/state" \
       XDG_CACHE_HOME="$sandbox/home/.cache" XDG_RUNTIME_DIR="$sandbox/run" \
       VZ_MACHINE_ROOT="$sandbox/machine" TMPDIR="$sandbox/tmp" QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

cd "$root/build/test"
ctest --output-on-failure -j "${VZ_JOBS:-$(nproc)}" "$@"
