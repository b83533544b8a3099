#!/bin/bash
# Without a window manager: the help window closes with Escape and with its
# Close button, and gives the keyboard back to the main window each time;
# after the Open dialog closes the keyboard is the main window's again, so a
# key starts a command there; and a click on the main window while
# Coordinate Input is open leaves the keyboard with the dialog.
# Arguments: the program, the output directory.
source "$(dirname "$0")/common.bash"
start_program

help_shown() { has_window "^Draftwright Help$"; }
help_gone() { no_window "^Draftwright Help$"; }

xdotool key F1
help=$(wait_dialog "^Draftwright Help$") || fail "F1 did not show the help window"
screenshot help
xdotool key Escape
wait_until help_gone || fail "Escape left the help window open"
wait_until focus_on_main || fail "the keyboard did not come back to the main window after Escape closed help"

xdotool key F1
help=$(wait_dialog "^Draftwright Help$") || fail "F1 did not show the help window again"
# The Close button is the help window's only button: Tab reaches it.
xdotool key Tab space
wait_until help_gone || fail "the Close button left the help window open"
wait_until focus_on_main || fail "the keyboard did not come back to the main window after Close"

choose f o
wait_dialog "^Open$" >/dev/null || fail "File Open did not show its dialog"
xdotool key Escape
wait_until popup_closed || fail "Escape left the Open dialog open"
wait_until focus_on_main || fail "the keyboard did not come back to the main window"

cx=$((mx + 310)) cy=$((my + 260))
xdotool key ctrl+l
xdotool mousemove --sync "$((mx + 160))" "$((my + 160))" click 1
xdotool mousemove --sync "$((mx + 460))" "$((my + 360))" click 1
wait_until dark_near "$cx" "$cy" || fail "Ctrl+L after the dialog did not start a line"
screenshot line_after_dialog

# The line waits for its next point; F2 opens Coordinate Input over it.
xdotool key F2
coordinates=$(wait_dialog "^Coordinate Input$") || fail "F2 did not open Coordinate Input"
xdotool mousemove --sync "$((mx + 600))" "$((my + 120))" click 1
wait_until has_focus "$coordinates" || fail "a click on the main window took the keyboard from Coordinate Input"
xdotool key Escape
wait_until focus_on_main || fail "Escape did not reach Coordinate Input after the click"
