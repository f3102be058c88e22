#!/usr/bin/env bash
# A client's quote as HTML, checked in a real browser: headless Chromium renders the page the
# command writes, its DOM holds the figures and the chart's paths, and its screenshot is not blank.
source "$(dirname "$0")/lib.sh"

cd "$WORK"
browser="$(command -v chromium || command -v chromium-browser || true)"
check "a browser is installed" test -n "$browser"
[ -n "$browser" ] || finish

# The company heading from a configuration file: the program's own default record.
printf '\x7f%-56s%-60s%-60s%-24s' "QUILL & SONS" "12 HIGH STREET" "SPRINGFIELD, IL" "555-0100" \
  >QUILLMST.CFG
env -u TERM "$BIN" loan --amount 200000 --rate 6.5 --years 30 --first-payment 01-01-2027 \
  --extra 200 --client "Mary Jones" --company QUILLMST.CFG --format html </dev/null \
  >quote.html 2>err && status=0 || status=$?
check "the quote is written" test "$status" -eq 0
check "it names no script and fetches nothing" test -z "$(grep -Ei '<script|src=|href=' quote.html)"

flags=(--headless --disable-gpu --disable-quic --no-first-run --disable-background-networking
       --disable-component-update --disable-sync --user-data-dir="$WORK/profile")
[ "$(id -u)" -eq 0 ] && flags+=(--no-sandbox)
timeout 120 "$browser" "${flags[@]}" --dump-dom "file://$WORK/quote.html" >dom.html 2>browser.log
check "the browser reads the page" test -s dom.html
for figure in 'QUILL &amp; SONS' 'Mary Jones' '1,264.14' 'PAYMENTS WITH THE EXTRAS' 'INTEREST SAVED' \
              '10-01-2047' 'Interest paid during calendar year 2027'; do
  check "the page shows $figure" grep -q -- "$figure" dom.html
done
for path in balance interest balance-with-extras; do
  check "the chart has its $path path" grep -Eq "<path[^>]*id=\"$path\" d=\"M[0-9]" dom.html
done

# The Truth-in-Lending box of a loan with fees financed, read from the rendered page: the total
# of payments is the amount financed and the finance charge, and the APR is the rate at which the
# payments the schedule lists are worth the amount financed, solved here by bisection.
env -u TERM "$BIN" loan --amount 10000 --rate 12 --years 5 --fees 200 --first-payment 02-01-2027 \
  --format html </dev/null >box.html 2>>err
timeout 120 "$browser" "${flags[@]}" --dump-dom "file://$WORK/box.html" >box-dom.html 2>>browser.log
shown() { sed -n "s/.*id=\"$1\">\([^<]*\)<.*/\1/p" box-dom.html | head -1; }
dollars() { tr -d '$,' <<<"$1"; }
apr="$(shown apr)" charge="$(dollars "$(shown finance-charge)")"
financed="$(dollars "$(shown amount-financed)")" total="$(dollars "$(shown total-of-payments)")"
schedule="$(shown payment-schedule)"
check "the box shows the four figures" test "$apr|$charge|$financed|$total" = \
  "12.88 %|3613.68|10000.00|13613.68"
line_of() { grep -n -- "$1" box-dom.html | head -1 | cut -d: -f1; }
check "the box comes before the summary" test "$(line_of 'id="apr"')" -le "$(line_of '>Summary<')"
check "the worksheet's figures stay in the summary" \
  grep -q 'TOTAL AMOUNT FINANCED</td><td class="figure">$10,200.00<' box-dom.html
check "the schedule's first column is No." grep -q '<th>No.</th>' box-dom.html
check "the total of payments is the amount financed and the finance charge" \
  awk -v t="$total" -v f="$financed" -v c="$charge" \
  'BEGIN { exit !(sprintf("%.0f", t * 100) == sprintf("%.0f", f * 100 + c * 100)) }'
# "59 monthly payments of $226.89 from 02-01-2027, then $227.17 on 01-01-2032"
read -r count each last <<<"$(sed -E 's/^([0-9]+) monthly payments of \$([0-9.,]+) from [0-9-]+, then \$([0-9.,]+) on [0-9-]+$/\1 \2 \3/' \
  <<<"$schedule" | tr -d ',')"
check "the payment schedule is read" test -n "$last"
check "the payments listed come to the total of payments" \
  awk -v n="$count" -v p="$each" -v l="$last" -v t="$total" \
  'BEGIN { exit !(sprintf("%.2f", n * p + l) == sprintf("%.2f", t)) }'
solved="$(awk -v n="$count" -v p="$each" -v l="$last" -v a="$financed" 'BEGIN {
  lo = 0; hi = 1
  for (k = 0; k < 200; k++) {
    i = (lo + hi) / 2; v = l / (1 + i) ^ (n + 1)
    for (j = 1; j <= n; j++) v += p / (1 + i) ^ j
    if (v > a) lo = i; else hi = i
  }
  printf "%.2f %%", lo * 1200 }')"
check "the APR is that of the payments on the amount financed ($solved)" test "$apr" = "$solved"

# The screenshot of the page against one of an empty page of the same size.
printf '<!DOCTYPE html><html><body></body></html>' >blank.html
timeout 120 "$browser" "${flags[@]}" --window-size=900,1200 --screenshot="$WORK/quote.png" \
  "file://$WORK/quote.html" >>browser.log 2>&1
timeout 120 "$browser" "${flags[@]}" --window-size=900,1200 --screenshot="$WORK/blank.png" \
  "file://$WORK/blank.html" >>browser.log 2>&1
check "a screenshot is taken" test -s quote.png
check "and it is not blank" test "$(stat -c %s quote.png)" -gt $((4 * $(stat -c %s blank.png)))
# Kept for a look: the build's e2e-artifacts folder, when the build directory is known.
artifacts="$(dirname "$BIN")/e2e-artifacts"
mkdir -p "$artifacts" 2>/dev/null && cp quote.png quote.html "$artifacts/" 2>/dev/null || true
# Printed to PDF by the same browser, as the README shows.
timeout 120 "$browser" "${flags[@]}" --print-to-pdf="$WORK/quote.pdf" "file://$WORK/quote.html" \
  >>browser.log 2>&1
check "it prints to PDF" bash -c "head -c 5 '$WORK/quote.pdf' | grep -q '%PDF-'"
finish
