#!/usr/bin/env bash
# The real program in tmux: start in an empty folder, the title screen, the menu, the exit.
source "$(dirname "$0")/lib.sh"

start_shell
start_program

check "the title screen" wait_for 'QUILLMASTER \(tm\)   Release 6\.00'
check "the default company name" wait_for 'Y O U R   C O M P A N Y   N A M E   H E R E'
check "the key help" wait_for '\[ENTER\]=Continue    <Esc>=Quit'
check "the colour toggle line" wait_for 'Press Alt\+F10 to toggle COLOR / MONOCHROME'
check "the clock" wait_for '[ 01][0-9]:[0-5][0-9] [ap]m'
check "the alternate screen" test "$(alternate_on)" = 1
check "QUILLMST.CFG holds one record" test "$(stat -c %s "$WORK/QUILLMST.CFG")" = 256

# Alt+F10: the frames turn from light blue (94) to white (97).
check "colour frames" bash -c "tmux -L $SOCK capture-pane -p -e | head -1 | grep -q '94m'"
t send-keys M-F10
sleep 0.5
check "monochrome frames" bash -c "tmux -L $SOCK capture-pane -p -e | head -1 | grep -q '97m'"
t send-keys M-F10
sleep 0.5
check "colour again" bash -c "tmux -L $SOCK capture-pane -p -e | head -1 | grep -q '94m'"

t send-keys Enter
check "the main menu" wait_for ' 1\. Calculate a specific loan'
check "its key help" wait_for 'Alt\+S=Setup   <Esc>=Abort'
t send-keys Down
sleep 0.3
check "the bar on line 2" bash -c "tmux -L $SOCK capture-pane -p -e | grep ' 2\. Compare' | grep -q '46m'"
t send-keys Escape
check "Esc goes back to the title" wait_for '\[ENTER\]=Continue    <Esc>=Quit'
t send-keys Enter
check "the menu again" wait_for ' 4\. Exit QUILLMASTER \(tm\)'
t send-keys 4
check "the exit status" wait_for 'EXIT=0'
check "the terminal restored" test "$(alternate_on)" = 0
t send-keys "echo alive-\$((6*7))" Enter
check "the shell answers" wait_for 'alive-42'

# Alt+F10 and the menu keys under the other terminal types.
for term in screen xterm-256color; do
  t send-keys "clear; TERM=$term $BIN; echo EXIT=\$?" Enter
  wait_for 'Release 6\.00'
  t send-keys M-F10
  sleep 0.5
  check "Alt+F10 under $term" bash -c "tmux -L $SOCK capture-pane -p -e | head -1 | grep -Eq '97m|1m'"
  t send-keys Enter
  wait_for ' 1\. Calculate a specific loan'
  t send-keys Up
  sleep 0.3
  check "Up wraps to the exit line under $term" bash -c "tmux -L $SOCK capture-pane -p -e | grep ' 4\. Exit' | grep -Eq '47m|7m'"
  t send-keys Enter
  check "the exit under $term" wait_for 'EXIT=0'
done
finish
