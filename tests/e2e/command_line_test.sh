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
# The commands run with no terminal (TERM unset, no standard input) and leave no files behind.
loan="$(env -u TERM "$BIN" loan --amount 10000 --rate 12 --years 5 --format csv </dev/null)"
check "a loan as CSV" grep -q "^monthly,payment,10000.00,0.00,10000.00,12.00,3346.76" <<<"$loan"
env -u TERM "$BIN" loan --amount 10000 --rate 40 --years 5 </dev/null >"$WORK/out" 2>"$WORK/err" \
  && status=0 || status=$?
check "bad input exits 2" test "$status" -eq 2
check "bad input names the option" grep -q "^quillmaster: --rate 40: the rate must be 35 or less$" "$WORK/err"
check "bad input prints nothing" test ! -s "$WORK/out"
batch="$(printf 'amount,rate,years\n10000,12,5\n10000,99,5\n' | env -u TERM "$BIN" loan --batch)"
check "a batch keeps every row" test "$(wc -l <<<"$batch")" -eq 3
check "a batch row's error" grep -q ",rate 99: the rate must be 35 or less$" <<<"$batch"
env -u TERM "$BIN" loan --amount 10000 --rate 12 --years 5 --schedule </dev/null >/dev/full \
  2>"$WORK/err" && status=0 || status=$?
check "a full disk exits 1" test "$status" -eq 1
check "a full disk says why" grep -q "cannot write to standard output: No space left on device" "$WORK/err"
# A file-size limit: the write fails (SIGXFSZ is left at its default here) and the command says why.
(ulimit -f 1; exec env -u TERM "$BIN" loan --amount 10000 --rate 12 --years 30 --schedule \
  --format csv </dev/null >"$WORK/limited.csv" 2>"$WORK/err") && status=0 || status=$?
check "a file-size limit exits 1" test "$status" -eq 1
check "a file-size limit says why" grep -q "cannot write to standard output: File too large" "$WORK/err"
# A closed pipe: the reader is gone before the schedule is written.
set +o pipefail
{ sleep 0.2; env -u TERM "$BIN" loan --amount 10000 --rate 12 --years 30 --schedule </dev/null \
    2>"$WORK/err" && echo 0 >"$WORK/status" || echo $? >"$WORK/status"; } | true
set -o pipefail 2>/dev/null || true
check "a closed pipe exits 1" test "$(cat "$WORK/status")" -eq 1
check "a closed pipe says why" grep -q "cannot write to standard output: Broken pipe" "$WORK/err"
check "no configuration file after the commands" test ! -e "$WORK/QUILLMST.CFG"
check "no printer file after the commands" test ! -e "$WORK/LPT1.PRN"
finish
