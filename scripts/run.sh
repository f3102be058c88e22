#!/usr/bin/env bash
# Sets up, builds and starts QUILLMASTER in the current directory (where QUILLMST.CFG lives).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/setup.sh" run
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQM_TESTS=OFF -DQM_BENCH=OFF >/dev/null
cmake --build "$root/build" --target quillmaster
exec "$root/build/quillmaster" "$@"
