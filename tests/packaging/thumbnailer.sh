#!/bin/bash
# The installed thumbnailer entry: its command, run as a file manager runs
# it (the size, the drawing and the image put in place of %s, %i and %o, the
# program found on the PATH), writes a preview of that size; a damaged
# drawing fails and leaves no image. Its file type is the one installed.
source "$(dirname "$0")/common.bash"
skip_without identify
prefix="$out/$name.prefix"
rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" >"$out/$name.install.log" 2>&1 || fail "cmake --install failed"
entry="$prefix/share/thumbnailers/draftwright.thumbnailer"
[ -f "$entry" ] || fail "the thumbnailer entry was not installed"
type=$(sed -n 's/^MimeType=\(.*\);$/\1/p' "$entry")
grep -q "<mime-type type=\"$type\">" "$prefix/share/mime/packages/draftwright.xml" ||
  fail "the entry's type $type is not the drawing's"

work="$out/$name.files"
rm -rf "$work"
mkdir -p "$work"
cp "$source_dir/tests/e2e/line.dwg" "$work/a plan, drawn.dwg"
thumbnail "$entry" "$prefix/bin" 128 "$work/a plan, drawn.dwg" "$work/preview one.png" >"$out/$name.log" 2>&1 ||
  fail "the entry's command failed: $(cat "$out/$name.log")"
longer_side_is "$work/preview one.png" 128 || fail "the preview is not a PNG image 128 pixels on its longer side"

head -c 120 "$work/a plan, drawn.dwg" >"$work/damaged.dwg"
thumbnail "$entry" "$prefix/bin" 128 "$work/damaged.dwg" "$work/damaged.png" >"$out/$name.damaged.log" 2>&1
code=$?
[ "$code" = 1 ] || fail "a damaged drawing exits $code, not 1"
[ -e "$work/damaged.png" ] && fail "a damaged drawing left an image"
echo "the thumbnailer writes previews"
