#!/bin/bash
# cmake --install puts the program, its help, the desktop entry, the icon
# and the file type where the program and the desktop look for them: the
# entry validates, a saved drawing is known by its header as a Draftwright
# drawing whatever its extension's case (another program's .dwg is not),
# the icon is there at every size, and the installed program shows its
# help on F1.
# Arguments: the program, the output directory.
source "$(dirname "$0")/common.bash"
build=$(dirname "$program")
prefix="$out/$name.prefix"
rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" >"$out/$name.install.log" 2>&1 || fail "cmake --install failed"

installed() { [ -f "$prefix/$1" ] || fail "$1 was not installed"; }
for file in bin/draftwright share/draftwright/drwt.hlp share/applications/draftwright.desktop \
  share/mime/packages/draftwright.xml share/icons/hicolor/scalable/apps/draftwright.svg \
  share/doc/draftwright/copyright share/man/man1/draftwright.1.gz; do
  installed "$file"
done
[ -x "$prefix/bin/draftwright" ] || fail "the installed program cannot be run"
[ -e "$prefix/bin/drwt.hlp" ] && fail "the help was installed beside the program, so its lookup in share is not shown"
for size in 16 32 48 256; do
  icon=share/icons/hicolor/${size}x${size}/apps/draftwright.png
  installed "$icon"
  [ "$(identify -format '%wx%h' "$prefix/$icon")" = "${size}x${size}" ] || fail "$icon is not $size pixels square"
done

entry="$prefix/share/applications/draftwright.desktop"
desktop-file-validate "$entry" >"$out/$name.validate.log" 2>&1 || fail "desktop-file-validate: $(cat "$out/$name.validate.log")"
[ -s "$out/$name.validate.log" ] && fail "desktop-file-validate warns: $(cat "$out/$name.validate.log")"
for line in "Exec=draftwright %f" "Icon=draftwright" "GenericName=2D Drafting" "Categories=Graphics;Engineering;" \
  "MimeType=application/x-draftwright-drawing;"; do
  grep -qxF "$line" "$entry" || fail "the desktop entry lacks $line"
done

# The installed program, with the file types of the prefix ahead of the
# system's (which take *.dwg for another format).
update-mime-database "$prefix/share/mime" >"$out/$name.mime.log" 2>&1 || fail "update-mime-database failed"
export XDG_DATA_HOME="$prefix/share" XDG_DATA_DIRS="$prefix/share:/usr/share"
unset XDG_CURRENT_DESKTOP
program="$prefix/bin/draftwright"
start_program

# A line saved as plan.dwg.
work="$out/$name.files"
rm -rf "$work"
mkdir -p "$work"
xdotool key ctrl+l
xdotool mousemove --sync "$((mx + 160))" "$((my + 160))" click 1
xdotool mousemove --sync "$((mx + 460))" "$((my + 360))" click 1
wait_until dark_near "$((mx + 310))" "$((my + 260))" || fail "two clicks did not draw the line"
choose f a
wait_dialog "^Save As$" >/dev/null || fail "File > Save As did not open Save As"
xdotool type --delay 5 "$work/plan.dwg"
xdotool key Return
wait_until caption_is "Draftwright - $work/plan.dwg" || fail "the drawing was not saved as plan.dwg"

file_type() { xdg-mime query filetype "$work/$1" 2>/dev/null; }
cp "$work/plan.dwg" "$work/PLAN.DWG"
printf 'AC1015\0\0\0\0\0\0' >"$work/other.dwg"
for file in plan.dwg PLAN.DWG; do
  [ "$(file_type "$file")" = application/x-draftwright-drawing ] || fail "xdg-mime names $file $(file_type "$file")"
done
[ "$(file_type other.dwg)" = application/x-draftwright-drawing ] && fail "another program's .dwg is taken for a drawing"

wait_until focus_on_main || fail "the main window did not get the focus back from Save As"
xdotool key F1
wait_window "^Draftwright Help$" >/dev/null || fail "F1 did not show the help of the installed program"
screenshot help
lasting_windows=2

focus_main
choose f x
expect_exit
