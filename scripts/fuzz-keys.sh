#!/usr/bin/env bash
# Builds the key decoder's libFuzzer target with clang and runs it. Arguments go to libFuzzer,
# e.g. -runs=10000000 or -max_total_time=600.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$root/build-fuzz"
mkdir -p "$out"
clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all \
  -I"$root/src" "$root/tests/fuzz/key_decoder_fuzz.cpp" "$root/src/console/key_decoder.cpp" \
  "$root/src/console/cp437.cpp" -o "$out/key_decoder_fuzz"
corpus="$out/corpus"
mkdir -p "$corpus"
cp -n "$root"/tests/fuzz/corpus/* "$corpus"/ 2>/dev/null || true
"$out/key_decoder_fuzz" "$corpus" -max_len=64 "${@:--runs=200000}"
