#!/usr/bin/env bash
# Builds the key decoder's libFuzzer target (CMake option QM_FUZZ, with clang) and runs it.
# Arguments go to libFuzzer, e.g. -runs=10000000 or -max_total_time=600.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$root/build-fuzz"
cmake -S "$root" -B "$out" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQM_FUZZ=ON -DQM_TESTS=OFF -DQM_BENCH=OFF >/dev/null
cmake --build "$out" --target key_decoder_fuzz
corpus="$out/corpus"
mkdir -p "$corpus"
cp -n "$root"/tests/fuzz/corpus/* "$corpus"/ 2>/dev/null || true
"$out/key_decoder_fuzz" "$corpus" -max_len=64 "${@:--runs=200000}"
