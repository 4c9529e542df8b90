#!/usr/bin/env bash
# check-package.sh BUILD_DIR VERSION [CPACK]: makes the build's Debian package, checks it as a
# distribution would and runs the packaged veltrix-cli from the tree it unpacks to.
set -euo pipefail
build=$1 version=$2 cpack=${3:-cpack}
work=$(mktemp -d) && trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack could not make the package"; }
deb="$work/out/veltrix_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || fail "no $(basename "$deb") among: $(ls "$work/out")"
dpkg-deb -f "$deb" Depends | grep -q 'libqt6core6' || fail "dpkg-shlibdeps named no Qt"
lintian --fail-on error "$deb" || fail "lintian found errors"

root="$work/root" && dpkg-deb -x "$deb" "$root"
desktop=$(ls "$root"/usr/share/applications/*.desktop)
id=$(basename "$desktop" .desktop) share="$root/usr/share"
for f in bin/veltrix bin/veltrix-cli bin/veltrix-mw-sim share/veltrix/new.db \
  share/metainfo/$id.metainfo.xml share/icons/hicolor/scalable/apps/$id.svg \
  share/man/man1/veltrix-cli.1.gz share/doc/veltrix/copyright; do
  [ -f "$root/usr/$f" ] || fail "the package has no /usr/$f"
done
file -b "$share/icons/hicolor/48x48/apps/$id.png" | grep -q '48 x 48' || fail "no 48x48 icon"
desktop-file-validate "$desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$share/metainfo/$id.metainfo.xml" || fail "appstreamcli"
grep -q "<release version=\"$version\"" "$share/metainfo/$id.metainfo.xml" ||
  fail "the metainfo names no release $version"
zcat "$share/doc/veltrix/changelog.gz" | head -1 | grep -qF "veltrix ($version)" ||
  fail "the changelog does not start at $version"

cli="$root/usr/bin/veltrix-cli"
[ "$("$cli" --version)" = "veltrix-cli $version" ] || fail "veltrix-cli --version"
export XDG_CONFIG_HOME="$work/home/config" XDG_DATA_HOME="$work/home/data"
# make-demo copies the database template, which only the unpacked tree holds.
"$cli" make-demo "$work/demo" || fail "make-demo"
VELTRIX_PASSWORD=manager1 "$cli" produce --from 2025-07 --to 2026-06 --user manager \
  --settings "$work/demo/settings.ini" >"$work/figures.csv" || fail "produce"
head -1 "$work/figures.csv" | grep -q '^slot,id,tab,' || fail "produce wrote no header"
[ "$(wc -l <"$work/figures.csv")" -gt 50 ] || fail "produce wrote too few lines"
echo "package $(basename "$deb") checked"
