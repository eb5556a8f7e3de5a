#!/usr/bin/env bash
# Installs what is missing, builds the release configuration and starts ZEP.
set -euo pipefail
cd "$(dirname "$0")"
./tools/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DZEP_TESTS=OFF -DZEP_BENCH=OFF > /dev/null
cmake --build build/release
exec build/release/zep "$@"
