#!/bin/bash
# The Debian package, made by cpack from this build: named as Debian names
# packages, it holds exactly what `cmake --install` puts under /usr, its
# control file names the libraries the program links (found by
# dpkg-shlibdeps), lintian finds no error in it, and unpacked into a scratch
# root its program runs and its thumbnailer entry's command, run as the
# entry writes it, makes a preview.
source "$(dirname "$0")/common.bash"
skip_without dpkg-deb dpkg-shlibdeps cpack identify
work="$out/$name.files"
rm -rf "$work"
mkdir -p "$work"
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/cpack" >"$out/$name.cpack.log" 2>&1 ||
  fail "cpack failed: $(tail -n 20 "$out/$name.cpack.log")"
version=$("$program" --version | sed -n '1s/^Draftwright //p')
package="$work/cpack/draftwright_${version}_$(dpkg --print-architecture).deb"
[ -f "$package" ] || fail "no package $(basename "$package"): $(ls "$work/cpack")"

# Every file that an install puts under the prefix, and nothing else.
cmake --install "$build" --prefix "$work/prefix/usr" >"$out/$name.install.log" 2>&1 || fail "cmake --install failed"
(cd "$work/prefix" && find . -type f | sort) >"$work/installed"
dpkg-deb -c "$package" | awk '$1 !~ /^d/ { print $6 }' | sort >"$work/packaged"
diff -u "$work/installed" "$work/packaged" >"$work/files.diff" ||
  fail "the package's files differ from the installed ones: $(cat "$work/files.diff")"
for file in ./usr/bin/draftwright ./usr/share/man/man1/draftwright.1.gz ./usr/share/doc/draftwright/copyright \
  ./usr/share/thumbnailers/draftwright.thumbnailer ./usr/share/metainfo/org.draftwright.Draftwright.metainfo.xml; do
  grep -qxF "$file" "$work/packaged" || fail "the package lacks $file"
done

depends=$(dpkg-deb -f "$package" Depends)
names=$(tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/ .*//')
for library in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6 libqt6svg6 libcups2 \
  libdxflib3 zlib1g; do
  grep -qxF "$library" <<<"$names" || fail "the control file's Depends lacks $library: $depends"
done
[ "$(dpkg-deb -f "$package" Version)" = "$version" ] || fail "the package's version is not $version"

if command -v lintian >/dev/null 2>&1; then
  lintian "$package" >"$out/$name.lintian.log" 2>&1
  grep '^E: ' "$out/$name.lintian.log" && fail "lintian finds errors"
else
  echo "lintian is not installed: its check is left out"
fi

root="$work/root"
dpkg -x "$package" "$root" || fail "dpkg -x failed"
[ "$(env -u DISPLAY "$root/usr/bin/draftwright" --version | head -n 1)" = "Draftwright $version" ] ||
  fail "the unpacked program does not run"
cp "$source_dir/tests/e2e/line.dwg" "$work/plan.dwg"
thumbnail "$root/usr/share/thumbnailers/draftwright.thumbnailer" "$root/usr/bin" 256 "$work/plan.dwg" \
  "$work/preview.png" >"$out/$name.thumbnail.log" 2>&1 || fail "the entry's command failed: $(cat "$out/$name.thumbnail.log")"
longer_side_is "$work/preview.png" 256 || fail "the unpacked thumbnailer made no preview 256 pixels on its longer side"
echo "the package holds what is installed, depends on what the program links and unpacks to a working program"
