#!/bin/bash
# Closing with unsaved changes asks "Save current drawing?": Cancel keeps
# the program and the drawing; Yes with the Save As cancelled keeps them
# too, since nothing was saved; No ends the program.
# Arguments: the program, the output directory.
source "$(dirname "$0")/common.bash"
start_program

cx=$((mx + 310)) cy=$((my + 260))
xdotool key ctrl+l
xdotool mousemove --sync "$((mx + 160))" "$((my + 160))" click 1
xdotool mousemove --sync "$((mx + 460))" "$((my + 360))" click 1
wait_until dark_near "$cx" "$cy" || fail "two clicks did not draw the line"

# The question box is titled with the program's name alone.
ask_to_close() {
  focus_main
  choose f x
  wait_dialog "^Draftwright$" >/dev/null || fail "closing with changes did not ask"
}
box_closed() { no_window "^Draftwright$"; }

ask_to_close
screenshot question
xdotool key Escape
wait_until box_closed || fail "Cancel left the question open"
program_running
caption_is "Draftwright - UNTITLED" || fail "Cancel changed the caption"
wait_until dark_near "$cx" "$cy" || fail "Cancel lost the line"

ask_to_close
xdotool key alt+y
wait_dialog "^Save As$" >/dev/null || fail "Yes on an untitled drawing did not open Save As"
xdotool key Escape
# The checks below are only about the drawing once the dialog has gone.
save_as_closed() { no_window "^Save As$" && popup_closed; }
wait_until save_as_closed || fail "the Save As did not close"
program_running
caption_is "Draftwright - UNTITLED" || fail "a cancelled Save As changed the caption"
wait_until dark_near "$cx" "$cy" || fail "a cancelled Save As lost the line"

ask_to_close
xdotool key alt+n
expect_exit
