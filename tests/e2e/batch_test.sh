#!/usr/bin/env bash
# Batches of the real program: spreadsheets' CSV in, every row out in order with the counts on
# standard error; a stream that answers while its input still arrives and never holds a long
# line; a signal mid-batch that ends on a whole row; memory that runs out, reported.
# Cases: spreadsheets stream signals memory
source "$(dirname "$0")/lib.sh"

cd "$WORK"
# A loan's summary, first due today as no column gives its first payment.
LOAN="monthly,payment,10000.00,0.00,10000.00,12.00,0.009999999776482582,3346.76,13346.76,12.00,false,60,222.44,false,59,222.80,,$(date +%Y-%m-%d),"
HEADER="frequency,solved,net_amount,loan_fees,amount_financed,rate,periodic_rate,finance_charges,total_of_payments,apr,apr_over,payment_count,payment,actual_payment_differs,equal_payments,final_payment,balloon_payment,first_payment,error"

# A batch of the given input bytes (printf's format): status in $status, output in $WORK/out
# with the CRs dropped, standard error in $WORK/err.
batch() {
  local input="$1"
  shift
  printf "$input" | env -u TERM "$BIN" loan --batch "$@" --jobs 2 >"$WORK/raw" 2>"$WORK/err" &&
    status=0 || status=$?
  tr -d '\r' <"$WORK/raw" >"$WORK/out"
}

# True when a file holds more than so many bytes; when it holds so many loans' rows.
written_past() { test "$(stat -c %s "$2" 2>/dev/null || echo 0)" -gt "$1"; }
answered() { test "$(grep -c "^monthly" "$2")" -eq "$1"; }

# The rows of a million loans of every kind, written as they are read.
rows() {
  awk -v n="$1" 'BEGIN {
    print "id,amount,rate,years,payment"
    for (i = 0; i < n; i++) {
      if (i % 3 == 0) printf "%d,%d,%.2f,%d,\n", i, 5000 + i % 90000, 3 + i % 20, 5 + i % 26
      else if (i % 3 == 1) printf "%d,%d,,%d,%d\n", i, 5000 + i % 90000, 5 + i % 26, 100 + i % 900
      else printf "%d,,%.2f,%d,%d\n", i, 3 + i % 20, 5 + i % 26, 100 + i % 900
    }
  }'
}

case "${2:-}" in
spreadsheets)
  # What spreadsheet programs write, each answered as the one plain loan.
  for input in \
    '\xef\xbb\xbfamount,rate,years\r\n10000,12,5\r\n' \
    ' Amount ,RATE, Years\n10000 , 12 ,\t5\n' \
    'amount,rate,years\r10000,12,5\r' \
    '\namount,rate,years\n\n10000,12,5\n,,\n\n' \
    'amount,rate,years,,\n"10000",12,5,,\n'; do
    batch "$input"
    check "$input: answered" test "$(sed -n 2p "$WORK/out")" = "$LOAN"
    check "$input: one row" test "$(wc -l <"$WORK/out")" -eq 2
    check "$input: status 0" test "$status" -eq 0
    check "$input: counted" grep -qx "quillmaster: --batch: 1 row answered, 0 refused" "$WORK/err"
  done
  batch 'amount,rate,years\r\n10000,12,5\r\n'
  check "CSV lines end in CRLF" test "$(grep -c $'\r$' "$WORK/raw")" -eq 2

  # Columns that are no figures are passed through, so that results join their inputs; a row
  # refused keeps its columns, is counted, and the status says some were.
  batch 'id,client,amount,rate,years\nA1,"Smith, J.",10000,12,5\nA2,Bell,10000,99,5\n'
  check "pass-through header" test "$(head -1 "$WORK/out")" = "id,client,$HEADER"
  check "pass-through row" test "$(sed -n 2p "$WORK/out")" = "A1,\"Smith, J.\",$LOAN"
  check "refused row keeps its id" grep -q '^A2,Bell,,,*rate 99: the rate must be 35 or less$' "$WORK/out"
  check "some refused: status 3" test "$status" -eq 3
  check "some refused: counted" grep -qx "quillmaster: --batch: 1 row answered, 1 refused" "$WORK/err"

  # --batch --schedule: each loan's rows, with its columns.
  batch 'id,amount,rate,years,first_payment\nL1,1000,12,0.25,1992-01-31\n' --schedule
  check "schedule rows carry the id" test "$(cut -d, -f1 "$WORK/out" | sort -u | tr '\n' ' ')" = "L1 id "
  check "the schedule's last row leaves nothing" test "$(tail -1 "$WORK/out")" = "L1,3,1992-03-31,340.03,336.66,3.37,0.00,"

  # JSON: valid UTF-8 whatever the input's bytes, no raw control byte.
  batch 'id,amount,rate,years\n"\xff\x1b[31m",10000,12,5\n' --format json
  check "JSON replaces a byte that is not UTF-8" grep -q $'"id":"\xef\xbf\xbd\\\\u001b\\[31m"' "$WORK/out"
  check "JSON is valid UTF-8" iconv -f UTF-8 -t UTF-8 "$WORK/out" -o /dev/null
  check "no raw ESC in the output" test "$(grep -c $'\e' "$WORK/raw")" -eq 0

  # The input from a file, from standard input by "-", or a file named after "--".
  printf 'amount,rate,years\n10000,12,5\n' >"$WORK/loans.csv"
  cp "$WORK/loans.csv" "$WORK/-odd.csv"
  for arguments in "--batch loans.csv" "--batch=loans.csv" "--batch - <loans.csv" \
    "--batch -- -odd.csv"; do
    eval "env -u TERM \"$BIN\" loan $arguments" >"$WORK/raw" 2>"$WORK/err" && status=0 || status=$?
    check "$arguments: answered" test "$(tr -d '\r' <"$WORK/raw" | sed -n 2p)" = "$LOAN"
    check "$arguments: status 0" test "$status" -eq 0
  done
  env -u TERM "$BIN" loan --batch nosuch.csv </dev/null >"$WORK/out" 2>"$WORK/err" &&
    status=0 || status=$?
  check "a missing file exits 1: the input failed" test "$status" -eq 1
  check "a missing file is named" grep -q "^quillmaster: --batch nosuch.csv: cannot open it: No such file" "$WORK/err"
  check "a missing file is no usage error: no hint" test "$(wc -l <"$WORK/err")" -eq 1

  # Headers that are refused: nothing written, exit 2, the reason and the hint.
  for input in '' 'amount,Amount\n1,2\n' '10000,12,5\n' 'id,apr,amount\n1,2,3\n'; do
    batch "$input"
    check "header '$input' refused" test "$status" -eq 2 -a ! -s "$WORK/out"
    check "header '$input' says why" grep -q "^quillmaster: --batch: " "$WORK/err"
    check "header '$input' hints" test "$(tail -1 "$WORK/err")" = "Try 'quillmaster loan --help'."
  done

  # Many cores write what one writes, in the input's order.
  rows 20000 >"$WORK/many.csv"
  "$BIN" loan --batch "$WORK/many.csv" --jobs 1 >"$WORK/one" 2>"$WORK/err1" || true
  "$BIN" loan --batch "$WORK/many.csv" --jobs 4 >"$WORK/four" 2>"$WORK/err4" || true
  check "four jobs write what one writes" cmp -s "$WORK/one" "$WORK/four"
  check "and count alike" cmp -s "$WORK/err1" "$WORK/err4"
  check "every row is written" test "$(wc -l <"$WORK/one")" -eq 20001
  ;;

stream)
  # The first result comes while the input is still open; the rest when it comes.
  mkfifo "$WORK/in"
  env -u TERM "$BIN" loan --batch "$WORK/in" --jobs 2 >"$WORK/out" 2>"$WORK/err" &
  pid=$!
  exec 3>"$WORK/in"
  printf 'amount,rate,years\n10000,12,5\n' >&3
  check "the first row is answered while the input is open" wait_until grep -q "^monthly" "$WORK/out"
  check "the batch still runs" kill -0 "$pid"
  printf '10000,12,5\n' >&3
  check "the next row follows" wait_until answered 2 "$WORK/out"
  exec 3>&-
  wait "$pid" && status=0 || status=$?
  check "the batch ends with its input" test "$status" -eq 0

  # A line far over the limit is refused without being held: the batch goes on after it, and its
  # memory stays far below the line's size (the sanitizers' own use included).
  {
    printf 'amount,rate,years\n'
    head -c 300000000 /dev/zero | tr '\0' '1'
    printf ',12,5\n10000,12,5\n'
  } | /usr/bin/time -f %M -o "$WORK/peak" "$BIN" loan --batch --jobs 2 >"$WORK/raw" 2>"$WORK/err" &&
    status=0 || status=$?
  tr -d '\r' <"$WORK/raw" >"$WORK/out"
  check "the long line is refused" grep -q ",the row is longer than 4096 bytes$" "$WORK/out"
  check "the row after it is answered" test "$(tail -1 "$WORK/out")" = "$LOAN"
  check "the long line is counted" grep -qx "quillmaster: --batch: 1 row answered, 1 refused" "$WORK/err"
  peak="$(tail -1 "$WORK/peak")"
  check "the long line was not held (peak $peak kB)" test "$peak" -lt 150000
  ;;

signals)
  # SIGINT or SIGTERM mid-batch: what was written ends on a whole row (CSV) or closes the array
  # (JSON); the program ends by the signal, the shell seeing 130 or 143.
  rows 600000 >"$WORK/many.csv"
  for run in "INT csv 3" "TERM csv 1" "TERM json 2" "INT json 1"; do
    read -r signal format jobs <<<"$run"
    # The last run's output goes first: the wait below is for this run's.
    rm -f "$WORK/out"
    env --default-signal=INT "$BIN" loan --batch "$WORK/many.csv" --format "$format" \
      --jobs "$jobs" >"$WORK/out" 2>"$WORK/err" &
    pid=$!
    wait_until written_past 70000 "$WORK/out"
    kill -s "$signal" "$pid"
    wait "$pid" && status=0 || status=$?
    expected=$((128 + $(kill -l "$signal")))
    check "SIG$signal ($format, $jobs jobs) ends with $expected" test "$status" -eq "$expected"
    check "SIG$signal ($format, $jobs jobs) stopped before the end" \
      test "$(wc -l <"$WORK/out")" -lt 600001
    check "SIG$signal ($format, $jobs jobs) says how far" grep -q "^quillmaster: --batch: stopped by a signal after [0-9]* rows answered" "$WORK/err"
    if [ "$format" = csv ]; then
      check "SIG$signal ($format, $jobs jobs) ends on a whole row" test "$(tail -c 2 "$WORK/out" | od -An -c | tr -d ' ')" = '\r\n'
      counted="$(sed -E 's/.* after ([0-9]+) rows? answered, ([0-9]+) refused$/\1 + \2/' "$WORK/err")"
      check "SIG$signal ($format, $jobs jobs): the rows written are those counted" \
        test "$((counted))" -eq "$(($(wc -l <"$WORK/out") - 1))"
    else
      check "SIG$signal ($format, $jobs jobs) closes the array after a whole object" \
        test "$(tail -c 4 "$WORK/out" | od -An -c | tr -d ' ')" = '}\n]\n'
    fi
  done
  ;;

memory)
  # Memory that runs out is an error with a message and status 1, never an abort. Under the
  # sanitizers, allocations fail past a soft limit; a plain build gets an address-space limit.
  rows 50000 >"$WORK/many.csv"
  flags="$(ASAN_OPTIONS=help=1 "$BIN" -V 2>&1)"
  if grep -q allocator_may_return_null <<<"$flags"; then
    # The rows follow once the sanitizer has seen the limit passed (it looks now and then, and
    # says so on standard error).
    { printf 'amount,rate,years\n'; wait_until grep -qs 'soft rss limit exhausted' "$WORK/err"
      tail -n +2 "$WORK/many.csv"; } |
      ASAN_OPTIONS="allocator_may_return_null=1:soft_rss_limit_mb=1:halt_on_error=1" \
        "$BIN" loan --batch --jobs 2 >"$WORK/out" 2>"$WORK/err" && status=0 || status=$?
  else
    (ulimit -v 12000; exec "$BIN" loan --batch "$WORK/many.csv" --jobs 4 >"$WORK/out" \
      2>"$WORK/err") && status=0 || status=$?
  fi
  check "out of memory exits 1 (status $status)" test "$status" -eq 1
  check "out of memory says so" grep -q "out of memory" "$WORK/err"
  ;;
esac
finish
