#!/usr/bin/env bash
# Sets up, builds with warnings as errors under AddressSanitizer and UndefinedBehaviorSanitizer,
# and runs every test: unit, screen and end-to-end (CTest); then the batch's tests under
# ThreadSanitizer and a short run of the key fuzzer.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/setup.sh"
jobs="$(nproc)"

cmake -S "$root" -B "$root/build-test" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQM_WERROR=ON -DQM_SANITIZE=ON -DQM_TESTS=ON -DQM_BENCH=ON
cmake --build "$root/build-test" -j "$jobs"
ctest --test-dir "$root/build-test" --output-on-failure --no-tests=error -j "$jobs"

bash "$root/scripts/tsan-batch.sh"
bash "$root/scripts/fuzz-keys.sh" -runs=200000
echo "All tests passed."
