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
