#!/usr/bin/env bash
# Builds the program and its tests with ThreadSanitizer in build-tsan/ and runs the batch's tests
# on several threads: the in-process batch tests, and the real program's spreadsheets, stream and
# signal cases. Any data race fails the run.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/setup.sh"

cmake -S "$root" -B "$root/build-tsan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQM_WERROR=ON -DQM_TSAN=ON -DQM_TESTS=ON -DQM_BENCH=OFF
cmake --build "$root/build-tsan" -j "$(nproc)" --target quillmaster quillmaster_tests

export TSAN_OPTIONS="halt_on_error=1:exitcode=66:second_deadlock_stack=1"
# ThreadSanitizer's shadow memory needs the address layout it expects; a kernel with more random
# bits than this one allows for breaks it, so the runs go without address randomisation where
# setarch can do that.
run=()
if setarch "$(uname -m)" -R true 2>/dev/null; then run=(setarch "$(uname -m)" -R); fi
"${run[@]}" ctest --test-dir "$root/build-tsan" --output-on-failure --no-tests=error -j "$(nproc)" \
  -R '^(Batch\.|e2e\.batch\.(spreadsheets|stream|signals)$)'
echo "No data race in the batch."
