#!/usr/bin/env bash
# Builds the test binary as scripts/test.sh does (sanitizers on) and runs the random-operator
# soak: four seeds side by side, QM_SOAK_KEYS keys each (250000 by default, 10^6 in all).
# QM_SOAK_SEED=S runs that seed alone, and QM_SOAK_RUN=R with it just that run of it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/setup.sh"

cmake -S "$root" -B "$root/build-test" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQM_WERROR=ON -DQM_SANITIZE=ON -DQM_TESTS=ON -DQM_BENCH=ON
cmake --build "$root/build-test" -j "$(nproc)" --target quillmaster_tests

export QM_SOAK_KEYS="${QM_SOAK_KEYS:-250000}"
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
tests="$root/build-test/quillmaster_tests"
if [ -n "${QM_SOAK_SEED:-}" ]; then
  exec "$tests" --gtest_filter='Soak/RandomOperator.*/0'
fi

pids=()
for instance in 0 1 2 3; do
  "$tests" --gtest_filter="Soak/RandomOperator.*/$instance" --gtest_brief=1 &
  pids+=($!)
done
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
[ "$status" -eq 0 ] && echo "Soak passed: $((4 * QM_SOAK_KEYS)) keys or more."
exit "$status"
