#!/usr/bin/env bash
# Installs what is missing, builds the test configuration (with the address and undefined-behaviour
# sanitizers) and a plain debug build of the test programs, runs each test program of both builds
# whole in one process, shuffled, then every test of the test configuration with CTest.
set -euo pipefail
cd "$(dirname "$0")"
./tools/install-deps.sh
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZEP_SANITIZE=ON > /dev/null
cmake --build build/test
# Without the sanitizers memory is laid out and reused otherwise, and the programs run faster: a test
# that passes by such chance in one build fails in the other.
cmake -S . -B build/plain -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZEP_BENCH=OFF > /dev/null
cmake --build build/plain --target zep_tests zep_ui_tests
# CTest gives every test a process of its own. Here each program runs all its tests in one process,
# in an order shuffled by a fixed seed, so that a test that leaves shared state to the next one, or
# relies on what an earlier one left, fails. The tests that need a display run under offscreen too
# (their Xvfb entries in CTest add the X server's screenshots), so nothing is left out. The bound of
# half an hour only ends a run that hangs (killed a minute later if it ignores the signal).
logs=()
pids=()
for program in zep_tests zep_ui_tests; do
    for run in test:11 test:42 plain:11; do
        build=build/${run%:*}
        seed=${run#*:}
        log=$build/shuffled-$program-$seed.log
        (cd "$build" && timeout -k 60 1800 ../../tests/run-to-the-end.sh "tests/$program" --gtest_shuffle \
            --gtest_random_seed="$seed") > "$log" 2>&1 &
        logs+=("$log")
        pids+=($!)
    done
done
failed=0
for i in "${!pids[@]}"; do
    if wait "${pids[$i]}"; then
        echo "${logs[$i]}: $(grep -E '^\[  PASSED  \]' "${logs[$i]}" | tail -n 1)"
    else
        failed=1
        echo "${logs[$i]}: FAILED"
        grep -E '^\[  FAILED  \]|Failure$|ended before its last test' "${logs[$i]}" || tail -n 40 "${logs[$i]}"
    fi
done
[ "$failed" -eq 0 ] || exit 1

# CTest last, so that its summary closes the run.
ctest --test-dir build/test --output-on-failure -j "$(nproc)"
