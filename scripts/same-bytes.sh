#!/usr/bin/env bash
# Compares the batches of two builds of the program byte for byte: every format (csv, json) and
# mode (summaries, schedules, with and without extras) of the same mixed loans, the new build at
# --jobs 1, 2 and 15 against the old at --jobs 1, standard output and standard error alike.
# The loans mix every frequency, each figure solved, balloons, points and fees, first payments,
# passed-through columns that need quoting, and rows that are refused; a second mix gives the
# loan dates with their odd days, payments in advance, compounding apart, interest-only payments
# and rate steps, quarterly and semi-annual payments among the rest.
# Usage: same-bytes.sh OLD-PROGRAM NEW-PROGRAM [LOANS] (300000 by default; a tenth as many
# schedules)
set -euo pipefail
old="$1" new="$2" loans="${3:-300000}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Loan i of the mixed batch, as awk writes it.
make_loans() {
  awk -v n="$1" -v extras="$2" 'BEGIN {
    split("monthly weekly bi-weekly semi-monthly yearly", freq, " ")
    printf "id,note,frequency,amount,points,fees,rate,years,balloon,payment,first_payment%s\r\n",
      extras ? ",extra,extra_from" : ""
    for (i = 0; i < n; i++) {
      f = freq[1 + (i % 7 < 3 ? 0 : i % 5)]
      years = 1 + i % 30; amount = 1000 + (i * 7919) % 400000; rate = sprintf("%.2f", (i % 141) * 0.25)
      points = i % 4 == 0 ? "1.5" : ""; fees = i % 5 == 0 ? "150" : ""
      balloon = ""; payment = ""; first = ""
      note = i % 11 == 0 ? "\"a, \"\"quoted\"\" note\"" : "n" i
      kind = i % 6
      if (kind == 0) { am = amount; rt = rate; yr = years }
      else if (kind == 1) { am = amount; rt = ""; yr = years; payment = int(amount / (years * 9)) }
      else if (kind == 2) { am = ""; rt = rate; yr = years; payment = 100 + i % 3000 }
      else if (kind == 3) { am = amount; rt = rate; yr = ""; payment = int(amount / 50) + 10 }
      else if (kind == 4) { am = amount; rt = rate; yr = years; balloon = int(amount / 4) }
      else { am = amount; rt = rate; yr = years; payment = i % 13 == 0 ? "oops" : "" }
      if (f == "monthly" && i % 3 == 0) first = sprintf("%04d-%02d-%02d", 2000 + i % 40, 1 + i % 12, 1 + i % 31)
      extra = ""; from = ""
      if (extras && i % 2 == 0) { extra = 10 + i % 500; from = i % 4 == 0 ? 1 + i % 24 : "" }
      printf "%s,%s,%s,%s,%s,%s,%s,%s,%s,%s,%s%s\r\n", i, note, f, am, points, fees, rt, yr,
        balloon, payment, first, extras ? "," extra "," from : ""
    }
  }'
}

# Loan i of the mix of terms, as awk writes it: each column left empty now and then, so that a
# row's terms are never its neighbour's.
make_terms() {
  awk -v n="$1" 'BEGIN {
    split("monthly weekly bi-weekly semi-monthly yearly quarterly semi-annual", freq, " ")
    split("monthly quarterly semi-annual yearly weekly", comp, " ")
    printf "id,frequency,amount,rate,years,payment,first_payment,loan_date,odd_days,in_advance,"
    printf "compounding,interest_only,rate_from\n"
    for (i = 0; i < n; i++) {
      f = freq[1 + i % 7]; amount = 1000 + (i * 7919) % 400000
      rate = sprintf("%.2f", 1 + (i % 60) * 0.25); years = 1 + i % 30; payment = ""
      first = ""; made = ""; odd = ""; advance = ""; compounding = ""; only = ""; steps = ""
      kind = i % 6
      y = 2000 + i % 30; m = 1 + i % 12; d = 1 + i % 28
      if (kind == 0 || (kind == 1 && i % 4 == 1)) {
        made = sprintf("%04d-%02d-%02d", y, m, d)
        first = sprintf("%04d-%02d-%02d", m == 12 ? y + 1 : y, m == 12 ? 1 : m + 1, 1 + (i * 7) % 28)
        odd = i % 3 == 0 ? "prepaid" : i % 3 == 1 ? "first-payment" : ""
      }
      if (kind == 1) advance = i % 2 == 0 ? "yes" : "no"
      if (kind == 2) compounding = comp[1 + i % 5]
      if (kind == 3) {
        only = 1 + i % 24
        if (i % 2 == 0) steps = sprintf("%d=%.2f", 25 + i % 48, rate + 1)
        if (i % 4 == 0) steps = steps ";" sprintf("%d=%.2f", 80 + i % 40, rate + 2)
      }
      if (kind == 4) { rate = ""; payment = int(amount / (years * 5)) + 1 }
      if (kind == 5 && i % 5 == 0) { years = ""; payment = int(amount / 40) + 5 }
      printf "%s,%s,%s,%s,%s,%s,%s,%s,%s,%s,%s,%s,\"%s\"\n", i, f, amount, rate, years, payment,
        first, made, odd, advance, compounding, only, steps
    }
  }'
}

make_loans "$loans" 0 >"$work/loans.csv"
make_terms "$loans" >"$work/terms.csv"
make_terms "$((loans / 10))" >"$work/few-terms.csv"
make_loans "$loans" 1 >"$work/extras.csv"
make_loans "$((loans / 10))" 0 >"$work/few.csv"
make_loans "$((loans / 10))" 1 >"$work/few-extras.csv"

failed=0
compare() {  # INPUT FORMAT [--schedule]
  local input="$1" format="$2" schedule="${3:-}" name
  name="$(basename "$input" .csv)-$format${schedule:+-schedule}"
  "$old" loan --batch "$work/$input" --format "$format" $schedule --jobs 1 \
    >"$work/old.out" 2>"$work/old.err" || true
  for jobs in 1 2 15; do
    "$new" loan --batch "$work/$input" --format "$format" $schedule --jobs "$jobs" \
      >"$work/new.out" 2>"$work/new.err" || true
    if cmp -s "$work/old.out" "$work/new.out" && cmp -s "$work/old.err" "$work/new.err"; then
      echo "same   $name, --jobs $jobs ($(wc -c <"$work/new.out") bytes)"
    else
      echo "DIFFER $name, --jobs $jobs"
      cmp "$work/old.out" "$work/new.out" | head -1 || true
      failed=1
    fi
  done
}
for format in csv json; do
  compare loans.csv "$format"
  compare extras.csv "$format"
  compare terms.csv "$format"
  compare few.csv "$format" --schedule
  compare few-extras.csv "$format" --schedule
  compare few-terms.csv "$format" --schedule
done
exit "$failed"
