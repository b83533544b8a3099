#!/bin/bash
# File > Plot at the scale the dialog proposes prints the drawing through
# the profile's "pdf" printer: a PDF file whose page shows the line one
# inch long, as 100 drawing units at 100 units an inch.
# Arguments: the program, the output directory.
source "$(dirname "$0")/common.bash"
# The profile's printer entry holds 79 bytes: the PDF goes to a short path.
spool=$(mktemp -d /tmp/dwplot.XXXXXX)
pdf="$spool/plot.pdf"
export DRAFTWRIGHT_PROFILE="$spool/profile.ini"
printf '[windows]\ndevice=PDF,pdf,%s\n' "$pdf" >"$DRAFTWRIGHT_PROFILE"
trap 'cleanup; rm -rf "$spool"' EXIT
start_program

# One line, typed in exactly: (100, 100) to (200, 100).
type_point() {
  xdotool key F2
  wait_dialog "^Coordinate Input$" >/dev/null || fail "F2 did not open Coordinate Input"
  xdotool type --delay 5 "$1"
  xdotool key Tab
  xdotool type --delay 5 "$2"
  xdotool key Return
  wait_until focus_on_main || fail "Coordinate Input did not close"
}
xdotool mousemove --sync "$((mx + 300))" "$((my + 200))"
xdotool key ctrl+l
type_point 100 100
type_point 200 100

focus_main
choose f p
wait_dialog "^Enter Plot Scale$" >/dev/null || fail "File > Plot did not ask for the scale"
screenshot scale
xdotool key Return
wait_until test -s "$pdf" || fail "the plot wrote no PDF"
wait_until focus_on_main || fail "the main window did not come back after the plot"
no_window "^Draftwright$" || fail "the plot said something"

# The page at 100 dots an inch. Eroding the ink by a 90-pixel row keeps of
# each longer run its length less 89: what is left is the line, 100 long.
pdftoppm -r 100 -gray -aa no -aaVector no -singlefile "$pdf" "$spool/page" 2>/dev/null || fail "the PDF does not read"
kept=$(convert "$spool/page.pgm" -threshold 50% -negate -morphology Erode rectangle:90x1 -trim -format '%w' info: 2>/dev/null)
length=$((${kept:-0} + 89))
[ "$length" -ge 98 ] && [ "$length" -le 102 ] || fail "the line is not an inch long ($length pixels at 100 an inch)"
echo "the line is $length pixels long at 100 an inch"

choose f x
wait_dialog "^Draftwright$" >/dev/null || fail "closing with changes did not ask"
xdotool key alt+n
expect_exit
