#!/bin/bash
# The AppStream metadata that is installed: appstreamcli finds nothing to
# warn about, its release is the program's version, and it names the
# program, its desktop entry and the drawing's file type.
source "$(dirname "$0")/common.bash"
skip_without appstreamcli
prefix="$out/$name.prefix"
rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" >"$out/$name.install.log" 2>&1 || fail "cmake --install failed"
metainfo=$(ls "$prefix"/share/metainfo/*.metainfo.xml 2>/dev/null)
[ -f "$metainfo" ] || fail "no metainfo file was installed"
appstreamcli validate --no-net "$metainfo" >"$out/$name.validate.log" 2>&1 ||
  fail "appstreamcli validate: $(cat "$out/$name.validate.log")"
grep -qE '^(W|E): ' "$out/$name.validate.log" && fail "appstreamcli warns: $(cat "$out/$name.validate.log")"
[ "$(basename "$metainfo" .metainfo.xml)" = "$(sed -n 's:.*<id>\(.*\)</id>.*:\1:p' "$metainfo")" ] ||
  fail "the file is not named by its id"
version=$("$program" --version | sed -n '1s/^Draftwright //p')
grep -qF "<release version=\"$version\"" "$metainfo" || fail "no release of version $version"
type=$(sed -n 's/.*<mime-type type="\([^"]*\)".*/\1/p' "$prefix/share/mime/packages/draftwright.xml")
for part in "<mediatype>$type</mediatype>" "<binary>draftwright</binary>" \
  '<launchable type="desktop-id">draftwright.desktop</launchable>' "<project_license>GPL-3.0-or-later</project_license>"; do
  grep -qF "$part" "$metainfo" || fail "the metadata lacks $part"
done
[ -f "$prefix/share/applications/draftwright.desktop" ] || fail "the desktop entry it names is not installed"
echo "the AppStream metadata validates"
