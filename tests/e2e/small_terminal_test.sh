#!/usr/bin/env bash
# Keys typed while the terminal is too small do nothing the operator cannot see: the schedule of
# a 360-payment loan stays where it was through two PgDn at 40 x 10.
source "$(dirname "$0")/lib.sh"

start_shell
start_program
enter_monthly_loan 30
t send-keys -l 01151992
t send-keys Enter
wait_for '\[ENTER\]=Continue'
t send-keys Enter
wait_for ' 1\. Display the report'
t send-keys 1
wait_for 'NET TO BORROWER'
t send-keys Enter
check "the schedule opens at its first payment" wait_for 'Jan 15, 1992'

t resize-window -x 40 -y 10
check "40 x 10 is told" wait_for 'needs a terminal of at least'
# The keys are read and dropped while the notice is up: the terminal grows again only once the
# program has read their 8 bytes.
pid="$(program_pid)"
before="$(bytes_read "$pid")"
t send-keys PageDown
t send-keys PageDown
check "the keys are read at 40 x 10" wait_until read_past "$pid" $((before + 7))
t resize-window -x 80 -y 25
check "at 80 x 25 the schedule is back" wait_for 'Payment +Principal +Interest +Balance'
check "where it was: the first payment on top" shows 'Jan 15, 1992'
check "and not moved by the keys typed meanwhile" test -z "$(screen | grep 'Jan 15, 1993')"
t send-keys PageDown
check "a key at 80 x 25 moves it" wait_for 'Jan 15, 1993'
finish
