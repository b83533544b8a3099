#!/bin/bash
# A line drawn with the keyboard alone: Ctrl+L, Enter takes the point under
# the pointer, the arrow keys move it, Enter again ends the line. F2 in the
# middle opens Coordinate Input, and Escape goes back to pointing.
# Arguments: the program, the output directory.
source "$(dirname "$0")/common.bash"
start_program

pointer_at() {
  eval "$(xdotool getmouselocation --shell)"
  [ "$X" -eq "$1" ] && [ "$Y" -eq "$2" ]
}

ax=$((mx + 160)) ay=$((my + 160))
xdotool key ctrl+l
xdotool mousemove --sync "$ax" "$ay"
xdotool key Return

xdotool key F2
wait_dialog "^Coordinate Input$" >/dev/null || fail "F2 did not open Coordinate Input"
screenshot coordinates
xdotool key Escape
wait_until focus_on_main || fail "Escape did not close Coordinate Input"

# 60 steps right and 40 down at 5 pixels each.
xdotool key $(printf 'Right %.0s' $(seq 60)) $(printf 'Down %.0s' $(seq 40))
wait_until pointer_at $((ax + 300)) $((ay + 200)) || fail "the arrow keys did not bring the pointer 300,200 further"
xdotool key Return
# The band now follows the pointer from the line's end; the line stays.
xdotool key $(printf 'Up %.0s' $(seq 20))
wait_until pointer_at $((ax + 300)) $((ay + 100)) || fail "Up did not move the pointer"
wait_until dark_near $((ax + 150)) $((ay + 100)) || fail "Enter did not end the line there"
screenshot line

choose f x
wait_dialog "^Draftwright$" >/dev/null || fail "the keyboard's line left nothing to save"
xdotool key alt+n
expect_exit
