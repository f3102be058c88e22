# Helpers for driving the real program in a tmux pane of 80 x 25.
# Source this with the binary's path in $1 (and a script's case in $2, if it has cases). Every
# run has its own tmux server and folder, so tests run in parallel.
set -euo pipefail

BIN="$(realpath "$1")"
SOCK="qm-e2e-$(basename "$0" .sh)${2:+-$2}-$$"
WORK="$(mktemp -d "${TMPDIR:-/tmp}/qm-e2e.XXXXXX")"
FAILURES=0

cleanup() {
  tmux -L "$SOCK" kill-server 2>/dev/null || true
  # A program killed with the server may still be writing into the folder for a moment.
  local until=$((SECONDS + 30))
  until rm -rf "$WORK" 2>/dev/null || [ "$SECONDS" -ge "$until" ]; do
    sleep 0.1
  done
}
trap cleanup EXIT

t() { tmux -L "$SOCK" "$@"; }

# Starts a shell in a new pane inside $WORK (or the folder given).
start_shell() {
  local dir="${1:-$WORK}"
  tmux -L "$SOCK" -f /dev/null new-session -d -x 80 -y 25 -c "$dir" \
    "env -i PATH=$PATH HOME=$WORK TERM=tmux-256color LANG=C.UTF-8 ESCDELAY=25 \
     ASAN_OPTIONS=${ASAN_OPTIONS:-} UBSAN_OPTIONS=${UBSAN_OPTIONS:-} PS1='$ ' bash --norc --noprofile"
  t set-option -g status off >/dev/null
  wait_for '\$'
}

# Starts the program from the shell; its exit status is printed as EXIT=n afterwards.
start_program() {
  t send-keys "clear; $BIN $*; echo EXIT=\$?" Enter
  wait_for 'Release 6.00'
}

# Types one field's text and Enter into the field on screen, then waits for the pattern of what
# follows (mostly the next field's prompt). A field throws away keys typed before it opens, so
# nothing may be typed for the next one before its prompt shows.
type_field() {
  [ -z "$1" ] || t send-keys -l "$1"
  t send-keys Enter
  wait_for "$2"
}

# From the title screen: a monthly loan of 10000 at 12 % over the years given (1 by default),
# without points, fees or balloon, up to its date field.
enter_monthly_loan() {
  t send-keys Enter
  wait_for ' 1\. Calculate a specific loan'
  t send-keys 1
  wait_for 'Do you want to calculate for:'
  t send-keys 1
  wait_for 'Enter the NET AMOUNT to the borrower'
  type_field 10000 'Enter NUMBER OF POINTS'
  type_field 0 'Enter ADDITIONAL CHARGES'
  type_field 0 'Enter the INTEREST RATE'
  type_field 12 'Enter the TERM of the loan'
  type_field "${1:-1}" 'Enter BALLOON PAYMENT'
  type_field "" 'Enter the DUE DATE for the first payment'
}

screen() { t capture-pane -p; }
screen_with_attributes() { t capture-pane -p -e; }
# The tests below look at the screen taken whole, and their last grep reads all its input: a grep
# that stops at a match could cut a writer off with SIGPIPE, which pipefail counts as no match.
# True when the screen shows a pattern (grep -E).
shows() {
  local text
  text="$(screen)" && grep -Eq -- "$1" <<<"$text"
}
# True when row n (1 to 25) of the screen matches a pattern.
row_matches() {
  local text
  text="$(screen)" && sed -n "$1p" <<<"$text" | grep -E -- "$2" >/dev/null
}
# True when the screen's first line, the title frame, with its attributes matches a pattern
# (such as 94m, the SGR code of light blue).
frame_has() {
  local text
  text="$(screen_with_attributes)" && sed -n 1p <<<"$text" | grep -E -- "$1" >/dev/null
}
# True when a line with the text's pattern has an attribute matching the second pattern.
line_has() {
  local text
  text="$(screen_with_attributes)" && grep -E -- "$1" <<<"$text" | grep -E -- "$2" >/dev/null
}
alternate_on() { t display -p '#{alternate_on}'; }
program_pid() { pgrep -P "$(t display -p '#{pane_pid}')" | head -1; }
# The bytes a process has read so far, from files and the terminal alike.
bytes_read() { sed -n 's/^rchar: //p' "/proc/$1/io"; }
# True when a process has read more than so many bytes.
read_past() { test "$(bytes_read "$1")" -gt "$2"; }

# What a program can leave behind in the pane, and the tty's modes as the shell sees them.
pane_modes() { t display -p '#{alternate_on} #{cursor_flag} #{keypad_cursor_flag} #{keypad_flag}'; }
tty_modes() {
  rm -f "$WORK/tty"
  t send-keys "clear; stty -g >$WORK/tty.new && mv $WORK/tty.new $WORK/tty" Enter
  wait_until test -s "$WORK/tty"
  cat "$WORK/tty"
}

# The calls that led here, innermost first, for a message.
called_from() {
  local i where=""
  for ((i = 1; i < ${#FUNCNAME[@]}; i++)); do
    where+=" ${BASH_SOURCE[i]##*/}:${BASH_LINENO[i - 1]}"
  done
  echo "${where# }"
}

# How long a wait gives a step, in seconds: far more than any step takes, so that a loaded
# machine only makes a test slower (QM_E2E_WAIT sets another).
WAIT_SECONDS="${QM_E2E_WAIT:-90}"

# Waits for a command to succeed, trying it again and again until WAIT_SECONDS have passed; if
# it never does, says so with the screen.
wait_until() {
  local until=$((SECONDS + WAIT_SECONDS))
  until "$@"; do
    if [ "$SECONDS" -ge "$until" ]; then
      {
        echo "timed out after $WAIT_SECONDS s waiting until: $* (at $(called_from))"
        echo "the screen:"
        screen || echo "(none: the tmux server is gone)"
      } >&2
      return 1
    fi
    sleep 0.05
  done
}

# Waits for a pattern on the screen.
wait_for() { wait_until shows "$1"; }

check() {
  local what="$1"
  shift
  if "$@"; then
    echo "ok: $what"
  else
    echo "FAILED: $what" >&2
    FAILURES=$((FAILURES + 1))
  fi
}

finish() {
  if [ "$FAILURES" -ne 0 ]; then
    echo "$FAILURES check(s) failed" >&2
    exit 1
  fi
}
