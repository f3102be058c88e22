#!/usr/bin/env bash
# The README and the manual page name the output's columns and keys, and the limits of --jobs,
# as the program writes and takes them.
source "$(dirname "$0")/lib.sh"

ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
README="$ROOT/README.md"
PAGE="$ROOT/man/quillmaster.1"
cd "$WORK"

# The keys of the JSON object on standard input: its own, or those of its member named $1.
json_keys() {
  awk -v member="${1:-}" '
    { text = text $0 }
    END {
      n = length(text)
      for (i = 1; i <= n; i++) {
        c = substr(text, i, 1)
        if (c == "\"") {
          s = ""
          for (i++; i <= n && substr(text, i, 1) != "\""; i++) {
            if (substr(text, i, 1) == "\\") i++
            s = s substr(text, i, 1)
          }
          if (substr(text, i + 1, 1) != ":") continue
          if (depth == 1) last = s
          if ((member == "" && depth == 1) || (within && depth == 2)) print s
        } else if (c == "{" || c == "[") {
          depth++
          if (depth == 2 && c == "{" && member != "" && last == member) within = 1
        } else if (c == "}" || c == "]") {
          if (depth == 2) within = 0
          depth--
        }
      }
    }'
}
# The words of a comma-separated line, one a line.
words() { tr -d '\r' | tr ',' '\n'; }
# The .B/.BR names of the manual page's lines from the one matching $1 to the one matching $2.
page_names() {
  sed -n "/$1/,/$2/p" "$PAGE" | grep -oE '^\.BR? [a-z_]+' | sed -E 's/^\.BR? //'
}

loan=(loan --amount 10000 --rate 12 --years 5 --first-payment 2025-01-31)
summary_csv="$("$BIN" "${loan[@]}" --format csv </dev/null | head -1 | words)"
summary_json="$("$BIN" "${loan[@]}" --format json </dev/null | json_keys)"
extras_csv="$("$BIN" "${loan[@]}" --extra 200 --format csv </dev/null | head -1 | words)"
extras_json="$("$BIN" "${loan[@]}" --extra 200 --format json </dev/null)"
check "the program writes a summary" test "$(wc -l <<<"$summary_csv")" -ge 15

# The CSV summary's columns, in order, as the README and the page list them.
readme_csv="$(sed -n '/summary is one row of/,/first_payment`/p' "$README" | grep -oE '`[a-z_,]+`' |
  tr -d '`\n' | words)"
check "the README lists the CSV summary's columns in order" \
  test "$readme_csv" = "$summary_csv"
check "the page lists the CSV summary's columns in order" \
  test "$(page_names "summary as one row of" '^\.B first_payment')" = "$summary_csv"

# JSON: the same names as keys, with the figures given under inputs, named as the batch's
# columns.
check "the JSON summary's keys are the CSV's and inputs" \
  test "$(sort <<<"$summary_json")" = "$(printf '%s\ninputs\n' "$summary_csv" | sort)"
batch_columns="$(grep -oE '`frequency,amount,[a-z_,]+`' "$README" | head -1 | tr -d '`' | words)"
inputs="$("$BIN" "${loan[@]}" --format json </dev/null | json_keys inputs)"
check "the JSON has inputs" test -n "$inputs"
while read -r key; do
  check "input $key is a batch column of the README" grep -qx "$key" <<<"$batch_columns"
done <<<"$inputs"

# The extras' figures: after the summary's columns in CSV, in an extras object in JSON; each is
# named by a sentence of the README that says so.
extras="$(json_keys extras <<<"$extras_json")"
check "the JSON has an extras object" test -n "$extras"
check "no extras' figure stands in the JSON summary" \
  test -z "$(json_keys <<<"$extras_json" | grep -xF "$extras")"
check "the CSV's columns after the summary's are they" \
  test "$(tail -n +"$(($(wc -l <<<"$summary_csv") + 1))" <<<"$extras_csv")" = "$extras"
sentences="$(tr '\n' ' ' <"$README" | sed 's/\. /.\n/g')"
while read -r key; do
  check "the README puts $key in the extras object" \
    grep -qE "\`$key\`.*an \`extras\` object" <<<"$sentences"
done <<<"$extras"
extra_option="$(sed -n '/^\.BI \\-\\-extra " A"/,/^\.TP/p' "$PAGE" | tr '\n' ' ')"
check "the page's --extra puts them in an extras object" \
  grep -qE -- '\.B extras object' <<<"$extra_option"

# --jobs: the limits both documents give are the ones the program takes and refuses.
readme_jobs="$(grep -E '^\| `--jobs N`' "$README" | grep -oE '\(1 to [0-9]+' | grep -oE '[0-9]+$')"
page_jobs="$(sed -n '/^\.BI \\-\\-jobs/,/^\.TP/p' "$PAGE" | grep -oE '\(1 to [0-9]+' |
  grep -oE '[0-9]+$')"
check "the README gives the most jobs ($readme_jobs)" test -n "$readme_jobs"
check "the page gives the same most ($page_jobs)" test "$page_jobs" = "$readme_jobs"
jobs_status() {
  printf 'amount,rate,years\n1000,5,1\n' | "$BIN" loan --batch --jobs "$1" >/dev/null 2>"$WORK/err" &&
    status=0 || status=$?
}
for jobs in 1 "$readme_jobs"; do
  jobs_status "$jobs"
  check "--jobs $jobs is taken" test "$status" -eq 0
done
for jobs in 0 "$((readme_jobs + 1))"; do
  jobs_status "$jobs"
  check "--jobs $jobs is refused" test "$status" -eq 2
  check "--jobs $jobs is refused with the documented limits" \
    grep -qF -- "--jobs $jobs: the jobs must be a whole number from 1 to $readme_jobs" "$WORK/err"
done
finish
