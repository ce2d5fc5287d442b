#!/usr/bin/env bash
# The long runs of the randomized native tests: 100000 generated registry
# states and event storms of 100000 steps (the test command runs a few
# thousand). Seeds come from the environment, or from the clock.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build/native -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build/native -j "$(nproc)" --target native_tests
seed=${TILEMOORY_SEED:-$(date +%s)}
echo "seed $seed"
TILEMOORY_SEED=$seed TILEMOORY_STATES=${TILEMOORY_STATES:-100000} \
TILEMOORY_SEEDS=${TILEMOORY_SEEDS:-3} TILEMOORY_STEPS=${TILEMOORY_STEPS:-100000} \
  build/native/tests/native/native_tests --gtest_filter='HostileRegistry.*:EventStorm.*'
