#!/usr/bin/env bash
# The desktop entry and the metainfo validate, and both name the one desktop id.
set -euo pipefail
source_dir="$1" build_dir="$2" id="$3"
entry="$source_dir/desktop/$id.desktop"
metainfo="$build_dir/desktop/$id.metainfo.xml"
fail() { echo "FAIL: $*" >&2; exit 1; }

desktop-file-validate "$entry" || fail "desktop-file-validate $entry"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate --no-net $metainfo"

grep -qx "Icon=$id" "$entry" || fail "the entry's Icon is not $id"
grep -qx "Categories=Utility;Calculator;" "$entry" || fail "the entry's categories"
grep -q "<id>$id</id>" "$metainfo" || fail "the metainfo's id is not $id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || fail "the metainfo's launchable"
[ -f "$source_dir/desktop/icons/$id.svg" ] || fail "no scalable icon"
for size in 16 22 24 32 48 64 128 256; do
  png="$source_dir/desktop/icons/$id-$size.png"
  [ -f "$png" ] || fail "no $size px icon"
  # A PNG keeps its width and height at bytes 17-24 of the IHDR chunk.
  [ "$(od -An --endian=big -tu4 -j16 -N8 "$png" | tr -s ' ')" = " $size $size" ] || fail "$png is not $size x $size"
done
# Every screenshot the metainfo names is one of docs/screenshots.
for image in $(sed -n 's|.*<image>.*/\([^/<]*\)</image>.*|\1|p' "$metainfo"); do
  [ -f "$source_dir/docs/screenshots/$image" ] || fail "the metainfo names $image, which docs/screenshots lacks"
done
echo "desktop files: PASS"
