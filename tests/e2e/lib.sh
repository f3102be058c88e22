# Helpers for driving the real program in a tmux pane of 80 x 25.
# Source this with the binary's path in $1.
set -euo pipefail

BIN="$(realpath "$1")"
SOCK="qm-e2e-$$-$RANDOM"
WORK="$(mktemp -d)"
FAILURES=0

cleanup() {
  tmux -L "$SOCK" kill-server 2>/dev/null || true
  for _ in 1 2 3 4 5; do
    rm -rf "$WORK" 2>/dev/null && break
    sleep 0.2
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

# Types one field's text and Enter; a field's start throws away keys typed ahead, so the next
# field must wait a moment.
type_field() {
  [ -n "$1" ] && t send-keys -l "$1"
  sleep 0.1
  t send-keys Enter
  sleep 0.2
}

screen() { t capture-pane -p; }
screen_with_attributes() { t capture-pane -p -e; }
alternate_on() { t display -p '#{alternate_on}'; }
program_pid() { pgrep -P "$(t display -p '#{pane_pid}')" | head -1; }

# What a program can leave behind in the pane, and the tty's modes as the shell sees them.
pane_modes() { t display -p '#{alternate_on} #{cursor_flag} #{keypad_cursor_flag} #{keypad_flag}'; }
tty_modes() {
  rm -f "$WORK/tty"
  t send-keys "clear; stty -g >$WORK/tty.new && mv $WORK/tty.new $WORK/tty" Enter
  for _ in $(seq 1 100); do
    [ -s "$WORK/tty" ] && break
    sleep 0.05
  done
  cat "$WORK/tty"
}

# Waits up to 10 s for a pattern (grep -E) on the screen.
wait_for() {
  local pattern="$1"
  for _ in $(seq 1 200); do
    if screen | grep -Eq -- "$pattern"; then return 0; fi
    sleep 0.05
  done
  echo "timed out waiting for: $pattern" >&2
  screen >&2
  return 1
}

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
