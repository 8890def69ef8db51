#!/usr/bin/env bash
# Installs what is missing, checks the include lines and the style of the
# changed lines, builds the sanitizer test build and the release build (what
# scripts/run.sh runs, with the benchmarks' programs) and runs every test,
# the run command on the release build among them. The tests' own properties
# give each of them its environment: HOME, the XDG folders, the machine root
# and the temporary folder in the sandbox of the ctest run
# (build/test/test-sandbox/<run>), made at its start and removed at its end,
# the offscreen platform and the sanitizers' options and suppressions; a
# plain ctest in build/test therefore runs them just as this script does,
# and runs at once in one build tree keep to their own sandboxes.
#   scripts/test.sh [ctest arguments...]     e.g. scripts/test.sh -L vuz
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/install-deps.sh"

# The guard rails read text only and come first: an include that runs up a
# layer or across applications fails the run (after the tests, so that both
# are seen), a changed line off the style is a warning.
includes=0
python3 "$root/scripts/check-includes.py" || includes=$?
"$root/scripts/check-style.sh"

"$root/scripts/build.sh" test
# The test build compiles most files in batches, which hide an include that
# a file lacks; the release build compiles them one by one.
"$root/scripts/build.sh" release

cd "$root/build/test"
# Most tests run the engine on every core and many an application on an X
# server of its own: three tests for every four cores keep the machine busy
# without overloading it several times over.
cores=$(nproc)
jobs=${VZ_JOBS:-$((cores > 2 ? cores * 3 / 4 : cores))}
ctest --output-on-failure -j "$jobs" "$@"
if [ "$includes" -ne 0 ]; then
    echo "The include check failed: see its findings at the start of this run (scripts/check-includes.py)." >&2
    exit "$includes"
fi
