#!/usr/bin/env bash
# Help, the version and the commands print to standard output and touch neither the terminal nor
# the configuration file; a usage error exits 2 naming the argument, with a hint to --help.
source "$(dirname "$0")/lib.sh"

cd "$WORK"
# Runs the program without a terminal: its status in $status, its output in $WORK/out and
# $WORK/err.
run() {
  env -u TERM "$BIN" "$@" </dev/null >"$WORK/out" 2>"$WORK/err" && status=0 || status=$?
}

for option in --version -V; do
  run "$option"
  check "$option" test "$(cat "$WORK/out")" = "QUILLMASTER 6.00" -a "$status" -eq 0
done
for arguments in "--help" "-h" "/M --help" "-x --help" "help"; do
  # shellcheck disable=SC2086
  run $arguments
  check "$arguments shows the usage" grep -q "^Usage: quillmaster" "$WORK/out"
  check "$arguments exits 0" test "$status" -eq 0
done
for command in loan depreciation compare apr; do
  for arguments in "help $command" "$command --help" "$command -h" "-- $command --help"; do
    # shellcheck disable=SC2086
    run $arguments
    check "$arguments shows the options" grep -q "^Usage: quillmaster $command" "$WORK/out"
    check "$arguments has an example" grep -q "^  quillmaster $command " "$WORK/out"
    check "$arguments exits 0" test "$status" -eq 0 -a ! -s "$WORK/err"
    check "$arguments fits 80 columns" test "$(awk 'length($0) > 80' "$WORK/out" | wc -l)" -eq 0
  done
done
for option in --help --version; do
  "$BIN" "$option" </dev/null >/dev/full 2>"$WORK/err" && status=0 || status=$?
  check "$option that cannot be written fails" test "$status" -eq 1
  check "$option that cannot be written says why" grep -q "No space left on device" "$WORK/err"
done
"$BIN" </dev/null >/dev/null 2>"$WORK/err" && status=0 || status=$?
check "without a terminal the screens say so" grep -q "must be a terminal" "$WORK/err"
check "and fail" test "$status" -eq 1

# Usage errors: exit 2, the argument named, the hint last, nothing on standard output.
usage_error() {
  local what="$1" message="$2" hint="$3"
  shift 3
  run "$@"
  check "$what exits 2" test "$status" -eq 2
  check "$what prints nothing" test ! -s "$WORK/out"
  check "$what says why" grep -qF -- "$message" "$WORK/err"
  check "$what ends with the hint" test "$(tail -1 "$WORK/err")" = "$hint"
}
usage_error "a mistyped command" "quillmaster: lona: no such command (did you mean loan?)" \
  "Try 'quillmaster --help'." lona --amount 5
usage_error "an unknown option" "quillmaster: --verbose: unknown option" \
  "Try 'quillmaster --help'." --verbose
usage_error "help of no command" "quillmaster: xyz: no such command" \
  "Try 'quillmaster --help'." help xyz
usage_error "a command alone" "quillmaster: loan: the loan's figures are needed, as in:" \
  "Try 'quillmaster loan --help'." loan
usage_error "an unknown option of a command" "quillmaster: --ammount: unknown option of loan (did you mean --amount?)" \
  "Try 'quillmaster loan --help'." loan --ammount 5
usage_error "a figure out of range" "quillmaster: --rate 40: the rate must be 35 or less" \
  "Try 'quillmaster loan --help'." loan --amount 10000 --rate 40 --years 5
usage_error "a date that is no day" "quillmaster: --first-payment 02-31-2025: not a real day: Feb 2025 has days 1 to 28" \
  "Try 'quillmaster loan --help'." loan --amount 1000 --rate 5 --years 1 --first-payment 02-31-2025
usage_error "a control byte in an argument" 'quillmaster: \x1b[2Jx: no such command' \
  "Try 'quillmaster --help'." $'\e[2Jx'
check "no raw ESC reaches standard error" test "$(grep -c $'\e' "$WORK/err")" -eq 0

# The commands run with no terminal (TERM unset, no standard input) and leave no files behind.
run loan --amount 10000 --rate 12 --years 5 --format csv
check "a loan as CSV" grep -q "^monthly,payment,10000.00,0.00,10000.00,12.00," "$WORK/out"
check "CSV lines end in CRLF" test "$(grep -c $'\r$' "$WORK/out")" -eq 2
run loan --amount 10000 --rate 0 --years 1 --format csv
check "a zero rate is an interest-free loan" grep -qF ",0.00,0,0.00,10000.00,0.00,false,12,833.33," "$WORK/out"
usage_error "a minimum past the screen's picture" "quillmaster: --payment 1: the minimum payment is \$1934824768.01" \
  "Try 'quillmaster loan --help'." loan --frequency yearly --amount 7166017796.68 --rate 27 --payment 1
usage_error "payments too large for the grid's cells" "quillmaster: --amount 3000000000: the payments would be too large to display" \
  "Try 'quillmaster compare --help'." compare --amount 3000000000 --rate 12 --years 1 --format csv

# The payoff's text: plain day numbers, and the balance its days start from.
run loan --amount 100 --rate 12 --years 1 --payoff 3
check "the payoff names its start" grep -qx "     PAYOFF AMOUNTS OF PERIOD 3, FROM THE BALANCE AFTER PAYMENT 2" "$WORK/out"
check "the payoff's days are numbers" grep -qx "       1              84.16" "$WORK/out"
check "no overflow mark in the payoff" test "$(sed -n '/PAYOFF/,$p' "$WORK/out" | grep -c '%')" -eq 0
run loan --frequency weekly --amount 100 --rate 12 --years 1 --payoff 3
check "a weekly payoff starts after its payment" grep -qx "     PAYOFF AMOUNTS AFTER PAYMENT 3, FROM THE BALANCE AFTER PAYMENT 3" "$WORK/out"
# The comparison's headings end where their columns of payments end.
run compare --amount 10000 --rate 12 --years 5
heading_ends="$(sed -n 3p "$WORK/out" | awk '{ for (i = 1; i <= length($0); i++) if (substr($0, i, 1) != " " && (i == length($0) || substr($0, i + 1, 1) == " ")) printf "%d ", i }')"
payment_ends="$(sed -n 4p "$WORK/out" | awk '{ for (i = 1; i <= length($0); i++) if (substr($0, i, 1) != " " && (i == length($0) || substr($0, i + 1, 1) == " ")) printf "%d ", i }')"
check "the comparison's headings stand over their payments" test "${heading_ends#* }" = "${payment_ends#* }"
# An ISO date is a first payment too; the JSON carries the figures as typed and the rate in full.
run loan --amount 1000 --rate 12. --years 1 --first-payment 2025-01-31 --format json
check "an ISO first payment" grep -q '"first_payment":"2025-01-31"' "$WORK/out"
check "the JSON's inputs as typed" grep -q '"inputs":{"amount":1000,"points":null,"fees":null,"rate":12,' "$WORK/out"
check "the JSON's rate in full" grep -q '"rate":12.00,"periodic_rate":0.009999999776482582,' "$WORK/out"
check "the JSON is valid UTF-8" iconv -f UTF-8 -t UTF-8 "$WORK/out" -o /dev/null
# The exported schedule reconciles with its summary, to the cent.
for loan in "--amount 10000 --rate 12 --years 5" "--amount 25000 --points 2 --fees 150 --rate 9.5 --years 10 --balloon 5000" \
  "--frequency weekly --amount 5000 --years 3 --payment 40" "--rate 7 --years 4 --payment 300"; do
  # shellcheck disable=SC2086
  run loan $loan --format csv
  tr -d '\r' <"$WORK/out" | sed -n 2p | awk -F, '{ printf "%.0f %.0f %.0f\n", $5 * 100, $9 * 100, $8 * 100 }' >"$WORK/summary"
  # shellcheck disable=SC2086
  run loan $loan --schedule --format csv
  tr -d '\r' <"$WORK/out" | awk -F, 'NR > 1 { p += $4 * 100; pay += $3 * 100; i += $5 * 100; last = $6 }
    END { printf "%.0f %.0f %.0f %s\n", p, pay, i, last }' >"$WORK/sums"
  read -r financed total interest <"$WORK/summary"
  check "$loan: the principal adds up to the amount financed" test "$(cut -d' ' -f1 "$WORK/sums")" = "$financed"
  check "$loan: the payments add up to the total" test "$(cut -d' ' -f2 "$WORK/sums")" = "$total"
  check "$loan: the interest adds up to the finance charges" test "$(cut -d' ' -f3 "$WORK/sums")" = "$interest"
  check "$loan: the last row leaves nothing" test "$(cut -d' ' -f4 "$WORK/sums")" = "0.00"
done

env -u TERM "$BIN" loan --amount 10000 --rate 12 --years 5 --schedule </dev/null >/dev/full \
  2>"$WORK/err" && status=0 || status=$?
check "a full disk exits 1" test "$status" -eq 1
check "a full disk says why" grep -q "cannot write to standard output: No space left on device" "$WORK/err"
# A file-size limit: the write fails (SIGXFSZ is left at its default here) and the command says why.
(ulimit -f 1; exec env -u TERM "$BIN" loan --amount 10000 --rate 12 --years 30 --schedule \
  --format csv </dev/null >"$WORK/limited.csv" 2>"$WORK/err") && status=0 || status=$?
check "a file-size limit exits 1" test "$status" -eq 1
check "a file-size limit says why" grep -q "cannot write to standard output: File too large" "$WORK/err"
# A closed pipe ends the command quietly, by SIGPIPE as the shell expects (141).
set +e +o pipefail
env -u TERM "$BIN" loan --frequency weekly --amount 10000 --rate 12 --years 50 --schedule \
  --format csv </dev/null 2>"$WORK/err" | head -1 >"$WORK/first"
statuses=("${PIPESTATUS[@]}")
set -e -o pipefail
check "a closed pipe ends by SIGPIPE" test "${statuses[0]}" -eq 141
check "a closed pipe says nothing" test ! -s "$WORK/err"
check "the reader got its line" grep -q "^number,due_date" "$WORK/first"
check "no configuration file after the commands" test ! -e "$WORK/QUILLMST.CFG"
check "no printer file after the commands" test ! -e "$WORK/LPT1.PRN"

# At a terminal too, help, the version and a mistyped command never open the screens.
start_shell
run=0
for arguments in "-h:0" "-V:0" "lona --amount 5:2" "help loan:0" "loan --help:0"; do
  run=$((run + 1))
  t send-keys "clear; $BIN ${arguments%:*}; echo RUN$run=\$?" Enter
  wait_for "RUN$run=[0-9]+"
  check "at a terminal, ${arguments%:*} prints without the screens" test "$(alternate_on)" = 0
  check "at a terminal, ${arguments%:*} exits ${arguments#*:}" shows "RUN$run=${arguments#*:}"
  check "at a terminal, ${arguments%:*} leaves no configuration file" test ! -e "$WORK/QUILLMST.CFG"
done
# A batch at a terminal with no input explains itself instead of waiting.
t send-keys "clear; $BIN loan --batch; echo BATCH=\$?" Enter
wait_for "BATCH=2"
check "a batch at a terminal shows how to give it rows" shows "the loans come from a file or a pipe"
# One reading rows typed at the terminal ends on Ctrl+C by SIGINT, 130 to the shell (which
# then drops the rest of its command line, as for any program that Ctrl+C ends).
t send-keys "clear; $BIN loan --batch -" Enter
t send-keys "amount,rate,years" Enter "10000,12,5" Enter
wait_for "^monthly,payment,10000.00"
t send-keys C-c
wait_for "stopped by a signal"
check "Ctrl+C says how far the batch got" shows "stopped by a signal after 1 row answered, 0 refused"
t send-keys "echo STOPPED=\$?" Enter
wait_for "STOPPED=[0-9]+"
check "Ctrl+C ends the batch with 130" shows "STOPPED=130"
check "still no configuration file" test ! -e "$WORK/QUILLMST.CFG"

# A saved quote: the terms as given, read back to the same output byte for byte, whatever the
# format; a file that cannot hold one is refused and nothing is written.
loanTerms=(--amount 200000 --rate 6.5 --years 30 --first-payment 01-01-2027 --extra 200
           --extra-at 12=5000 --client "Mary Jones")
for format in text csv json html; do
  env -u TERM "$BIN" loan "${loanTerms[@]}" --schedule --format "$format" --save "$WORK/quote.json" \
    </dev/null >"$WORK/saved.out" 2>"$WORK/err" && status=0 || status=$?
  check "--save with $format exits 0" test "$status" -eq 0
  env -u TERM "$BIN" loan --from "$WORK/quote.json" --schedule --format "$format" </dev/null \
    >"$WORK/reopened.out" 2>"$WORK/err" && status=0 || status=$?
  check "--from gives the same $format" cmp -s "$WORK/saved.out" "$WORK/reopened.out"
done
check "the quote keeps its format's version" grep -q '"version":1' "$WORK/quote.json"
check "and the terms as given" grep -q '\["extra-at","12=5000"\]' "$WORK/quote.json"
scheduled="$(env -u TERM "$BIN" loan --from "$WORK/quote.json" --schedule --format csv </dev/null)"
check "the extras show in the schedule" grep -q '^12,2027-12-01,6464.14,5200.00,' <<<"$scheduled"
overridden="$(env -u TERM "$BIN" loan --from "$WORK/quote.json" --extra 100 --format csv </dev/null)"
check "an option beside --from overrides the file's" grep -q ',277,182288.40,72797.42,2050-01-01' <<<"$overridden"
chmod 600 "$WORK/quote.json"
env -u TERM "$BIN" loan "${loanTerms[@]}" --save "$WORK/quote.json" </dev/null >/dev/null 2>&1
check "a quote saved over keeps its mode" test "$(stat -c %a "$WORK/quote.json")" = 600
ln -s /dev/null "$WORK/device.json"
env -u TERM "$BIN" loan "${loanTerms[@]}" --save "$WORK/device.json" </dev/null >"$WORK/out" \
  2>"$WORK/err" && status=0 || status=$?
check "--save into a device exits 1" test "$status" -eq 1
check "--save into a device says why" grep -q "not a regular file" "$WORK/err"
check "--save into a device prints nothing" test ! -s "$WORK/out"
printf '{"format":"quillmaster-quote","version":1,"options":[["amount","5"]' >"$WORK/torn.json"
env -u TERM "$BIN" loan --from "$WORK/torn.json" </dev/null >"$WORK/out" 2>"$WORK/err" \
  && status=0 || status=$?
check "a torn quote exits 2" test "$status" -eq 2
check "a torn quote is named" grep -q -- "--from $WORK/torn.json: it is not a whole quote" "$WORK/err"
# A file that is missing is input that failed: 1, without the hint to the help.
for option in --from --company; do
  env -u TERM "$BIN" loan "${loanTerms[@]}" --format html "$option" "$WORK/missing" </dev/null \
    >"$WORK/out" 2>"$WORK/err" && status=0 || status=$?
  check "a missing $option file exits 1" test "$status" -eq 1
  check "a missing $option file is named, without a hint" \
    test "$(cat "$WORK/err")" = "quillmaster: $option $WORK/missing: $( [ "$option" = --from ] &&
      echo "cannot be read: ")No such file or directory"
done

# The apr command reads a transaction's flows from standard input.
printf 'date,amount\n1978-01-03,-1000\n1978-09-15,1080\n' |
  env -u TERM "$BIN" apr --flows - --disclosed 11.3 >"$WORK/out" 2>"$WORK/err" && status=0 || status=$?
check "apr of flows on standard input" grep -qx "Annual percentage rate: 11.45 %" "$WORK/out"
check "a disclosed APR past 1/8 of a point exits 4" test "$status" -eq 4 -a ! -s "$WORK/err"

finish
