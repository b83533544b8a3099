#!/bin/bash
# The program starts showing "Draftwright - UNTITLED" with its seven menus:
# each opens from its mnemonic, right of the one before, as tall as its
# items make it; F1 shows the help and Help > About the About box; File >
# Exit with nothing changed ends the program at once.
# Arguments: the program, the output directory.
source "$(dirname "$0")/common.bash"
start_program
screenshot started

# The pop-up menu that is open: its left edge and its height.
popup_geometry() {
  local id
  for id in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
    [ "$id" = "$main" ] && continue
    eval "$(xdotool getwindowgeometry --shell "$id")"
    echo "$X $HEIGHT"
    return 0
  done
}

declare -A left height
previous=-1
for menu in f e m d i v o h; do
  choose "$menu"
  screenshot "menu_$menu"
  read -r left[$menu] height[$menu] <<<"$(popup_geometry)"
  [ "${left[$menu]}" -gt "$previous" ] || fail "menu alt+$menu opens at ${left[$menu]}, not right of the one before"
  previous=${left[$menu]}
  xdotool key Escape
  wait_until popup_closed || fail "Escape left menu alt+$menu open"
done
echo "menus (left height): $(for m in f e m d i v o h; do echo -n "$m ${left[$m]} ${height[$m]}; "; done)"
# Options (18 items) > Modify (16) > Edit (11) > Draw (9) > View (6) >
# Help (2), File (12, with two separators) > Draw, and Edit > Dimension
# (8) > View.
for pair in "o m" "m e" "e d" "d v" "v h" "f d" "e i" "i v"; do
  set -- $pair
  [ "${height[$1]}" -gt "${height[$2]}" ] || fail "menu alt+$1 (${height[$1]}) is not taller than alt+$2 (${height[$2]})"
done

focus_main
choose h a
not_on_main() { ! focus_on_main; }
wait_until popup_open || fail "Help > About did not open"
wait_until not_on_main || fail "the About box did not take the focus"
screenshot about
xdotool key Return
wait_until popup_closed || fail "Enter did not end the About box"

xdotool key F1
wait_window "^Draftwright Help$" >/dev/null || fail "F1 did not show the help"
screenshot help
lasting_windows=2

focus_main
choose f x
expect_exit
