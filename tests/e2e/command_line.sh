#!/bin/bash
# The two numbers of the command line size the memory store: a block size
# the store refuses stops the program with its message before the main
# window shows; two good numbers start it as usual. A drawing named after
# them is open once the window shows; one that cannot be read is named in
# a message and leaves an empty drawing.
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
wait_until program_ended || fail "File > Exit did not end the program"
wait "$pid"
pid=

# The line of tests/e2e/line.dwg runs from 160,160 to 460,360 in a window
# of the size the program takes at first.
drawing_file="$(cd "$(dirname "$0")" && pwd)/line.dwg"
"$program" 51200 100 "$drawing_file" >>"$out/$name.log" 2>&1 &
pid=$!
main=$(wait_window "^Draftwright - $drawing_file$") || fail "the drawing named on the command line was not opened"
eval "$(xdotool getwindowgeometry --shell "$main")"
wait_until dark_near "$((X + 310))" "$((Y + 260))" || fail "the opened drawing does not show its line"
screenshot opened
focus_main
choose f x
wait_until program_ended || fail "File > Exit did not end the program"
wait "$pid"
pid=

missing="$out/$name.missing.dwg"
rm -f "$missing"
"$program" "$missing" >>"$out/$name.log" 2>&1 &
pid=$!
wait_dialog "^Draftwright$" >/dev/null || fail "a drawing that cannot be opened was not reported"
screenshot missing
xdotool key Return
main=$(wait_window "^Draftwright - UNTITLED$") || fail "a drawing that cannot be opened did not leave an untitled one"
focus_main
choose f x
expect_exit
