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

main=$(wait_window "Draftwright - UNTITLED") || fail "the main window did not appear"
xdotool windowfocus --sync "$main" 2>/dev/null
eval "$(xdotool getwindowgeometry --shell "$main")"
sleep 0.5

# Inside the window: three steps of 5 pixels to the right, one up.
start_x=$((X + WIDTH / 3))
start_y=$((Y + HEIGHT / 3))
xdotool mousemove --sync "$start_x" "$start_y"
xdotool key Right Right Right Up
sleep 0.3
eval "$(xdotool getmouselocation --shell)"
[ "$X" -eq $((start_x + 15)) ] && [ "$Y" -eq $((start_y - 5)) ] ||
  fail "arrow keys moved the pointer from $start_x,$start_y to $(pointer)"

# Outside the window: the key only brings the pointer to the window's middle.
eval "$(xdotool getwindowgeometry --shell "$main")"
mx=$X my=$Y mw=$WIDTH mh=$HEIGHT
xdotool mousemove --sync 1020 760
xdotool key Down
sleep 0.3
eval "$(xdotool getmouselocation --shell)"
# The client area spans the window's width, below the menu bar.
[ $((X - (mx + mw / 2))) -ge -1 ] && [ $((X - (mx + mw / 2))) -le 1 ] &&
  [ "$Y" -gt $((my + mh / 2)) ] && [ "$Y" -lt $((my + mh / 2 + 20)) ] ||
  fail "a key with the pointer outside left it at $(pointer), window $mx,$my ${mw}x$mh"

# Options > Plot Scale... opens the dialog; Escape closes it.
xdotool key alt+o
sleep 0.3
xdotool key l
dialog=$(wait_window "Enter Plot Scale") || fail "the plot-scale dialog did not open"
sleep 0.3
import -window root "$out/keyboard_cursor_plotscale.png" 2>/dev/null
xdotool key Escape
for _ in $(seq 50); do
  xdotool search --onlyvisible --name "Enter Plot Scale" >/dev/null 2>&1 || break
  sleep 0.1
done
xdotool search --onlyvisible --name "Enter Plot Scale" >/dev/null 2>&1 && fail "Escape left the dialog open"

# Options > Cursor Increment...: typing replaces the value shown; the arrow
# keys then step by the new increment.
xdotool key alt+o
sleep 0.3
xdotool key u
sleep 0.8
import -window root "$out/keyboard_cursor_increment.png" 2>/dev/null
xdotool type 12
xdotool key Return
sleep 0.5
xdotool mousemove --sync "$start_x" "$start_y"
xdotool key Left
sleep 0.3
eval "$(xdotool getmouselocation --shell)"
[ "$X" -eq $((start_x - 12)) ] && [ "$Y" -eq "$start_y" ] ||
  fail "after a cursor increment of 12, Left moved the pointer from $start_x,$start_y to $(pointer)"
kill -0 $pid 2>/dev/null || fail "the program ended"
echo PASS
