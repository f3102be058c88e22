#!/usr/bin/env bash
# Installs the Debian packages that are missing. "setup.sh run" installs what building and
# running the program needs; "setup.sh package" adds what making its Debian package needs;
# "setup.sh" (or "setup.sh test") adds what the tests, benchmarks, the fuzzer, the manual page
# checks and the package's checks need.
set -euo pipefail

run_packages=(cmake ninja-build g++ libncurses-dev)
package_packages=(dpkg-dev)
test_packages=(libgtest-dev libbenchmark-dev tmux clang libclang-rt-14-dev clang-format
               groff-base man-db lintian time chromium)

case "${1:-test}" in
  run) packages=("${run_packages[@]}") ;;
  package) packages=("${run_packages[@]}" "${package_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${package_packages[@]}" "${test_packages[@]}") ;;
  *) echo "usage: setup.sh [run | package | test]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "setup: need root or sudo to install ${missing[*]}" >&2; exit 1; }
  sudo=(sudo)
fi
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
