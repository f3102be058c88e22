#!/usr/bin/env bash
# A loan's report printed from the real program into LPT1.PRN, a failing printer command, and
# a quit while a printer command never ends.
source "$(dirname "$0")/lib.sh"

# From the title screen: a monthly loan of 10000 at 12 % over a year, up to its date field.
enter_loan() {
  t send-keys Enter
  wait_for ' 1\. Calculate a specific loan'
  t send-keys 1
  wait_for 'Do you want to calculate for:'
  t send-keys 1
  wait_for 'Enter the NET AMOUNT to the borrower'
  for field in 10000 0 0 12 1 ""; do type_field "$field"; done
}

start_shell
start_program
enter_loan
wait_for 'Enter the DUE DATE for the first payment'
t send-keys Enter
wait_for '\[ENTER\]=Continue'
t send-keys Enter
wait_for ' 2\. Print the report'
t send-keys 2
check "the client details" wait_for 'Enter the NAME of your client'
for field in "ACME TOOLS" "1 MAIN ST" "SPRINGFIELD"; do type_field "$field"; done
check "the first payment date" wait_for 'Enter the DATE when the first payment is due'
t send-keys Enter
check "the report choice" wait_for 'S=Summary only    T=Table and Summary'
t send-keys T
check "the printer prompt" wait_for '\[ENTER\] when your printer is ready'
t send-keys Enter
check "another report" wait_for 'Print another report \?  \(Y/N\)'
t send-keys N
check "back to the report menu" wait_for ' 1\. Display the report'

report="$WORK/LPT1.PRN"
check "the report file" test -s "$report"
check "prepared for the client" grep -q "PREPARED FOR:  ACME TOOLS" "$report"
check "the schedule title" grep -q "AMORTIZATION SCHEDULE" "$report"
check "lines end in CR LF" bash -c "head -1 '$report' | od -c | grep -q '\\\\r  \\\\n'"
check "a calendar-year line" grep -q "Interest paid during calendar year" "$report"
t send-keys 6
check "the exit" wait_for 'EXIT=0'

# A printer command that fails: its message is shown and nothing ends.
t send-keys "clear; QUILLMASTER_PRINTER='|echo out of paper >&2; exit 1' $BIN; echo EXIT=\$?" Enter
wait_for 'Release 6\.00'
enter_loan
t send-keys Enter
wait_for '\[ENTER\]=Continue'
t send-keys Enter
wait_for ' 2\. Print the report'
t send-keys 2
wait_for 'Enter the NAME of your client'
for field in "" "" ""; do type_field "$field"; done
t send-keys Enter
wait_for 'S=Summary only'
t send-keys S
wait_for '\[ENTER\] when your printer is ready'
t send-keys Enter
check "the failure is shown" wait_for 'THE REPORT WAS NOT PRINTED'
check "with the command's message" wait_for 'out of paper'
t send-keys N
check "the report menu after giving up" wait_for ' 1\. Display the report'
t send-keys 6
check "the exit after a failure" wait_for 'EXIT=0'
check "the terminal restored" test "$(alternate_on)" = 0

# A printer command that never ends: SIGTERM and Ctrl+C end it and the program at once.
marker="qm-e2e-print-$$"
ms() { date +%s%3N; }
command_runs() { pgrep -f "yes $marker" >/dev/null; }
# Waits up to 5 s for the command's processes to go, as a killed one takes a moment.
command_gone() {
  for _ in $(seq 1 100); do
    command_runs || return 0
    sleep 0.05
  done
  return 1
}
for quit in TERM C-c; do
  t send-keys "clear; QUILLMASTER_PRINTER='|cat >/dev/null; yes $marker' $BIN; echo EXIT=\$?" Enter
  wait_for 'Release 6\.00'
  enter_loan
  t send-keys Enter
  wait_for '\[ENTER\]=Continue'
  t send-keys Enter
  wait_for ' 2\. Print the report'
  t send-keys 2
  wait_for 'Enter the NAME of your client'
  for field in "" "" ""; do type_field "$field"; done
  t send-keys Enter
  wait_for 'S=Summary only'
  t send-keys S
  wait_for '\[ENTER\] when your printer is ready'
  t send-keys Enter
  check "$quit: printing" wait_for 'PRINTING THE REPORT,'
  check "$quit: the command runs" command_runs
  start=$(ms)
  if [ "$quit" = TERM ]; then kill -s TERM "$(program_pid)"; else t send-keys C-c; fi
  check "$quit ends the program" wait_for 'EXIT=0'
  check "$quit ends it within a moment" test $(($(ms) - start)) -lt 5000
  check "$quit leaves no process of the command" command_gone
  check "$quit restores the terminal" test "$(alternate_on)" = 0
done
finish
