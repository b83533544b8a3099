#!/bin/bash
# Commands and exact points typed into the command line of the running
# program: a rectangle of lines and a circle, saved through SAVEAS typed
# there too, then checked in the file.
# Arguments: the program, the output directory.
source "$(dirname "$0")/common.bash"
drawing_file="$out/typed_commands.dwg"
rm -f "$drawing_file"
start_program

# The pointer rests inside the window, away from the command line.
xdotool mousemove --sync $((mx + 200)) $((my + 200))
type_line() {
  xdotool type --delay 5 "$1"
  xdotool key Return
}
type_line L
type_line 0,0
type_line @100,0
type_line @0,50
type_line @-100,0
xdotool key Escape
type_line C
type_line 50,25
type_line @20,0
xdotool key Escape
type_line "SAVEAS $drawing_file"
wait_until caption_is "Draftwright - $drawing_file" || fail "SAVEAS typed on the command line did not save"
screenshot saved

# 100 = 4059000000000000, 50 = 4049000000000000, 0 = 0.
z=0000000000000000 h=4059000000000000 f=4049000000000000
holds_line "$drawing_file" $z $z $h $z || fail "the first line is not from 0,0 to 100,0"
holds_line "$drawing_file" $h $z $h $f || fail "the second line is not from 100,0 to 100,50"
holds_line "$drawing_file" $h $f $z $f || fail "the third line is not from 100,50 to 0,50"
# The circle: type 6, centred on 50,25 (25 = 4039000000000000).
od -An -v -tx1 "$drawing_file" | tr -d ' \n' | grep -q "0600000000000000$(little_endian 4049000000000000)$(little_endian 4039000000000000)" ||
  fail "the circle is not centred on 50,25"

choose f x
expect_exit
