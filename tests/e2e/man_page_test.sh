#!/usr/bin/env bash
# The manual page formats without a warning and agrees with the program: its version, every
# option of --help and every environment variable the sources read.
source "$(dirname "$0")/lib.sh"

ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
PAGE="$ROOT/man/quillmaster.1"

groff -man -z -ww "$PAGE" 2>"$WORK/groff.err" && status=0 || status=$?
check "groff formats the page" test "$status" -eq 0
check "groff has no warnings" test ! -s "$WORK/groff.err"
cat "$WORK/groff.err" >&2

# As a reader sees it: man at 80 columns (lines that cannot be broken, bad characters).
MANWIDTH=80 man --warnings -E UTF-8 -l "$PAGE" >"$WORK/page.txt" 2>"$WORK/man.err" &&
  status=0 || status=$?
check "man formats the page" test "$status" -eq 0
check "man has no warnings" test ! -s "$WORK/man.err"
cat "$WORK/man.err" >&2
check "no line wider than 80 columns" test "$(LC_ALL=C.UTF-8 wc -L <"$WORK/page.txt")" -le 80

# The text of one section of the page: from its .SH line to the next.
section() { awk -v name="$1" '/^\.SH /{on = ($0 == ".SH " name)} on' "$PAGE"; }

version="$("$BIN" --version </dev/null)"
check "the header names the version ($version)" grep -q "^\.TH QUILLMASTER 1 .*\"$version\"" "$PAGE"

sections="$(grep '^\.SH ' "$PAGE" | sed 's/^\.SH //')"
for name in NAME SYNOPSIS DESCRIPTION OPTIONS ENVIRONMENT FILES "EXIT STATUS"; do
  check "section $name" grep -qx "$name" <<<"$sections"
done

# Options: each one that the program's and the commands' help list ("  --help", "  -h, --help",
# "  /M, /B") is a tag in OPTIONS, and is shown in use in an example of the page and of the README.
README="$ROOT/README.md"
options="$(section OPTIONS)"
helps="$("$BIN" --help </dev/null)"
for command in loan depreciation compare apr; do
  helps+=$'\n'"$("$BIN" "$command" --help </dev/null)"
done
listed="$(grep -oE '^  (-[a-zA-Z], )?(--[a-z][a-z-]*|/[A-Z])' <<<"$helps" | sed -E 's/^ *(-[a-zA-Z], )?//' |
  sort -u)"
check "the help lists options" test "$(wc -l <<<"$listed")" -ge 18
while read -r option; do
  roff="${option//-/\\-}"
  check "option $option documented" grep -qF -- "$roff" <<<"$options"
  check "option $option in an example of the page" \
    grep -E -- "quillmaster.*$(sed 's/[\\.]/\\&/g' <<<"$roff")( |\"|$)" "$PAGE" >/dev/null
  check "option $option in an example of the README" \
    grep -E -- "quillmaster.*$option( |=|$)" "$README" >/dev/null
done <<<"$listed"

# Batch columns: each one that the loan's help lists (made from the options) is a bold word of
# the page.
columns="$("$BIN" loan --help </dev/null | tr '\n' ' ' |
  sed -E 's/.*columns like the options \(([^)]*)\).*/\1/; s/,| and / /g')"
check "the help lists batch columns" test "$(wc -w <<<"$columns")" -ge 9
for column in $columns; do
  check "batch column $column documented" \
    grep -qE "^\.BR? (.*\" )?$column( |\"|$)" "$PAGE"
done

# Environment: every variable the program reads by name is described in ENVIRONMENT.
environment="$(section ENVIRONMENT)"
variables="$(grep -rhoE 'getenv\("[A-Z_]+"\)' "$ROOT/src" | sed -E 's/.*"(.*)".*/\1/' | sort -u)"
check "the sources read variables" test -n "$variables"
for variable in $variables; do
  check "variable $variable documented" grep -qE "^\.BR? $variable( |$)" <<<"$environment"
done

# Files: the two the program keeps in the current directory.
files="$(section FILES)"
for file in QUILLMST.CFG LPT1.PRN; do
  check "file $file documented" grep -qx "\.B $file" <<<"$files"
done
finish
