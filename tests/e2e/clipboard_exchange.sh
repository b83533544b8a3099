#!/bin/bash
# A line copied in one running copy of the program is offered on the
# desktop's clipboard under the program's own type, and pastes exactly into
# a second running copy, whose saved file holds it.
# Arguments: the program, the output directory.
source "$(dirname "$0")/common.bash"
drawing_file="$out/clipboard_exchange.dwg"
rm -f "$drawing_file"
second=
trap '[ -n "$second" ] && kill "$second" 2>/dev/null; cleanup' EXIT
start_program
first_main=$main

# In the first copy: a line from (40, 50) to (60, 50), a box around it
# typed in, and Copy with (40, 50) as the reference point.
xdotool key ctrl+l
type_point 40 50
type_point 60 50
xdotool key ctrl+e
type_point 30 40
type_point 70 60
xdotool key ctrl+c
type_point 40 50
offers_ours() { xclip -o -selection clipboard -t TARGETS 2>/dev/null | grep -qx "application/x-drwt-vector-graphics"; }
wait_until offers_ours || fail "the clipboard does not offer application/x-drwt-vector-graphics"

# The second copy: its own main window, found by its process.
"$program" >"$out/$name.second.log" 2>&1 &
second=$!
second_window() { xdotool search --all --onlyvisible --pid "$second" --name "^Draftwright - UNTITLED$" 2>/dev/null | head -1; }
has_second_window() { [ -n "$(second_window)" ]; }
wait_until has_second_window || fail "the second copy did not show its window"
main=$(second_window)
focus_main
lasting_windows_first=$lasting_windows
pid_first=$pid
pid=$second

# Paste at (10, 10), then Save As.
xdotool key ctrl+v
type_point 10 10
screenshot pasted
xdotool key Escape
choose f a
wait_dialog "^Save As$" >/dev/null || fail "File > Save As did not open its dialog"
xdotool type --delay 5 "$drawing_file"
xdotool key Return
wait_until caption_is "Draftwright - $drawing_file" || fail "the second copy did not save its drawing"
# 10 and 30 as doubles: the line from (10, 10) to (30, 10).
holds_line "$drawing_file" 4024000000000000 4024000000000000 403e000000000000 4024000000000000 ||
  fail "the second copy's file does not hold the pasted line"

# Both copies end; the first has an unsaved drawing to ask about.
wait_until focus_on_main || fail "the second copy did not get the focus back from Save As"
choose f x
wait_until program_ended || fail "the second copy did not end"
second=
pid=$pid_first
main=$first_main
lasting_windows=$lasting_windows_first
focus_main
choose f x
wait_dialog "^Draftwright$" >/dev/null || fail "the first copy did not ask to save its line"
xdotool key alt+n
expect_exit
