#!/usr/bin/env bash
# Installs the build into a scratch folder and checks what lands there; with the program built
# also makes the Debian package and reads its control data.
# usage: check-install.sh <build dir> <scratch dir>
set -euo pipefail
build=$1
scratch=$2
rm -rf "$scratch"
mkdir -p "$scratch"
dest="$scratch/root"
DESTDIR="$dest" cmake --install "$build" --prefix /usr >/dev/null

id=io.orvak.desktop.dictionary
fail() { echo "FAIL: $*" >&2; exit 1; }
check_file() { [ -f "$dest/usr/$1" ] || fail "missing /usr/$1"; }

check_file "share/applications/$id.desktop"
check_file "share/metainfo/$id.metainfo.xml"
for size in 32x32 128x128 256x256 512x512; do
  png="share/icons/hicolor/$size/apps/$id.png"
  check_file "$png"
  # The PNG header's width and height must be the folder's size.
  dims=$(od -An -tu1 -j16 -N8 "$dest/usr/$png" | awk '{print $3*256+$4 "x" $7*256+$8}')
  [ "$dims" = "$size" ] || fail "$png is $dims"
done

desktop-file-validate "$dest/usr/share/applications/$id.desktop"
grep -qx "Icon=$id" "$dest/usr/share/applications/$id.desktop" || fail "desktop entry icon"
grep -qx "Exec=orvak-dictionary" "$dest/usr/share/applications/$id.desktop" || fail "desktop entry exec"
appstreamcli validate --no-net --pedantic "$dest/usr/share/metainfo/$id.metainfo.xml" >/dev/null ||
  appstreamcli validate --no-net "$dest/usr/share/metainfo/$id.metainfo.xml"
grep -q "<id>$id</id>" "$dest/usr/share/metainfo/$id.metainfo.xml" || fail "metainfo id"
grep -q '<release version="1.0.0"' "$dest/usr/share/metainfo/$id.metainfo.xml" || fail "metainfo version"

if [ -x "$build/src/main/orvak-dictionary" ]; then
  [ -x "$dest/usr/bin/orvak-dictionary" ] || fail "program not installed"
  (cd "$scratch" && cpack --config "$build/CPackConfig.cmake" -B "$scratch/deb" >/dev/null)
  deb=$(ls "$scratch"/deb/*.deb)
  info=$(dpkg-deb -f "$deb" Package Version Maintainer Description Source)
  grep -qx "Package: orvak-dictionary" <<<"$info" || fail "deb package name: $info"
  grep -qx "Version: 1.0.0" <<<"$info" || fail "deb version: $info"
  grep -qx "Maintainer: Orvak" <<<"$info" || fail "deb maintainer: $info"
  grep -q "Orvak desktop standalone — dictionary" <<<"$info" || fail "deb description: $info"
  # Read the whole listing first: grep -q stopping early would kill dpkg-deb with SIGPIPE, and
  # pipefail would count that as a failure.
  contents=$(dpkg-deb -c "$deb")
  grep -q "./usr/share/applications/$id.desktop" <<<"$contents" || fail "deb contents"
  # The package carries the program built for it (which answers the bundle type "deb").
  dpkg-deb -x "$deb" "$scratch/unpacked"
  strip -o "$scratch/deb-program" "$build/src/main/orvak-dictionary-deb"
  cmp -s "$scratch/deb-program" "$scratch/unpacked/usr/bin/orvak-dictionary" ||
    fail "the deb does not carry the program built for the package"
fi
echo "install layout ok"
