#!/usr/bin/env bash
# Configures and builds the project.
#   scripts/build.sh [release|test|bench]   (default: release)
# release: optimised build in build/release
# test:    debug build with AddressSanitizer and UBSan in build/test, the
#          benchmarks' programs built with it (never run there), so that
#          they compile with the code they measure
# bench:   optimised build with the benchmarks in build/bench
# VZ_JOBS sets the number of parallel jobs (default: the number of CPUs).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
kind=${1:-release}
case "$kind" in
    release) dir=build/release; args=(-DCMAKE_BUILD_TYPE=Release -DVZ_BUILD_TESTS=OFF) ;;
    # Line tables are all that the sanitizers' reports need, at a fraction of
    # the full debug information's compile and link time.
    test)    dir=build/test;    args=(-DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_C_FLAGS_DEBUG=-g1
                                      -DVZ_SANITIZE=ON -DVZ_BUILD_TESTS=ON -DVZ_BUILD_BENCHMARKS=ON) ;;
    bench)   dir=build/bench;   args=(-DCMAKE_BUILD_TYPE=Release -DVZ_BUILD_TESTS=OFF -DVZ_BUILD_BENCHMARKS=ON) ;;
    *) echo "unknown build kind: $kind" >&2; exit 2 ;;
esac
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/$dir" -G Ninja "${args[@]}" >/dev/null
cmake --build "$root/$dir" -j "${VZ_JOBS:-$(nproc)}"
