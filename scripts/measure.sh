#!/usr/bin/env bash
# Builds a Release tree in build-bench/ and prints the figures for the record: the real program on
# a pseudo-terminal (first frame, idle CPU, bytes per key and per screen, resident memory), then
# the batches' figures beside their anchors, then every benchmark.
# Usage: measure.sh [IDLE-SECONDS [STARTS]] (10 and 21 by default)
#        measure.sh batch [LOANS [RUNS]]: the batches' figures alone (a million loans, 5 runs)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/setup.sh"
build="$root/build-bench"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQM_TESTS=OFF -DQM_BENCH=ON \
  >/dev/null
cmake --build "$build"

batch_figures() {
  echo "== Batches of the program, each figure beside its anchor"
  "$build/batch_measure" --figures "$build/quillmaster" "$@"
}
if [ "${1:-}" = batch ]; then
  shift
  batch_figures "$@"
  exit 0
fi

echo "== The program on a pseudo-terminal"
"$build/terminal_measure" "$build/quillmaster" "${1:-10}" "${2:-21}"
batch_figures
for bench in "$build"/*_bench; do
  echo "== $(basename "$bench")"
  "$bench" --benchmark_min_time=0.2
done
