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
# The program's own profile, never the user's: it keeps the recent drawings.
export DRAFTWRIGHT_PROFILE="$out/$name.profile.ini"
rm -f "$DRAFTWRIGHT_PROFILE"
# Its own state folder too: the recovery copies that a program ended by a
# signal leaves are this test's alone, and every test starts without any.
export XDG_STATE_HOME="$out/$name.state"
rm -rf "$XDG_STATE_HOME"
pid=
xvfb_pid=

# Ends a process only while it is still this script's child: once it has
# ended, its number may soon belong to another program on a busy machine.
kill_child() {
  [ -n "$1" ] && [ "$(ps -o ppid= -p "$1" 2>/dev/null | tr -d ' ')" = "$$" ] && kill "$1" 2>/dev/null
}
cleanup() {
  kill_child "$pid"
  kill_child "$xvfb_pid"
}
trap cleanup EXIT

# Every screenshot goes to one folder of the test output.
mkdir -p "$out/screenshots"
screenshot() { import -window root "$out/screenshots/${name}_$1.png" 2>/dev/null; }

fail() {
  echo "FAIL: $*"
  screenshot failure
  [ -n "$xvfb_pid" ] && ! kill -0 "$xvfb_pid" 2>/dev/null && echo "The virtual display $DISPLAY had ended."
  if [ -s "$out/$name.log" ]; then
    echo "The program's output:"
    tail -n 20 "$out/$name.log"
  fi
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

# A display of its own, so that tests may run side by side. Its number is
# picked at random far above the low ones that servers pick for themselves,
# which other test suites on the machine take, and another is tried when a
# server has it already. The server writes the number once it is ready. It
# does not reset when its last client leaves: a program starting while it
# resets could not connect.
start_display() {
  local number="$out/$name.display" display
  server_settled() { [ -s "$number" ] || ! kill -0 "$xvfb_pid" 2>/dev/null; }
  for _ in $(seq 20); do
    display=$((1000 + (RANDOM * 32768 + RANDOM) % 60000))
    [ -e "/tmp/.X11-unix/X$display" ] && continue
    rm -f "$number"
    Xvfb ":$display" -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$number" 2>"$out/$name.xvfb.log" &
    xvfb_pid=$!
    if wait_until server_settled && [ -s "$number" ]; then
      export DISPLAY=":$display"
      return 0
    fi
    kill_child "$xvfb_pid"
    wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=
  done
  fail "the virtual display did not start"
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

# F2 opens Coordinate Input for the running command; the point is typed.
# What the point leads to may open at once.
type_point() {
  xdotool key F2
  wait_dialog "^Coordinate Input$" >/dev/null || fail "F2 did not open Coordinate Input"
  xdotool key ctrl+a
  xdotool type --delay 5 "$1"
  xdotool key Tab ctrl+a
  xdotool type --delay 5 "$2"
  xdotool key Return
  wait_until no_window "^Coordinate Input$" || fail "Coordinate Input did not close"
}
# The number prompt that a command opens: the value is typed over the one
# proposed.
not_focus_on_main() { ! focus_on_main; }
type_value() {
  wait_until popup_open || fail "no prompt for a value"
  wait_until not_focus_on_main || fail "the prompt did not take the focus"
  xdotool key ctrl+a
  xdotool type --delay 5 "$1"
  xdotool key Return
  wait_until popup_closed || fail "the prompt did not close"
  wait_until focus_on_main || fail "the main window did not get the focus back"
}

# Whether the drawing file $1 holds a black solid line of width 0 from
# ($2, $3) to ($4, $5), each given as the big-endian hex of its double.
little_endian() { printf '%s' "$1" | sed 's/../& /g' | awk '{ for (i = NF; i > 0; i--) printf "%s", $i }'; }
holds_line() {
  local record zero=0000000000000000
  record="0100000000000000$(little_endian "$2")$(little_endian "$3")0000${zero}$(little_endian "$4")$(little_endian "$5")"
  od -An -v -tx1 "$1" | tr -d ' \n' | grep -q "$record"
}
