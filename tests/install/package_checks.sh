#!/usr/bin/env bash
# package_checks.sh BUILD -- the Debian package of a build with the Debian layout, and the
# desktop's checks on what it installs: lintian without errors (its warnings listed),
# desktop-file-validate, appstreamcli validate and groff silent.
set -euo pipefail
build=$1
failed=0
fail() { echo "FAIL: $*"; failed=1; }

# A build daemon may lack these; CI installs them and sets KARNEA_REQUIRE_TOOLS.
for tool in cpack file lintian desktop-file-validate appstreamcli groff; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIPPED: $tool is not installed"
    [[ -n "${KARNEA_REQUIRE_TOOLS:-}" ]] && exit 1
    exit 77
  fi
done

(cd "$build" && rm -f karnea6_*.deb && cpack -G DEB >/dev/null) || { echo "FAIL: cpack"; exit 1; }
deb=$(ls "$build"/karnea6_*.deb)
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
dpkg-deb -x "$deb" "$stage"

for f in usr/games/karnea6 usr/share/games/karnea6/cg/my.bmp usr/share/games/karnea6/dat/my.dat \
         usr/share/doc/karnea6/copyright usr/share/doc/karnea6/changelog.gz \
         usr/share/man/man6/karnea6.6.gz usr/share/metainfo/io.github.karnea6.karnea6.metainfo.xml \
         usr/share/applications/io.github.karnea6.karnea6.desktop \
         usr/share/icons/hicolor/256x256/apps/io.github.karnea6.karnea6.png; do
  [[ -f "$stage/$f" ]] || fail "the package has no $f"
done
[[ -e "$stage/usr/share/games/karnea6/fonts" ]] && fail "the package carries copies of the fonts"
[[ -e "$stage/usr/share/doc/karnea6/LICENSE" ]] && fail "the licence beside the copyright file"
[[ -f "$stage/usr/share/icons/hicolor/scalable/apps/io.github.karnea6.karnea6.svg" ]] ||
  fail "the package has no scalable icon"
depends=$(dpkg-deb -f "$deb" Depends)
for p in fonts-ipafont-gothic timgm6mb-soundfont libsdl2-2.0-0 libfontconfig1; do
  [[ "$depends" == *"$p"* ]] || fail "Depends lacks $p: $depends"
done

out=$(desktop-file-validate "$stage"/usr/share/applications/*.desktop 2>&1) || fail "desktop-file-validate"
[[ -z "$out" ]] || fail "desktop-file-validate: $out"
out=$(appstreamcli validate --no-net --pedantic "$stage"/usr/share/metainfo/*.xml 2>&1) \
  || fail "appstreamcli validate: $out"
[[ "$out" == *"Validation was successful"* ]] || fail "appstreamcli validate: $out"
out=$(zcat "$stage/usr/share/man/man6/karnea6.6.gz" | groff -ww -z -man 2>&1) || fail "groff"
[[ -z "$out" ]] || fail "groff: $out"

lint=$(lintian --tag-display-limit 0 "$deb" 2>&1 | grep -v 'running with root privileges' || true)
[[ -n "$lint" ]] && echo "lintian: $lint"
grep -q '^E:' <<<"$lint" && fail "lintian reports errors"
exit $failed
