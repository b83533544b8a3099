#!/bin/bash
# A layer made in Options > Layers... becomes current, a line drawn then is
# on it, and hiding the layer takes the line off the screen at once; the
# saved file holds the layer table with the layer hidden and the line on it.
# Arguments: the program, the output directory.
source "$(dirname "$0")/common.bash"
drawing_file="$out/layers.dwg"
rm -f "$drawing_file"
start_program

ax=$((mx + 160)) ay=$((my + 160))
bx=$((mx + 460)) by=$((my + 160))
cx=$((mx + 310)) cy=$((my + 160))

# Options > Layers..., the menu's last item.
open_layers() {
  choose o Up
  xdotool key Return
  layers=$(wait_dialog "^Layers$") || fail "Options > Layers... did not open the Layers dialog"
}

# A point of the dialog given in dialog units, as its template places
# controls (two pixels a unit each way).
click_in_layers() {
  eval "$(xdotool getwindowgeometry --shell "$layers")"
  xdotool mousemove --sync "$((X + $1 * 2))" "$((Y + $2 * 2))" click 1
}

open_layers
screenshot dialog
click_in_layers 190 129  # the name field
xdotool type --delay 5 "WALLS"
click_in_layers 221 15   # New: the new layer is the one chosen in the list
click_in_layers 221 63   # Set Current
screenshot walls_current
xdotool key Escape
wait_until no_window "^Layers$" || fail "Escape did not close the Layers dialog"
wait_until focus_on_main || fail "the main window did not get the focus back from Layers"

xdotool key ctrl+l
xdotool mousemove --sync "$ax" "$ay" click 1
xdotool mousemove --sync "$bx" "$by" click 1
wait_until dark_near "$cx" "$cy" || fail "two clicks did not draw the line"
xdotool key Escape
xdotool mousemove --sync "$cx" "$((cy + 100))"
screenshot line

# The dialog opens on the current layer: Hide hides it.
open_layers
click_in_layers 221 79   # Hide/Show
xdotool key Escape
wait_until no_window "^Layers$" || fail "Escape did not close the Layers dialog"
wait_until white_near "$cx" "$cy" || fail "hiding the layer left its line on the screen"
screenshot hidden

wait_until focus_on_main || fail "the main window did not get the focus back from Layers"
choose f a
wait_dialog "^Save As$" >/dev/null || fail "File > Save As did not open Save As"
xdotool type --delay 5 "$drawing_file"
xdotool key Return
wait_until caption_is "Draftwright - $drawing_file" || fail "the caption does not name the saved file"
wait_until white_near "$cx" "$cy" || fail "the hidden line shows after the save"

# The file: the line on layer 1, then the table "LAYER" with WALLS as
# number 1, hidden.
bytes=$(od -An -v -tx1 "$drawing_file" | tr -d ' \n')
case "$bytes" in
  *01000100*) ;;
  *) fail "no line on layer 1 in the saved file" ;;
esac
entry="0900$(printf 'WALLS' | od -An -tx1 | tr -d ' \n')$(printf '%032d' 0)01000100"
case "$bytes" in
  *0500$(printf 'LAYER' | od -An -tx1 | tr -d ' \n')0000"$entry"*) ;;
  *) fail "the saved file has no layer table holding WALLS, hidden" ;;
esac

wait_until focus_on_main || fail "the main window did not get the focus back from Save As"
choose f x
expect_exit
