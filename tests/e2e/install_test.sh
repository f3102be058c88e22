#!/usr/bin/env bash
# The package as a user gets it: a Release build of its own (never the sanitizer build the tests
# run), installed to a prefix with cmake --install, made into a Debian package by cpack that
# lintian passes without an error, and run from the unpacked package.
source "$(dirname "$0")/lib.sh"

ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
build="$WORK/build"
prefix="$WORK/prefix"
unpacked="$WORK/unpacked"
version="$("$BIN" --version </dev/null)"

# Runs a command with its output in $WORK/NAME.log, shown when the command fails.
logged() {
  local log="$WORK/$1.log"
  shift
  "$@" >"$log" 2>&1 && return 0
  cat "$log" >&2
  return 1
}

check "cmake configures a Release build" logged configure \
  cmake -S "$ROOT" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQM_TESTS=OFF -DQM_BENCH=OFF
# At a lower priority, so the tests running beside it keep their pace.
check "the program builds" logged build \
  nice -n 10 cmake --build "$build" -j "$(nproc)" --target quillmaster
check "cmake --install succeeds" logged install cmake --install "$build" --prefix "$prefix"
[ "$FAILURES" -eq 0 ] || finish

# The files under a folder with their modes, "PATH MODE" a line.
files() { (cd "$1" && find . -type f -printf '%P %M\n' | sort); }
check "the program, the page, the copyright and the changelog are installed, no more" \
  test "$(files "$prefix")" = "$(printf '%s\n' 'bin/quillmaster -rwxr-xr-x' \
    'share/doc/quillmaster/changelog.gz -rw-r--r--' 'share/doc/quillmaster/copyright -rw-r--r--' \
    'share/man/man1/quillmaster.1.gz -rw-r--r--')"
check "the installed program runs" \
  test "$("$prefix/bin/quillmaster" --version </dev/null)" = "$version"

page="$prefix/share/man/man1/quillmaster.1.gz"
changelog="$prefix/share/doc/quillmaster/changelog.gz"
check "the installed page unpacks to man/quillmaster.1" \
  cmp -s <(zcat "$page") "$ROOT/man/quillmaster.1"
# gzip -9n: no name, no time stamp (bytes 4 to 7 zero), the best compression (extra flags 2).
for gz in "$page" "$changelog"; do
  check "$(basename "$gz") is compressed by gzip -9n" \
    test "$(od -An -tx1 -N9 "$gz" | tr -d ' ')" = 1f8b08000000000002
done
zcat "$changelog" >"$WORK/changelog" || true
check "the changelog's latest entry is this release" \
  test "$(dpkg-parsechangelog -l "$WORK/changelog" -S Version 2>&1)" = "${version##* }"

copyright="$prefix/share/doc/quillmaster/copyright"
format="Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"
check "the copyright file is in the machine-readable format" test "$(head -1 "$copyright")" = "$format"
check "it names LICENSE's copyright holder" \
  grep -qxF "Copyright: $(sed -n 's/^Copyright (c) //p' "$ROOT/LICENSE")" "$copyright"
# The License: Expat paragraph's text, without its indent and with " ." back to a blank line.
licence_text() { sed -n '/^License: Expat$/,$p' "$1" | tail -n +2 | sed 's/^ //; s/^\.$//'; }
check "its licence is LICENSE's text" cmp -s <(licence_text "$copyright") \
  <(sed -n '/^Permission is hereby granted/,$p' "$ROOT/LICENSE")

check "cpack -G DEB succeeds" logged cpack \
  cpack -G DEB --config "$build/CPackConfig.cmake" -B "$WORK/package"
deb="$(sed -n 's/^CPack: - package: \(.*\) generated\.$/\1/p' "$WORK/cpack.log")"
check "a .deb is made" test -f "$deb"
[ -f "$deb" ] || finish

lintian "$deb" >"$WORK/lintian.log" 2>&1 && status=0 || status=$?
check "lintian succeeds" test "$status" -eq 0
check "lintian reports no error" test -z "$(grep '^E:' "$WORK/lintian.log" || true)"
echo "lintian says:"
cat "$WORK/lintian.log"

check "the package holds what cmake --install installs, under /usr, owned by root" \
  test "$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {sub(/^\.\/usr\//, "", $6); print $6, $1, $2}' |
    sort)" = "$(files "$prefix" | sed 's|$| root/root|')"
depends="$(dpkg-deb -f "$deb" Depends)"
for library in libncursesw6 libtinfo6 libc6; do
  check "it depends on $library" grep -qE "(^|, )$library( |,|$)" <<<"$depends"
done
check "its version is the program's" test "$(dpkg-deb -f "$deb" Version)" = "${version##* }"

# Run it: unpack the package and use what it holds.
check "dpkg-deb unpacks it" logged unpack dpkg-deb -x "$deb" "$unpacked"
for file in share/doc/quillmaster/copyright share/doc/quillmaster/changelog.gz \
  share/man/man1/quillmaster.1.gz; do
  check "its $file is the one installed" cmp -s "$unpacked/usr/$file" "$prefix/$file"
done
check "its program shows the version" \
  test "$("$unpacked/usr/bin/quillmaster" --version </dev/null 2>&1)" = "$version"
"$unpacked/usr/bin/quillmaster" loan --amount 10000 --rate 12 --years 5 </dev/null \
  >"$WORK/loan.txt" 2>&1 && status=0 || status=$?
before="$FAILURES"
check "its program solves a loan" test "$status" -eq 0
check "the summary has the payment, 222.44" grep -Eq 'payments of +\$ +222\.44' "$WORK/loan.txt"
[ "$FAILURES" -eq "$before" ] || cat "$WORK/loan.txt" >&2
MANWIDTH=80 man -E UTF-8 -l "$unpacked/usr/share/man/man1/quillmaster.1.gz" >"$WORK/page.txt" \
  2>"$WORK/man.err" && status=0 || status=$?
check "man shows its page" test "$status" -eq 0
check "the page has its name line" grep -Eq '^ +quillmaster +- +full-screen +loan' "$WORK/page.txt"
cat "$WORK/man.err" >&2
finish
