#!/bin/bash
# A line drawn with the pointer through the Draw menu's accelerator is saved
# through Save As, comes back when the file is opened again, and the program
# then ends without a question.
# Arguments: the program, the output directory.
source "$(dirname "$0")/common.bash"
drawing_file="$out/draw_and_save.dwg"
rm -f "$drawing_file"
start_program

# Two points in the drawing area, and a point on the line between them.
ax=$((mx + 160)) ay=$((my + 160))
bx=$((mx + 460)) by=$((my + 360))
cx=$((mx + 310)) cy=$((my + 260))
wait_until white_near "$cx" "$cy" || fail "a new drawing is not empty"

xdotool key ctrl+l
xdotool mousemove --sync "$ax" "$ay" click 1
xdotool mousemove --sync "$bx" "$by" click 1
wait_until dark_near "$cx" "$cy" || fail "two clicks did not draw the line"
xdotool mousemove --sync "$((bx + 60))" "$by"
screenshot line

# Save is grayed on an untitled drawing (so is its Ctrl+S): Save As asks for a name.
choose f a
wait_dialog "^Save As$" >/dev/null || fail "File > Save As did not open Save As"
xdotool type --delay 5 "$drawing_file"
xdotool key Return
wait_until caption_is "Draftwright - $drawing_file" || fail "the caption does not name the saved file"
[ "$(head -c 17 "$drawing_file" 2>/dev/null)" = "Draftwright 1.00c" ] || fail "no drawing file was written"
wait_until dark_near "$cx" "$cy" || fail "the saved line is not shown"

# File > New shows an empty drawing; nothing is asked, all is saved.
wait_until focus_on_main || fail "the main window did not get the focus back from Save As"
choose f n
wait_until caption_is "Draftwright - UNTITLED" || fail "New did not start an untitled drawing"
popup_closed || fail "New asked something"
wait_until white_near "$cx" "$cy" || fail "New left the line on the screen"

# File > Open brings the line back.
choose f o
wait_dialog "^Open$" >/dev/null || fail "File > Open did not open its dialog"
xdotool type --delay 5 "$drawing_file"
xdotool key Return
wait_until caption_is "Draftwright - $drawing_file" || fail "the opened file is not named in the caption"
wait_until dark_near "$cx" "$cy" || fail "the opened drawing does not show the line"
screenshot opened

wait_until focus_on_main || fail "the main window did not get the focus back from Open"
choose f x
expect_exit
