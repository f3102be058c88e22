#!/usr/bin/env bash
# A loan's report printed from the real program into LPT1.PRN, a failing printer command, and
# a quit while a printer command never ends.
source "$(dirname "$0")/lib.sh"

# The report's client: name, street and city, up to the date field.
enter_client() {
  type_field "$1" 'Enter the STREET ADDRESS of your client'
  type_field "$2" 'Enter the CITY, STATE and ZIP CODE of your client'
  type_field "$3" 'Enter the DATE when the first payment is due'
}

# From the title screen: the loan, its summary, and its report sent to the printer: S the
# summary only (the default), T the table and summary.
print_from_the_title() {
  enter_monthly_loan
  t send-keys Enter
  wait_for '\[ENTER\]=Continue'
  t send-keys Enter
  wait_for ' 2\. Print the report'
  t send-keys 2
  wait_for 'Enter the NAME of your client'
  enter_client "" "" ""
  t send-keys Enter
  wait_for 'S=Summary only'
  t send-keys "${1:-S}"
  wait_for '\[ENTER\] when your printer is ready'
  t send-keys Enter
}

start_shell
start_program
enter_monthly_loan
t send-keys Enter
wait_for '\[ENTER\]=Continue'
t send-keys Enter
wait_for ' 2\. Print the report'
t send-keys 2
check "the client details" wait_for 'Enter the NAME of your client'
enter_client "ACME TOOLS" "1 MAIN ST" "SPRINGFIELD"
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
print_from_the_title
check "the failure is shown" wait_for 'THE REPORT WAS NOT PRINTED'
check "with the command's message" wait_for 'out of paper'
t send-keys N
check "the report menu after giving up" wait_for ' 1\. Display the report'
t send-keys 6
check "the exit after a failure" wait_for 'EXIT=0'
check "the terminal restored" test "$(alternate_on)" = 0

# A file-size limit, with SIGXFSZ at its default: at start the record cannot be written, and a
# report that would take LPT1.PRN past the limit fails on screen and leaves it as it was.
mkdir "$WORK/limited"
head -c 3500 /dev/zero | tr '\0' 'x' >"$WORK/limited/LPT1.PRN"
cp "$WORK/limited/LPT1.PRN" "$WORK/before.prn"
t send-keys "clear; cd $WORK/limited; (ulimit -f 0; exec $BIN); echo EXIT=\$?" Enter
check "a limit of 0: the program starts" wait_for 'Release 6\.00'
check "and says the settings cannot be saved" wait_for 'QUILLMST.CFG cannot be saved \(File too large\)'
check "no temporary is left" test -z "$(ls -A "$WORK/limited" | grep -v '^LPT1.PRN$')"
t send-keys Escape
check "and ends as usual" wait_for 'EXIT=0'
t send-keys "clear; (ulimit -f 4; exec $BIN); echo EXIT=\$?" Enter
wait_for 'Release 6\.00'
print_from_the_title T
check "a limit of 4 KiB: the print fails on screen" wait_for 'THE REPORT WAS NOT PRINTED'
check "with the reason" wait_for 'File too large'
check "LPT1.PRN is as it was" cmp -s "$WORK/limited/LPT1.PRN" "$WORK/before.prn"
t send-keys N
wait_for ' 1\. Display the report'
t send-keys 6
check "the exit after a failed print" wait_for 'EXIT=0'
t send-keys "cd $WORK" Enter

# A printer command that never ends: SIGTERM and Ctrl+C end it and the program at once, while
# the report is being sent. Everything the program draws is kept (tmux's pipe-pane): had it waited
# until the printer's time limit gave the run up, the failure would have been drawn before the
# exit.
marker="qm-e2e-print-$$"
command_runs() { pgrep -f "yes $marker" >/dev/null; }
command_gone() { ! command_runs; }
for quit in TERM C-c; do
  drawn="$WORK/drawn-$quit"
  t pipe-pane "cat >$drawn"
  t send-keys "clear; QUILLMASTER_PRINTER='|cat >/dev/null; yes $marker' $BIN; echo EXIT=\$?" Enter
  wait_for 'Release 6\.00'
  print_from_the_title
  check "$quit: printing" wait_for 'PRINTING THE REPORT,'
  check "$quit: the command runs" wait_until command_runs
  if [ "$quit" = TERM ]; then kill -s TERM "$(program_pid)"; else t send-keys C-c; fi
  check "$quit ends the program" wait_for 'EXIT=0'
  wait_until grep -q 'EXIT=0' "$drawn"
  t pipe-pane
  check "$quit ends it while printing, before the printer's limit" \
    test "$(grep -c 'PRINTED' "$drawn")" -eq 0
  # A killed process takes a moment to go.
  check "$quit leaves no process of the command" wait_until command_gone
  check "$quit restores the terminal" test "$(alternate_on)" = 0
done
finish
