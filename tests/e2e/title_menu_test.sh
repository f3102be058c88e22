#!/usr/bin/env bash
# The real program in tmux: start in an empty folder, the title screen, the menu, the exit.
source "$(dirname "$0")/lib.sh"

start_shell
start_program

check "the title screen" wait_for 'QUILLMASTER \(tm\)   Release 6\.00'
check "the default company name" wait_for 'Y O U R   C O M P A N Y   N A M E   H E R E'
check "the key help" wait_for '\[ENTER\]=Continue    <Esc>=Quit'
check "the colour toggle line" wait_for 'Press Alt\+F10 to toggle COLOR / MONOCHROME'
# The clock; a screen set up in the minute after midnight shows it only from 00:01 on (the
# title screen's animation draws it then), so a start in that minute waits for the next one.
clock_shown() {
  while [ "$(date +%H%M)" = 0000 ]; do sleep 0.5; done
  wait_for '[ 01][0-9]:[0-5][0-9] [ap]m'
}
check "the clock" clock_shown
check "the alternate screen" test "$(alternate_on)" = 1
check "QUILLMST.CFG holds one record" test "$(stat -c %s "$WORK/QUILLMST.CFG")" = 256

# Alt+F10: the frames turn from light blue (94) to white (97).
check "colour frames" frame_has '94m'
t send-keys M-F10
check "monochrome frames" wait_until frame_has '97m'
t send-keys M-F10
check "colour again" wait_until frame_has '94m'

t send-keys Enter
check "the main menu" wait_for ' 1\. Calculate a specific loan'
check "its key help" wait_for 'Alt\+S=Setup   <Esc>=Abort'
t send-keys Down
check "the bar on line 2" wait_until line_has ' 2\. Compare' '46m'
t send-keys Escape
check "Esc goes back to the title" wait_for '\[ENTER\]=Continue    <Esc>=Quit'
t send-keys Enter
check "the menu again" wait_for ' 4\. Exit QUILLMASTER \(tm\)'
t send-keys 4
check "the exit status" wait_for 'EXIT=0'
check "the terminal restored" test "$(alternate_on)" = 0
t send-keys "echo alive-\$((6*7))" Enter
check "the shell answers" wait_for 'alive-42'

# Alt+F10 and the menu keys under the other terminal types. In monochrome the frames are white
# (97, or bold 37 under screen) and the bar is on white (47); before the keys are read the frames
# are blue and the exit line is white text (37) on black.
for term in screen xterm-256color; do
  t send-keys "clear; TERM=$term $BIN; echo EXIT=\$?" Enter
  wait_for 'Release 6\.00'
  t send-keys M-F10
  check "Alt+F10 under $term" wait_until frame_has '(97|37)m'
  t send-keys Enter
  wait_for ' 1\. Calculate a specific loan'
  t send-keys Up
  check "Up wraps to the exit line under $term" wait_until line_has ' 4\. Exit' '47m'
  t send-keys Enter
  check "the exit under $term" wait_for 'EXIT=0'
done
finish
