#!/bin/bash
# File > Import reads a DXF file into a new untitled drawing, shows it fitted
# to its extents and says what it imported; File > Export writes the drawing
# as an SVG image; closing then asks, as the imported drawing is unsaved.
# Arguments: the program, the output directory.
source "$(dirname "$0")/common.bash"
dxf="$out/import_export.dxf"
svg="$out/import_export.svg"
rm -f "$svg"
# One line, across the whole of the drawing's extents.
printf '  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\n0\n 10\n0\n 20\n0\n 11\n100\n 21\n50\n  0\nENDSEC\n  0\nEOF\n' >"$dxf"
start_program

# The middle of the window, where the drawing area's middle is too: the
# line crosses it.
middle() { printf '%dx%d+%d+%d' "$((mw * 3 / 10))" "$((mh * 3 / 10))" "$((mx + mw * 35 / 100))" "$((my + mh * 35 / 100))"; }
darkest_in_middle() {
  import -window root png:- 2>/dev/null | convert png:- -crop "$(middle)" +repage -colorspace gray -format '%[fx:minima]' info:
}
line_shown() { [ "$(darkest_in_middle)" = 0 ]; }
wait_until [ "$(darkest_in_middle)" = 1 ] || fail "a new drawing is not empty"

choose f i
wait_dialog "^Import$" >/dev/null || fail "File > Import did not open its dialog"
xdotool type --delay 5 "$dxf"
xdotool key Return
wait_dialog "^Draftwright$" >/dev/null || fail "the import said nothing"
screenshot summary
xdotool key Return
wait_until focus_on_main || fail "the main window did not get the focus back from the import"
wait_until caption_is "Draftwright - UNTITLED" || fail "the imported drawing is not untitled"
wait_until line_shown || fail "the imported line is not shown"
screenshot imported

choose f e
wait_dialog "^Export$" >/dev/null || fail "File > Export did not open its dialog"
xdotool type --delay 5 "$svg"
xdotool key Return
wait_until test -s "$svg" || fail "the export wrote no SVG"
wait_until focus_on_main || fail "the main window did not come back after the export"
grep -q "<svg" "$svg" || fail "the export is not an SVG image"
caption_is "Draftwright - UNTITLED" || fail "the export renamed the drawing"

choose f x
wait_dialog "^Draftwright$" >/dev/null || fail "closing the imported drawing did not ask"
xdotool key alt+n
expect_exit
