#!/usr/bin/env bash
# --help and --version print to standard output and touch neither the terminal nor the file.
source "$(dirname "$0")/lib.sh"

cd "$WORK"
version="$("$BIN" --version </dev/null)"
check "--version" test "$version" = "QUILLMASTER 6.00"
help="$("$BIN" /M --help </dev/null)"
check "--help shows the usage" grep -q "Usage: quillmaster" <<<"$help"
check "no configuration file" test ! -e "$WORK/QUILLMST.CFG"
for option in --help --version; do
  "$BIN" "$option" </dev/null >/dev/full 2>"$WORK/err" && status=0 || status=$?
  check "$option that cannot be written fails" test "$status" -eq 1
  check "$option that cannot be written says why" grep -q "No space left on device" "$WORK/err"
done
"$BIN" </dev/null >/dev/null 2>"$WORK/err" && status=0 || status=$?
check "without a terminal it says so" grep -q "must be a terminal" "$WORK/err"
check "and fails" test "$status" -eq 1
check "still no configuration file" test ! -e "$WORK/QUILLMST.CFG"
finish
