#!/bin/bash
# Escape ends the running line with its band gone from the screen; the wheel
# zooms in and out about the point under the pointer.
# Arguments: the program, the output directory.
source "$(dirname "$0")/common.bash"
start_program

y=$((my + 250))
xdotool key ctrl+l
xdotool mousemove --sync "$((mx + 100))" "$y" click 1
xdotool mousemove --sync "$((mx + 500))" "$y" click 1
wait_until dark_near "$((mx + 300))" "$y" || fail "two clicks did not draw the line"

# The chained line's band runs from the line's end to the pointer.
xdotool mousemove --sync "$((mx + 300))" "$((my + 400))"
wait_until dark_near "$((mx + 400))" "$((my + 325))" || fail "no band followed the pointer"
screenshot band
xdotool key Escape
wait_until white_near "$((mx + 400))" "$((my + 325))" || fail "Escape left the band on the screen"
# With the command ended, clicks draw nothing.
xdotool mousemove --sync "$((mx + 200))" "$((my + 150))" click 1
xdotool mousemove --sync "$((mx + 300))" "$((my + 150))" click 1
xdotool mousemove --sync "$((mx + 300))" "$((my + 180))"
white_near "$((mx + 250))" "$((my + 150))" || fail "a click after Escape drew a line"
screenshot escaped

# Zooming in about a point of the line keeps that point and stretches the
# line past where its end was.
white_near "$((mx + 560))" "$y" || fail "the line reaches further than drawn"
xdotool mousemove --sync "$((mx + 200))" "$y" click 4
wait_until dark_near "$((mx + 560))" "$y" || fail "the wheel did not zoom in about the pointer"
dark_near "$((mx + 200))" "$y" || fail "the point under the pointer moved"
screenshot zoomed_in
xdotool click 5
wait_until white_near "$((mx + 560))" "$y" || fail "the wheel did not zoom out again"
dark_near "$((mx + 480))" "$y" || fail "zooming out lost the line"
screenshot zoomed_out

focus_main
choose f x
wait_dialog "^Draftwright$" >/dev/null || fail "closing with changes did not ask"
xdotool key alt+n
expect_exit
