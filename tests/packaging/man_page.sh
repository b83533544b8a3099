#!/bin/bash
# The manual page: groff finds nothing to warn about in it, the compressed
# copy that is installed renders through man, and it names every option that
# --help lists.
source "$(dirname "$0")/common.bash"
skip_without groff man
page="$source_dir/man/draftwright.1"
warnings=$(groff -ww -z -man "$page" 2>&1) || fail "groff failed: $warnings"
[ -z "$warnings" ] || fail "groff warns: $warnings"

compressed="$build/man/draftwright.1.gz"
[ -f "$compressed" ] || fail "the compressed page $compressed was not built"
gzip -dc "$compressed" | cmp -s - "$page" || fail "$compressed is not the page"
rendered=$(MANWIDTH=80 man -l --warnings "$compressed" 2>"$out/$name.man.log") || fail "man -l failed"
[ -s "$out/$name.man.log" ] && fail "man -l warns: $(cat "$out/$name.man.log")"
grep -q '^NAME' <<<"$rendered" || fail "the rendered page has no NAME section"

for option in $("$program" --help | grep -o -- '--[a-z]\+' | sort -u); do
  grep -qF -- "$option" <<<"$rendered" || fail "the page does not name $option, which --help lists"
done
echo "the manual page is clean"
