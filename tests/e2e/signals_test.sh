#!/usr/bin/env bash
# Signals, Ctrl+C and a resize: the program leaves through its exit, or dies of a signal whose
# default is to end it, and the terminal is restored either way.
source "$(dirname "$0")/lib.sh"

start_shell
cooked="$(tty_modes)"
expected_modes="$(pane_modes)"

# Every other signal whose default ends the process: the terminal is put back, then the program
# dies of that signal as its default says (the shell reports 128 + its number).
for signal in USR1 USR2 ALRM VTALRM PROF XCPU SYS TRAP IO PWR STKFLT RTMIN RTMAX; do
  start_program
  kill -s "$signal" "$(program_pid)"
  check "SIG$signal ends the program by the signal" wait_for "^EXIT=$((128 + $(kill -l "$signal")))\$"
  check "SIG$signal leaves the pane as it was" test "$(pane_modes)" = "$expected_modes"
  check "SIG$signal leaves the tty sane" test "$(tty_modes)" = "$cooked"
done

# SIGXFSZ is ignored, so that a write past the file-size limit is an error the program reports.
start_program
kill -s XFSZ "$(program_pid)"
t send-keys Escape
check "SIGXFSZ is ignored" wait_for '^EXIT=0$'

for signal in TERM INT HUP QUIT; do
  start_program
  kill -s "$signal" "$(program_pid)"
  check "SIG$signal ends the program" wait_for 'EXIT=0'
  check "SIG$signal restores the terminal" test "$(alternate_on)" = 0
done

start_program
t send-keys C-c
check "Ctrl+C ends the program" wait_for 'EXIT=0'
check "Ctrl+C restores the terminal" test "$(alternate_on)" = 0

start_program
t send-keys Enter
wait_for ' 1\. Calculate a specific loan'
t resize-window -x 60 -y 20
check "a small terminal is told so" wait_for 'needs a terminal of at least 80 x 25'
t resize-window -x 80 -y 25
check "the screen comes back" wait_for ' 1\. Calculate a specific loan'
check "with its frame" wait_for 'Alt\+S=Setup'
kill -s SEGV "$(program_pid)"
check "a crash restores the terminal" wait_for 'EXIT=1[0-9][0-9]'
check "no alternate screen after a crash" test "$(alternate_on)" = 0
t send-keys "echo alive-\$((6*7))" Enter
check "the shell answers" wait_for 'alive-42'
finish
