#!/usr/bin/env bash
# Sets up, builds the Release tree in build/ as scripts/run.sh does and makes the Debian package
# of it there with cpack; prints the package's path.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/setup.sh" package
build="$root/build"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQM_TESTS=OFF -DQM_BENCH=OFF \
  >/dev/null
cmake --build "$build" --target quillmaster
log="$(cpack -G DEB --config "$build/CPackConfig.cmake" -B "$build" 2>&1)" && status=0 || status=$?
deb="$(sed -n 's/^CPack: - package: \(.*\) generated\.$/\1/p' <<<"$log")"
if [ "$status" -ne 0 ] || [ -z "$deb" ]; then
  echo "$log" >&2
  echo "package: cpack made no package" >&2
  exit 1
fi
echo "$deb"
