#!/usr/bin/env bash
# The terminal the program is given: a type that cannot address the cursor is refused, the size
# is the pane's whatever LINES and COLUMNS say, Alt sent as an Esc prefix is Alt, and pasted
# glyphs of control codes are not keys.
source "$(dirname "$0")/lib.sh"

start_shell
cooked="$(tty_modes)"

t send-keys "clear; TERM=dumb $BIN; echo EXIT=\$?" Enter
check "TERM=dumb is refused" wait_for '^quillmaster: cannot use the terminal type "dumb"$'
check "with status 1" wait_for '^EXIT=1$'
check "the tty as it was after TERM=dumb" test "$(tty_modes)" = "$cooked"

# Stale sizes in the environment, both ways.
t send-keys "clear; LINES=20 COLUMNS=60 $BIN; echo EXIT=\$?" Enter
check "LINES=20 COLUMNS=60 in 80 x 25: the title screen" wait_for 'Release 6\.00'
check "with its last lines" wait_for 'Press Alt\+F10 to toggle COLOR / MONOCHROME'
check "and no size complaint" test -z "$(screen | grep 'needs a terminal')"
t send-keys Escape
wait_for '^EXIT=0$'
t resize-window -x 60 -y 20
# (The longest Esc wait for this run, as no lone Esc is typed in it: on a loaded machine the
# Esc-prefixed keys below may reach the program in pieces further apart than the 25 ms a lone
# Esc waits for what follows.)
t send-keys "clear; ESCDELAY=1000 LINES=25 COLUMNS=80 $BIN; echo EXIT=\$?" Enter
check "LINES=25 COLUMNS=80 in 60 x 20 is told" wait_for '^QUILLMASTER needs a terminal of at least 80 x 25\.'
t resize-window -x 80 -y 25
check "at 80 x 25 the title screen" wait_for 'Release 6\.00'

# rxvt-unicode's and PuTTY's Alt+F10 (Esc, then F10) toggles the scheme: the frames turn from
# light blue (94) to white (97); their Alt+Up on the menu is not Esc back to the title screen.
t send-keys -H 1b 1b 5b 32 31 7e
check "Esc-prefixed Alt+F10 gives monochrome" wait_until frame_has '97m'
t send-keys -H 1b 1b 5b 32 31 7e
check "and colour again" wait_until frame_has '94m'
t send-keys Enter
wait_for ' 1\. Calculate a specific loan'
# A Down after them shows they were read: the bar moves from line 1 to line 2 of the menu.
t send-keys -H 1b 1b 5b 41 1b 1b 4f 42
t send-keys Down
check "Esc-prefixed Alt+Up and Alt+Down keep the menu" wait_until line_has ' 2\. Compare' '46m'

# Pasted into the company name, a note (Enter), a left arrow (Esc), an inverse bullet
# (Backspace) and the house (byte 127) are dropped; the field stays open.
t send-keys M-s
wait_for 'Alt\+C clears the entry field'
t send-keys M-c
wait_until row_matches 8 '^ ║ {76}║$'
t send-keys -l 'AB⌂C♪←◘'
check "the pasted name is ABC" wait_for '^ ║        ABC {65}║$'
check "the cursor stays after it" test "$(t display -p '#{cursor_x} #{cursor_y}')" = "13 7"
check "the program still runs" test "$(alternate_on)" = 1
finish
