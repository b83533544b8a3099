#!/bin/bash
# Running object snaps with the pointer: with Midpoint and Perpendicular
# chosen (kept in the profile), a line drawn with two clicks a few pixels
# off starts exactly at the midpoint of one line and ends exactly at the
# foot of the perpendicular on another; the saved file holds those doubles.
# Arguments: the program, the output directory.
source "$(dirname "$0")/common.bash"
drawing_file="$out/running_snaps.dwg"
rm -f "$drawing_file"
# Midpoint (bit 1) and Perpendicular (bit 5): 2 + 32.
printf '[Draftwright]\nRunningSnaps=34\nSnapsOn=1\n' >"$DRAFTWRIGHT_PROFILE"
start_program

xdotool mousemove --sync $((mx + 200)) $((my + 100))
type_line() {
  xdotool type --delay 5 "$1"
  xdotool key Return
}
# A: (10, 20) to (90, 20), level.
type_line L
type_line 10,20
type_line 90,20
xdotool key Escape

# Where A shows gives the view's mapping: its dark pixels' box, inside the
# drawing area (left of the status panel, above the prompt bar).
line_box() {
  import -window root png:- 2>/dev/null |
    convert png:- -crop "$((mw - 140))x$((mh - 100))+$((mx + 5))+$((my + 25))" +repage -colorspace gray \
      -threshold 50% -format "%@" info: 2>/dev/null
}
box_found() { box=$(line_box) && [[ $box =~ ^([0-9]+)x[0-9]+\+([0-9]+)\+([0-9]+)$ ]] && [ "${BASH_REMATCH[1]}" -gt 100 ]; }
wait_until box_found || fail "the level line does not show"
[[ $box =~ ^([0-9]+)x[0-9]+\+([0-9]+)\+([0-9]+)$ ]]
width=${BASH_REMATCH[1]} left=$((mx + 5 + BASH_REMATCH[2])) row=$((my + 25 + BASH_REMATCH[3]))
# The screen point of world (x, y), A's left end (10, 20) at (left, row).
screen_x() { echo $((left + ($1 - 10) * (width - 1) / 80)); }
screen_y() { echo $((row - ($1 - 20) * (width - 1) / 80)); }

# B: (20, 100) to (100, 20). The perpendicular from A's midpoint (50, 20)
# meets it at (75, 45).
type_line L
type_line 20,100
type_line 100,20
xdotool key Escape
wait_until dark_near "$(screen_x 60)" "$(screen_y 60)" || fail "the slanted line does not show"

# Two clicks, each a few pixels off the snap point.
xdotool key ctrl+l
xdotool mousemove --sync "$(($(screen_x 50) + 3))" "$(($(screen_y 20) - 2))"
xdotool mousemove --sync "$(($(screen_x 50) + 2))" "$(($(screen_y 20) - 2))" click 1
xdotool mousemove --sync "$(($(screen_x 75) - 3))" "$(($(screen_y 45) + 2))"
# The band runs from the midpoint once the first click has taken it.
band_x=$((($(screen_x 50) + $(screen_x 75)) / 2)) band_y=$((($(screen_y 20) + $(screen_y 45)) / 2))
wait_until dark_near "$band_x" "$band_y" || fail "no band from the first point"
screenshot marker
xdotool mousemove --sync "$(($(screen_x 75) - 2))" "$(($(screen_y 45) + 3))" click 1
xdotool key Escape
type_line "SAVEAS $drawing_file"
wait_until caption_is "Draftwright - $drawing_file" || fail "SAVEAS did not save"
screenshot saved

# 50 = 4049000000000000, 20 = 4034000000000000, 75 = 4052c00000000000,
# 45 = 4046800000000000.
holds_line "$drawing_file" 4049000000000000 4034000000000000 4052c00000000000 4046800000000000 ||
  fail "the drawn line does not run exactly from (50, 20) to (75, 45)"

choose f x
expect_exit
