#!/bin/bash
# Zoom Window on a box around part of a line shows that part across the
# window; Zoom Previous brings the old view back, line and all.
# Arguments: the program, the output directory.
source "$(dirname "$0")/common.bash"
start_program

# A level line across part of the window, and a column beyond its end.
ly=$((my + 200))
cx=$((mx + 310))
beyond=$((mx + 560))
# Whether any pixel of the column at screen x $1, from the top of the
# drawing area down 300 pixels, is black.
column_dark() {
  import -window root png:- 2>/dev/null |
    convert png:- -crop "1x300+$1+$((my + 20))" +repage -colorspace gray -format '%[fx:minima]' info: | grep -qx 0
}
column_white() { ! column_dark "$1"; }

xdotool key ctrl+l
xdotool mousemove --sync "$((mx + 160))" "$ly" click 1
xdotool mousemove --sync "$((mx + 460))" "$ly" click 1
wait_until dark_near "$cx" "$ly" || fail "two clicks did not draw the line"
column_white "$beyond" || fail "the line reaches too far"
screenshot line

# A box from below the line's middle to above it, drawn with Ctrl+W.
xdotool key ctrl+w
xdotool mousemove --sync "$((mx + 300))" "$((ly + 60))" click 1
xdotool mousemove --sync "$((mx + 380))" "$((ly - 20))" click 1
wait_until column_dark "$beyond" || fail "Zoom Window did not spread the line across the window"
wait_until white_near "$cx" "$ly" || fail "Zoom Window left the line where it was"
screenshot zoomed

# Zoom Previous (Ctrl+R) shows the line as it was drawn.
xdotool key ctrl+r
wait_until dark_near "$cx" "$ly" || fail "Zoom Previous did not bring the line back"
wait_until column_white "$beyond" || fail "Zoom Previous left the zoomed view"
screenshot previous

choose f x
wait_dialog "^Draftwright$" >/dev/null || fail "closing with changes did not ask"
xdotool key alt+n
expect_exit
