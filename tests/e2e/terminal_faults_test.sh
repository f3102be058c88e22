#!/usr/bin/env bash
# Terminal faults on one kind of screen, named after the binary: an entry field, the schedule, a
# help screen or the printer prompt. A resize to 60 x 20 and back redraws the screen whole;
# SIGINT, SIGTERM, SIGHUP, SIGQUIT and Ctrl+C end the program through its exit, a SIGSEGV from
# outside ends it as a crash; every time the terminal is left as it was and the shell answers.
# Cases: entry_field schedule help printer_prompt
source "$(dirname "$0")/lib.sh"

open_menu() {
  t send-keys Enter
  wait_for ' 1\. Calculate a specific loan'
}

# The loan's first field with a figure half typed.
open_entry_field() {
  open_menu
  t send-keys 1
  wait_for 'Do you want to calculate for:'
  t send-keys 1
  wait_for 'Enter the NET AMOUNT to the borrower'
  t send-keys -l 12345
  wait_for 'Amount of loan +12345'
}

# A depreciation's schedule, scrolled to its second page.
open_schedule() {
  open_menu
  t send-keys 3
  wait_for 'Do you want to calculate for:'
  t send-keys 1
  wait_for 'Enter the PURCHASE PRICE'
  type_field 5000 'Enter the EXPECTED LIFE'
  type_field 24 'Enter the SCRAP VALUE'
  type_field 500 '24 MONTHLY Depreciation Figures'
  t send-keys PgDn
  wait_for ' 13 +187\.50 +180\.00'
}

# The printer prompt of the depreciation's report.
open_printer_prompt() {
  open_schedule
  t send-keys P
  wait_for 'Enter the NAME of your client'
  type_field "ACME TOOLS" 'Enter the STREET ADDRESS'
  type_field "" 'Enter the CITY, STATE and ZIP CODE'
  type_field "" 'Describe the EQUIPMENT'
  type_field "" 'Enter any ID or SERIAL NUMBER'
  type_field "" 'Enter the DATE when the equipment was purchased'
  type_field "" 'S=Summary only'
  t send-keys S
  wait_for '\[ENTER\] when your printer is ready'
}

open_help() {
  open_entry_field
  t send-keys '?'
  wait_for 'Press any key to return to the program'
}

kind="${2:-}"
if [ -z "$kind" ] || ! declare -F "open_$kind" >/dev/null; then
  echo "usage: $0 BINARY entry_field|schedule|help|printer_prompt" >&2
  exit 2
fi

# The screen with its attributes, the clock blanked (it may turn over meanwhile).
shown() { screen_with_attributes | sed -E 's/[ 01][0-9]:[0-5][0-9] [ap]m/--:-- --/'; }
is_shown() { [ "$(shown)" = "$1" ]; }

# Waits for the screen to be the one given; if it never is, shows how they differ.
wait_shown() {
  wait_until is_shown "$1" 2>/dev/null && return 0
  echo "timed out waiting for the screen as it was (at $(called_from)):" >&2
  diff <(echo "$1") <(shown) >&2
  return 1
}

start_shell
cooked="$(tty_modes)"
expected_modes="$(pane_modes)"

declare -A exit_status=([INT]=0 [TERM]=0 [HUP]=0 [QUIT]=0 [C-c]=0 [SEGV]=139)
for ending in INT TERM HUP QUIT C-c SEGV; do
  what="$ending on the $kind"
  start_program
  "open_$kind"
  before="$(shown)"
  t resize-window -x 60 -y 20
  check "$what: 60 x 20 is told" wait_for '^QUILLMASTER needs a terminal of at least 80 x 25\.'
  t resize-window -x 80 -y 25
  check "$what: redrawn whole" wait_shown "$before"
  if [ "$ending" = C-c ]; then
    t send-keys C-c
  else
    kill -s "$ending" "$(program_pid)"
  fi
  check "$what: exit status ${exit_status[$ending]}" wait_for "^EXIT=${exit_status[$ending]}\$"
  check "$what: pane restored" test "$(pane_modes)" = "$expected_modes"
  check "$what: tty restored" test "$(tty_modes)" = "$cooked"
  t send-keys "clear; echo alive-\$((6*7))" Enter
  check "$what: the shell answers" wait_for '^alive-42$'
done
finish
