#!/usr/bin/env bash
# Started at 80 x 24, the program says the terminal is too small and writes nothing: QUILLMST.CFG
# is made only once the terminal grows to 80 x 25 and the screens start, and never when the
# operator leaves the notice with Ctrl+C.
# Cases: resize interrupt
source "$(dirname "$0")/lib.sh"

start_shell
t resize-window -x 80 -y 24
wait_until test "$(t display -p '#{window_height}')" = 24
t send-keys "clear; $BIN; echo EXIT=\$?" Enter
check "80 x 24 is told" wait_for 'needs a terminal of at least 80 x 25\. This one is 80 x 24'
check "no configuration file while the notice shows" test ! -e "$WORK/QUILLMST.CFG"
case "$2" in
  resize)
    t resize-window -x 80 -y 25
    check "at 80 x 25 the title screen starts" wait_for 'Release 6\.00'
    check "and the configuration file is made" wait_until test -s "$WORK/QUILLMST.CFG"
    t send-keys Escape
    check "the exit" wait_for 'EXIT=0'
    ;;
  interrupt)
    t send-keys x C-c
    check "Ctrl+C at the notice ends the program" wait_for 'EXIT=0'
    check "without a configuration file" test ! -e "$WORK/QUILLMST.CFG"
    ;;
esac
finish
