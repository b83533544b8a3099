#!/bin/bash
# A line typed in through Coordinate Input is selected with a box dragged by
# the pointer, deleted and brought back with Undo, then rotated a quarter
# turn about a typed point; the saved file holds the rotated line.
# Arguments: the program, the output directory.
source "$(dirname "$0")/common.bash"
drawing_file="$out/edit_commands.dwg"
rm -f "$drawing_file"
start_program

# The view shows the world square 0..100 in the middle of the drawing area:
# a line across its centre, from (40, 50) to (60, 50).
xdotool key ctrl+l
type_point 40 50
type_point 60 50
wait_until focus_on_main || fail "the main window did not get the focus back"

# Where the line is: the dark pixels of the middle band of the window.
read -r lx1 lx2 ly < <(import -window root png:- 2>/dev/null |
  convert png:- -crop "$((mw / 2))x$((mh / 3))+$((mx + mw / 8))+$((my + mh / 3))" +repage \
    -threshold 50% -negate -trim -format '%[fx:page.x] %[fx:page.x+w-1] %[fx:page.y]' info:)
[ -n "${ly:-}" ] || fail "the typed line is not shown"
lx1=$((mx + mw / 8 + lx1)) lx2=$((mx + mw / 8 + lx2)) ly=$((my + mh / 3 + ly))
midx=$(((lx1 + lx2) / 2))
dark_near "$midx" "$ly" || fail "no line found at $midx,$ly"
screenshot line

# Ctrl+E, then a box around the line dragged with the pointer.
xdotool key ctrl+e
xdotool mousemove --sync $((lx1 - 20)) $((ly - 30)) click 1
xdotool mousemove --sync $((lx2 + 20)) $((ly + 30)) click 1
# Edit > Delete takes it off the screen, Undo brings it back.
choose e d
wait_until white_near "$midx" "$ly" || fail "Delete did not take the selected line away"
screenshot deleted
xdotool key ctrl+z
wait_until dark_near "$midx" "$ly" || fail "Undo did not bring the line back"

# Select it again and rotate it by 90 degrees about its middle, typed.
xdotool key ctrl+e
xdotool mousemove --sync $((lx1 - 20)) $((ly - 30)) click 1
xdotool mousemove --sync $((lx2 + 20)) $((ly + 30)) click 1
choose e r
type_point 50 50
type_value 90
# It stays selected, so it shows in the selection colour.
drawn_near() { ! white_near "$1" "$2"; }
wait_until drawn_near "$midx" $((ly - (lx2 - lx1) / 4)) || fail "the rotated line is not upright"
wait_until white_near $(((lx1 + midx) / 2)) "$ly" || fail "the rotated line still lies across"
screenshot rotated

# Save As writes it: the line from (50, 40) to (50, 60) of type 0, width 0.
xdotool key Escape
choose f a
wait_dialog "^Save As$" >/dev/null || fail "File > Save As did not open its dialog"
xdotool type --delay 5 "$drawing_file"
xdotool key Return
wait_until caption_is "Draftwright - $drawing_file" || fail "the drawing was not saved"
# 50, 40 and 60 as doubles.
holds_line "$drawing_file" 4049000000000000 4044000000000000 4049000000000000 404e000000000000 ||
  fail "the saved file does not hold the rotated line"

wait_until focus_on_main || fail "the main window did not get the focus back from Save As"
choose f x
expect_exit
