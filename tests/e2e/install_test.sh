#!/usr/bin/env bash
# cmake --install puts the program and its manual page under the prefix, and cpack makes a
# Debian package of them that depends on the ncurses runtime.
source "$(dirname "$0")/lib.sh"

ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
# The build directory: where the binary is, or the nearest folder above it configured by CMake.
BUILD="$(dirname "$BIN")"
while [ ! -f "$BUILD/cmake_install.cmake" ] && [ "$BUILD" != / ]; do BUILD="$(dirname "$BUILD")"; done

prefix="$WORK/prefix"
cmake --install "$BUILD" --prefix "$prefix" >"$WORK/install.log" 2>&1 && status=0 || status=$?
check "cmake --install succeeds" test "$status" -eq 0
check "bin/quillmaster is installed" test -x "$prefix/bin/quillmaster"
check "the installed program runs" test "$("$prefix/bin/quillmaster" --version </dev/null)" = \
  "$("$BIN" --version </dev/null)"
check "share/doc/quillmaster/LICENSE is the licence" \
  cmp -s "$ROOT/LICENSE" "$prefix/share/doc/quillmaster/LICENSE"
check "share/man/man1/quillmaster.1 is the page" \
  cmp -s "$ROOT/man/quillmaster.1" "$prefix/share/man/man1/quillmaster.1"

cpack -G DEB --config "$BUILD/CPackConfig.cmake" -B "$WORK/package" >"$WORK/cpack.log" 2>&1 &&
  status=0 || status=$?
check "cpack -G DEB succeeds" test "$status" -eq 0
[ "$status" -eq 0 ] || cat "$WORK/cpack.log" >&2
deb="$(ls "$WORK"/package/quillmaster_*.deb 2>/dev/null | head -1)"
check "a .deb is made" test -n "$deb"
if [ -n "$deb" ]; then
  contents="$(dpkg-deb -c "$deb")"
  check "it holds /usr/bin/quillmaster" grep -q ' \./usr/bin/quillmaster$' <<<"$contents"
  check "it holds the manual page" grep -q ' \./usr/share/man/man1/quillmaster\.1$' <<<"$contents"
  check "it holds the licence" grep -q ' \./usr/share/doc/quillmaster/LICENSE$' <<<"$contents"
  depends="$(dpkg-deb -f "$deb" Depends)"
  for library in libncursesw6 libtinfo6 libc6; do
    check "it depends on $library" grep -qE "(^|, )$library( |,|$)" <<<"$depends"
  done
  for field in Maintainer Description Section; do
    check "its $field is set" test -n "$(dpkg-deb -f "$deb" "$field")"
  done
fi
finish
