#!/usr/bin/env bash
# Builds the release build and runs the main program: for now the folder and
# settings report of this machine, which also writes a log file.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/build.sh" release
exec "$root/build/release/tools/vzpaths/vzpaths" "$@"
