#!/bin/bash
# The two numbers of the command line size the memory store: a block size
# the store refuses stops the program with its message before the main
# window shows; two good numbers start it as usual.
# Arguments: the program, the output directory.
source "$(dirname "$0")/common.bash"
start_display

"$program" 1024 100 >"$out/$name.log" 2>&1 &
pid=$!
wait_dialog "^Draftwright$" >/dev/null || fail "a refused store did not say so"
screenshot refused
has_window "^Draftwright - UNTITLED$" && fail "the main window showed with a refused store"
xdotool key Return
wait_until program_ended || fail "the program did not end after the message"
wait "$pid"
code=$?
pid=
[ "$code" -eq 0 ] || fail "a refused store ended the program with $code"

"$program" 2048 10 >>"$out/$name.log" 2>&1 &
pid=$!
main=$(wait_window "^Draftwright - UNTITLED$") || fail "the program did not start with a store of 2048 x 10"
program_running
focus_main
choose f x
expect_exit
