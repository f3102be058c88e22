#!/usr/bin/env bash
# A quote of a loan with interest-only payments and a rate step, as headless Chromium renders it:
# the summary gives each run of payments, the chart marks where the terms change, the schedule
# has a line where each run starts, and the screenshot is not blank.
source "$(dirname "$0")/lib.sh"

cd "$WORK"
browser="$(command -v chromium || command -v chromium-browser || true)"
check "a browser is installed" test -n "$browser"
[ -n "$browser" ] || finish

env -u TERM "$BIN" loan --amount 200000 --rate 5 --years 30 --first-payment 01-01-2027 \
  --interest-only 24 --rate-from 61=7 --client "Mary Jones" --format html </dev/null \
  >quote.html 2>err && status=0 || status=$?
check "the quote is written" test "$status" -eq 0

flags=(--headless --disable-gpu --disable-quic --no-first-run --disable-background-networking
       --disable-component-update --disable-sync --user-data-dir="$WORK/profile")
[ "$(id -u)" -eq 0 ] && flags+=(--no-sandbox)
timeout 120 "$browser" "${flags[@]}" --dump-dom "file://$WORK/quote.html" >dom.html 2>browser.log
check "the browser reads the page" test -s dom.html
for shown in '24 INTEREST-ONLY PAYMENTS OF' 'FROM PAYMENT 25: 36 PAYMENTS OF' \
             'FROM PAYMENT 61: 299 PAYMENTS OF' 'MONTHLY AT 7.00 %' \
             'From payment 61: payments of' '<th>Paid</th>'; do
  check "the page shows $shown" grep -qF -- "$shown" dom.html
done
check "the chart marks the two changes" test "$(grep -o '<g class="step">' dom.html | wc -l)" -eq 2

printf '<!DOCTYPE html><html><body></body></html>' >blank.html
timeout 120 "$browser" "${flags[@]}" --window-size=900,1300 --screenshot="$WORK/stepped-quote.png" \
  "file://$WORK/quote.html" >>browser.log 2>&1
timeout 120 "$browser" "${flags[@]}" --window-size=900,1300 --screenshot="$WORK/blank.png" \
  "file://$WORK/blank.html" >>browser.log 2>&1
check "a screenshot is taken" test -s stepped-quote.png
check "and it is not blank" \
  test "$(stat -c %s stepped-quote.png)" -gt $((4 * $(stat -c %s blank.png)))
# Kept for a look: the build's e2e-artifacts folder.
artifacts="$(dirname "$BIN")/e2e-artifacts"
mkdir -p "$artifacts" 2>/dev/null &&
  cp stepped-quote.png "$artifacts/" && cp quote.html "$artifacts/stepped-quote.html" || true
finish
