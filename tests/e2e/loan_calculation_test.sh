#!/usr/bin/env bash
# A specific loan on the real terminal: the figures, the summary, the schedule, the payoff, the
# exit. One field is typed at a time, as an operator would.
source "$(dirname "$0")/lib.sh"

start_shell
start_program
t send-keys Enter
wait_for ' 1\. Calculate a specific loan'
t send-keys 1
check "the frequency choice" wait_for 'Do you want to calculate for:'
t send-keys 1
check "the entry screen" wait_for 'Enter the NET AMOUNT to the borrower'
type_field 10000 'Enter NUMBER OF POINTS'
type_field 0 'Enter ADDITIONAL CHARGES'
type_field 0 'Enter the INTEREST RATE'
type_field 12 'Enter the TERM of the loan'
type_field 5 'Enter BALLOON PAYMENT'
type_field "" 'Enter the DUE DATE for the first payment'
check "the term's count" wait_for 'Term of loan in years +60 MONTHS'
check "the payment" wait_for 'MONTHLY payment +222\.44'
check "the date prompt" wait_for 'Enter the DUE DATE for the first payment'
t send-keys Enter
check "the confirmation line" wait_for '=Scroll    \[ENTER\]=Continue   <Esc>=Abort'
t send-keys Enter
check "the report menu" wait_for ' 1\. Display the report'

t send-keys 1
check "net to borrower" wait_for 'NET TO BORROWER               =         10,000\.00'
check "the APR" wait_for 'ANNUAL PERCENTAGE RATE \(APR\)  =             12\.00'
check "the interest rate" wait_for 'INTEREST RATE                 =             12\.00'
check "the payments" wait_for '59 PAYMENTS OF +=  +222\.44 MONTHLY'
check "the final payment" wait_for 'FINAL PAYMENT OF +=  +222\.80'
check "the finance charges" wait_for 'FINANCE CHARGES +=  +3,346\.76'
t send-keys Enter
check "the schedule" wait_for 'Payment           Principal            Interest             Balance'
check "its title" wait_for ' 60 MONTHLY Payments'
t send-keys Escape
check "back to the report menu" wait_for ' 5\. Calculate the payoff'

t send-keys 5
check "the payoff's field" wait_for 'Starting number'
type_field 1 'DAY# - PAYOFF AMOUNT'
check "day 1" wait_for ' 1 +10000\.00'
check "day 2" wait_for ' 2 +10003\.29'
check "day 3" wait_for ' 3 +10006\.59'
t send-keys Enter
check "the report menu again" wait_for ' 6\. Exit QUILLMASTER \(tm\)'

t send-keys 3
check "re-entering the figures" wait_for 'Enter the NET AMOUNT to the borrower'
check "with the typed texts" wait_for 'Amount of loan +10000'
t send-keys M-c
check "Alt+C clears the amount" wait_until row_matches 7 'Amount of loan +║$'
type_field "" 'Enter the INTEREST RATE'
type_field "" 'Enter the TERM of the loan'
type_field "" 'Enter the PAYMENT AMOUNT'
type_field 222.44 'Enter the DUE DATE for the first payment'
check "the amount solved" wait_for 'Amount of loan +9999\.80'
t send-keys Escape
check "Esc restarts at the frequency choice" wait_for 'Do you want to calculate for:'
t send-keys Escape
check "and Esc there goes to the menu" wait_for ' 4\. Exit QUILLMASTER \(tm\)'
t send-keys 4
check "the exit" wait_for 'EXIT=0'
check "the terminal restored" test "$(alternate_on)" = 0
finish
