#!/bin/bash
# A rectangle of lines typed into the running program, two of its sides
# offset inward, the corner the offsets make filleted, and the top side
# trimmed at the inner line; the saved file holds each result exactly.
# Arguments: the program, the output directory.
source "$(dirname "$0")/common.bash"
drawing_file="$out/modify_edges.dwg"
rm -f "$drawing_file"
start_program

xdotool mousemove --sync $((mx + 200)) $((my + 200))
type_line() {
  xdotool type --delay 5 "$1"
  xdotool key Return
}
# Space on an empty command line is the empty answer that ends a list.
empty_line() { xdotool key space; }

type_line L
type_line 0,0
type_line 100,0
type_line 100,50
type_line 0,50
type_line 0,0
xdotool key Escape
# The bottom and the right side, 10 inward.
type_line "OFFSET 10"
type_line 50,0
type_line 50,25
type_line 100,25
type_line 50,25
empty_line
# The corner of the two offsets, rounded with radius 5.
type_line "FILLET 5"
type_line 50,10
type_line 90,30
# The top side trimmed right of the inner vertical line.
type_line TRIM
empty_line
type_line 95,50
empty_line
type_line "SAVEAS $drawing_file"
wait_until caption_is "Draftwright - $drawing_file" || fail "SAVEAS typed on the command line did not save"
screenshot saved

z=0000000000000000 d10=4024000000000000 d15=402e000000000000 d50=4049000000000000
d85=4055400000000000 d90=4056800000000000 d100=4059000000000000
holds_line "$drawing_file" $z $z $d100 $z || fail "the bottom side is not from 0,0 to 100,0"
holds_line "$drawing_file" $d100 $z $d100 $d50 || fail "the right side is not from 100,0 to 100,50"
holds_line "$drawing_file" $d90 $d50 $z $d50 || fail "the top side is not trimmed to 90,50 - 0,50"
holds_line "$drawing_file" $z $d10 $d85 $d10 || fail "the inner bottom line is not from 0,10 to 85,10"
holds_line "$drawing_file" $d90 $d15 $d90 $d50 || fail "the inner right line is not from 90,15 to 90,50"
od -An -v -tx1 "$drawing_file" | tr -d ' \n' | grep -q "0200000000000000$(little_endian $d85)$(little_endian $d15)" ||
  fail "no fillet arc centred on 85,15"

choose f x
expect_exit
