#!/usr/bin/env bash
# Installs what is missing, builds the test configuration (with the address and undefined-behaviour
# sanitizers) and runs every test with CTest.
set -euo pipefail
cd "$(dirname "$0")"
./tools/install-deps.sh
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZEP_SANITIZE=ON > /dev/null
cmake --build build/test
ctest --test-dir build/test --output-on-failure -j "$(nproc)"
