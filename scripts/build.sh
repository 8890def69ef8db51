#!/usr/bin/env bash
# Configures and builds the project.
#   scripts/build.sh [release|test|bench]   (default: release)
# release: optimised build in build/release, the benchmarks' programs with it
# test:    debug build with AddressSanitizer and UBSan in build/test, with
#          the tests and without the benchmarks' programs (the release build
#          compiles those with the code they measure)
# bench:   the release build; build/bench names it, for the benchmarks'
#          scripts
# VZ_JOBS sets the number of parallel jobs (default: the number of CPUs).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
kind=${1:-release}
case "$kind" in
    release|bench) dir=build/release; args=(-DCMAKE_BUILD_TYPE=Release -DVZ_BUILD_TESTS=OFF -DVZ_BUILD_BENCHMARKS=ON) ;;
    # Line tables are all that the sanitizers' reports need, at a fraction of
    # the full debug information's compile and link time.
    test)    dir=build/test;    args=(-DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_C_FLAGS_DEBUG=-g1
                                      -DVZ_SANITIZE=ON -DVZ_BUILD_TESTS=ON -DVZ_BUILD_BENCHMARKS=OFF) ;;
    *) echo "unknown build kind: $kind" >&2; exit 2 ;;
esac
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/$dir" -G Ninja "${args[@]}" >/dev/null
cmake --build "$root/$dir" -j "${VZ_JOBS:-$(nproc)}"
# The benchmarks' scripts take their programs from build/bench: a link to the
# release build, in place of the bench build folder of earlier versions.
if [ "$kind" = bench ] && [ ! -L "$root/build/bench" ]; then
    if [ -f "$root/build/bench/CMakeCache.txt" ]; then
        rm -rf "$root/build/bench"
    fi
    [ -e "$root/build/bench" ] || ln -s release "$root/build/bench"
fi
