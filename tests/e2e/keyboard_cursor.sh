#!/bin/bash
# The keyboard cursor and a value dialog, driven as a person would on a
# virtual X display: the arrow keys move the real pointer by the cursor
# increment, a key pressed with the pointer outside the window centres it,
# the plot-scale dialog opens from the Options menu and closes on Escape,
# and a new cursor increment typed into its prompt changes the step.
# Arguments: the program, the output directory.
set -u
program=$1
out=$2
mkdir -p "$out"

if [ "${3:-}" != inner ]; then
  exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$program" "$out" inner
fi

export QT_QPA_PLATFORM=xcb
log="$out/keyboard_cursor.log"
"$program" >"$log" 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null' EXIT

fail() {
  echo "FAIL: $*"
  import -window root "$out/keyboard_cursor_failure.png" 2>/dev/null
  exit 1
}

# Waits for a window titled $1 and prints its id.
wait_window() {
  for _ in $(seq 100); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1)
    if [ -n "$id" ]; then echo "$id"; return 0; fi
    sleep 0.1
  done
  return 1
}

pointer() { xdotool getmouselocation --shell | grep -E '^(X|Y)=' | tr '\n' ' '; }

# Retries a test for up to ten seconds: the machine may be busy.
wait_until() {
  for _ in $(seq 100); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}
pointer_at() {
  eval "$(xdotool getmouselocation --shell)"
  [ "$X" -eq "$1" ] && [ "$Y" -eq "$2" ]
}
pointer_near() {  # x within one pixel, y between two bounds
  eval "$(xdotool getmouselocation --shell)"
  [ $((X - $1)) -ge -1 ] && [ $((X - $1)) -le 1 ] && [ "$Y" -gt "$2" ] && [ "$Y" -lt "$3" ]
}
popup_open() { [ "$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l)" -gt 1 ]; }
focus_away_from_main() { [ "$(xdotool getwindowfocus 2>/dev/null)" != "$main" ]; }
focus_on_main() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$main" ]; }
no_window() { ! xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }

# Opens the Options menu and chooses the item with the mnemonic $1.
choose_option() {
  xdotool key alt+o
  wait_until popup_open || fail "the Options menu did not open"
  xdotool key "$1"
}

main=$(wait_window "Draftwright - UNTITLED") || fail "the main window did not appear"
xdotool windowfocus --sync "$main" 2>/dev/null
wait_until focus_on_main || fail "the main window did not get the focus"
eval "$(xdotool getwindowgeometry --shell "$main")"
mx=$X my=$Y mw=$WIDTH mh=$HEIGHT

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
choose_option l
wait_window "Enter Plot Scale" >/dev/null || fail "the plot-scale dialog did not open"
sleep 0.3
import -window root "$out/keyboard_cursor_plotscale.png" 2>/dev/null
xdotool key Escape
wait_until no_window "Enter Plot Scale" || fail "Escape left the dialog open"
wait_until focus_on_main || fail "the main window did not get the focus back"

# Options > Cursor Increment...: typing replaces the value shown; the arrow
# keys then step by the new increment.
choose_option u
wait_until focus_away_from_main || fail "the cursor increment prompt did not open"
sleep 0.3
import -window root "$out/keyboard_cursor_increment.png" 2>/dev/null
xdotool type 12
xdotool key Return
wait_until focus_on_main || fail "the cursor increment prompt did not close"
xdotool mousemove --sync "$start_x" "$start_y"
xdotool key Left
wait_until pointer_at $((start_x - 12)) "$start_y" ||
  fail "after a cursor increment of 12, Left moved the pointer from $start_x,$start_y to $(pointer)"
kill -0 $pid 2>/dev/null || fail "the program ended"
echo PASS
