#!/usr/bin/env bash
# Builds a Release tree in build-bench/ and prints the figures for the record: the real program on
# a pseudo-terminal (first frame, idle CPU, bytes per key and per screen, resident memory), then
# every benchmark. Usage: measure.sh [IDLE-SECONDS [STARTS]] (10 and 21 by default).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/setup.sh"
build="$root/build-bench"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQM_TESTS=OFF -DQM_BENCH=ON \
  >/dev/null
cmake --build "$build"

echo "== The program on a pseudo-terminal"
"$build/terminal_measure" "$build/quillmaster" "${1:-10}" "${2:-21}"
echo "== Batches of the program: a million loans"
"$build/batch_measure" "$build/quillmaster"
for bench in "$build"/*_bench; do
  echo "== $(basename "$bench")"
  "$bench" --benchmark_min_time=0.2
done
