#!/bin/bash
# The keyboard cursor and a value dialog, driven as a person would on a
# virtual X display: the arrow keys move the real pointer by the cursor
# increment, a key pressed with the pointer outside the window centres it,
# the plot-scale dialog opens from the Options menu and closes on Escape,
# and a new cursor increment typed into its prompt changes the step.
# Arguments: the program, the output directory.
source "$(dirname "$0")/common.bash"

pointer() { xdotool getmouselocation --shell | grep -E '^(X|Y)=' | tr '\n' ' '; }

pointer_at() {
  eval "$(xdotool getmouselocation --shell)"
  [ "$X" -eq "$1" ] && [ "$Y" -eq "$2" ]
}
pointer_near() {  # x within one pixel, y between two bounds
  eval "$(xdotool getmouselocation --shell)"
  [ $((X - $1)) -ge -1 ] && [ $((X - $1)) -le 1 ] && [ "$Y" -gt "$2" ] && [ "$Y" -lt "$3" ]
}
focus_away_from_main() { [ "$(xdotool getwindowfocus 2>/dev/null)" != "$main" ]; }

start_program

# Inside the window: three steps of 5 pixels to the right, one up.
start_x=$((mx + mw / 3))
start_y=$((my + mh / 3))
xdotool mousemove --sync "$start_x" "$start_y"
xdotool key Right Right Right Up
wait_until pointer_at $((start_x + 15)) $((start_y - 5)) ||
  fail "arrow keys moved the pointer from $start_x,$start_y to $(pointer)"

# Outside the window: the key only brings the pointer to the middle of the
# client area, which spans the window's width below the menu bar.
xdotool mousemove --sync 1020 760
xdotool key Down
wait_until pointer_near $((mx + mw / 2)) $((my + mh / 2)) $((my + mh / 2 + 20)) ||
  fail "a key with the pointer outside left it at $(pointer), window $mx,$my ${mw}x$mh"

# Options > Plot Scale... opens the dialog; Escape closes it.
choose o l
wait_dialog "^Enter Plot Scale$" >/dev/null || fail "the plot-scale dialog did not open"
screenshot plotscale
xdotool key Escape
wait_until no_window "Enter Plot Scale" || fail "Escape left the dialog open"
wait_until focus_on_main || fail "the main window did not get the focus back"

# Options > Cursor Increment...: typing replaces the value shown; the arrow
# keys then step by the new increment.
choose o u
wait_until focus_away_from_main || fail "the cursor increment prompt did not open"
screenshot increment
xdotool type 12
xdotool key Return
wait_until focus_on_main || fail "the cursor increment prompt did not close"
xdotool mousemove --sync "$start_x" "$start_y"
xdotool key Left
wait_until pointer_at $((start_x - 12)) "$start_y" ||
  fail "after a cursor increment of 12, Left moved the pointer from $start_x,$start_y to $(pointer)"
program_running
echo PASS
