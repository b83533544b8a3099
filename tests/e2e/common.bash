# Sourced by the end-to-end tests, which drive the built program on a
# virtual X display as a person would: with the keyboard and the pointer,
# looking at window titles and at the pixels on the screen.
# The script's arguments: the program, the output directory.
set -u
program=$1
out=$2
name=$(basename "$0" .sh)
mkdir -p "$out"
export QT_QPA_PLATFORM=xcb
pid=
xvfb_pid=

cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
}
trap cleanup EXIT

# Every screenshot goes to one folder of the test output.
mkdir -p "$out/screenshots"
screenshot() { import -window root "$out/screenshots/${name}_$1.png" 2>/dev/null; }

fail() {
  echo "FAIL: $*"
  screenshot failure
  exit 1
}

# Retries a test for up to thirty seconds: the machine may be busy running
# many tests at once, and a program may take long to show its first window.
wait_until() {
  for _ in $(seq 300); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# A display of its own, numbered by the server, so that tests may run side
# by side.
start_display() {
  local number="$out/$name.display"
  rm -f "$number"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$number" 2>"$out/$name.xvfb.log" &
  xvfb_pid=$!
  wait_until test -s "$number" || fail "the virtual display did not start"
  export DISPLAY=":$(head -1 "$number")"
}

# The first visible window whose title matches the pattern $1.
window_named() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1; }
has_window() { [ -n "$(window_named "$1")" ]; }
no_window() { ! has_window "$1"; }
wait_window() {
  wait_until has_window "$1" || return 1
  window_named "$1"
}

# Waits for a window titled $1 to show and take the keyboard focus, so that
# keys go to it; prints its id.
has_focus() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }
wait_dialog() {
  local id
  id=$(wait_window "$1") || return 1
  wait_until has_focus "$id" || return 1
  echo "$id"
}

# The program's windows: the main window, and pop-up menus and dialogs
# above those that stay open (such as the help window).
program_windows() { xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l; }
lasting_windows=1
popup_open() { [ "$(program_windows)" -gt "$lasting_windows" ]; }
popup_closed() { [ "$(program_windows)" -eq "$lasting_windows" ]; }
program_ended() { ! kill -0 "$pid" 2>/dev/null; }
program_running() { kill -0 "$pid" 2>/dev/null || fail "the program ended"; }

focus_on_main() { has_focus "$main"; }
focus_main() {
  xdotool windowfocus --sync "$main" 2>/dev/null
  wait_until focus_on_main || fail "the main window did not get the focus"
}
caption_is() { [ "$(xdotool getwindowname "$main" 2>/dev/null)" = "$1" ]; }

# Starts the program (arguments go to it) and waits for its main window;
# main is its id, mx, my, mw, mh its place and size on the screen.
start_program() {
  start_display
  "$program" "$@" >"$out/$name.log" 2>&1 &
  pid=$!
  main=$(wait_window "^Draftwright - UNTITLED$") || fail "the main window did not appear"
  focus_main
  eval "$(xdotool getwindowgeometry --shell "$main")"
  mx=$X my=$Y mw=$WIDTH mh=$HEIGHT
}

# Opens the menu with the mnemonic $1 and, when given, chooses the item with
# the mnemonic $2.
choose() {
  xdotool key "alt+$1"
  wait_until popup_open || fail "the menu alt+$1 did not open"
  [ $# -gt 1 ] && xdotool key "$2"
  return 0
}

# The darkest pixel of the 5 x 5 square around a screen point, from 0
# (black) to 1 (white).
darkest_near() {
  import -window root png:- 2>/dev/null |
    convert png:- -crop "5x5+$(($1 - 2))+$(($2 - 2))" +repage -colorspace gray -format '%[fx:minima]' info:
}
dark_near() { [ "$(darkest_near "$1" "$2")" = 0 ]; }
white_near() { [ "$(darkest_near "$1" "$2")" = 1 ]; }

# Ends the test once the program has ended with exit code 0.
expect_exit() {
  wait_until program_ended || fail "the program did not end"
  wait "$pid"
  local code=$?
  pid=
  [ "$code" -eq 0 ] || fail "the program ended with $code"
  echo PASS
  exit 0
}
