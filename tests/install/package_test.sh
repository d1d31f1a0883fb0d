#!/usr/bin/env bash
# Builds the Debian packages from the build tree, as scripts/package does, and checks what they
# declare and hold, that lintian finds no error and no warning in them (informational tags may
# stay), that man renders every manual page they carry, and that the Chinese quick guide comes
# with every picture it shows. Installing them is not part of it.
set -euo pipefail
build=$1 source=$2
fail() { echo "FAIL: $*" >&2; exit 1; }

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
(cd "$build" && cpack -G DEB -B "$out" >"$out/cpack.log" 2>&1) || { cat "$out/cpack.log"; fail "cpack"; }
tool=$(ls "$out"/quorvane_*.deb) || fail "no quorvane package written"
sim=$(ls "$out"/quorvane-boardsim_*.deb) || fail "no quorvane-boardsim package written"

depends_of() { dpkg-deb --field "$1" Depends; }
tool_depends=$(depends_of "$tool")
for needed in fonts-noto-cjk libqt6core6 libqt6widgets6 libqt6network6 libcurl4 libc6; do
  grep -q "\b$needed\b" <<<"$tool_depends" || fail "quorvane's Depends lacks $needed: $tool_depends"
done
grep -q httplib <<<"$tool_depends" && fail "quorvane depends on the simulator's web server library"
[[ $(dpkg-deb --field "$tool" Recommends) == *qt6-translations-l10n* ]] ||
  fail "quorvane does not recommend Qt's translations"
sim_depends=$(depends_of "$sim")
grep -q "\blibqt6network6\b" <<<"$sim_depends" || fail "quorvane-boardsim's Depends: $sim_depends"
# The simulator serves its HTTP boards itself: no web server library.
grep -q httplib <<<"$sim_depends" && fail "quorvane-boardsim depends on a web server library"

has() {
  local deb=$1; shift
  local contents file
  contents=$(dpkg-deb --contents "$deb")
  for file in "$@"; do
    grep -q " \./usr/$file\$" <<<"$contents" || fail "$(basename "$deb") lacks /usr/$file"
  done
  grep -q '/tests\?/\|_tests\b\|bench' <<<"$contents" && fail "$(basename "$deb") holds tests or benchmarks"
  return 0
}
# The guide's pictures, as its links name them.
mapfile -t pictures < <(grep -o '](guide/[^)]*)' "$source/README.zh-CN.md" |
  sed 's/^](/share\/doc\/quorvane\//; s/)$//')
((${#pictures[@]})) || fail "the quick guide shows no picture"
has "$tool" bin/quorvane bin/quorvane-cli \
  share/applications/org.quorvane.Quorvane.desktop \
  share/metainfo/org.quorvane.Quorvane.metainfo.xml \
  share/icons/hicolor/scalable/apps/org.quorvane.Quorvane.svg \
  share/icons/hicolor/48x48/apps/org.quorvane.Quorvane.png \
  share/quorvane/quorvane-theme.qss share/quorvane/quorvane-cli.schema.json \
  share/man/man1/quorvane.1.gz share/man/man1/quorvane-cli.1.gz \
  share/bash-completion/completions/quorvane-cli \
  share/doc/quorvane/copyright share/doc/quorvane/changelog.gz share/doc/quorvane/README.zh-CN.md \
  "${pictures[@]}"
has "$sim" bin/quorvane-boardsim share/man/man1/quorvane-boardsim.1.gz \
  share/doc/quorvane-boardsim/copyright share/doc/quorvane-boardsim/changelog.gz
dpkg-deb --contents "$tool" | grep -q 'bin/quorvane-boardsim$' && fail "the simulator is in quorvane"

# lintian: errors (E:) and warnings (W:) fail; informational tags (I:) are shown only.
tags=$(lintian --display-info --tag-display-limit 0 "$tool" "$sim" 2>&1) || true
bad=$(grep '^[EW]: ' <<<"$tags" || true)
[[ -z "$bad" ]] || fail "lintian: $bad"
grep '^I: ' <<<"$tags" || true

# Every manual page renders, without a warning from man or groff.
mkdir "$out/root"
dpkg-deb --extract "$tool" "$out/root"
dpkg-deb --extract "$sim" "$out/root"
for page in "$out"/root/usr/share/man/man1/*.1.gz; do
  text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>"$out/man.err") ||
    fail "man -l $(basename "$page") failed: $(cat "$out/man.err")"
  [[ ! -s "$out/man.err" ]] || fail "man -l $(basename "$page"): $(cat "$out/man.err")"
  name=$(basename "$page" .1.gz)
  if ! grep -q "^NAME" <<<"$text" || ! grep -q "^ *$name - \|^ *$name  *- " <<<"$text"; then
    fail "$name's page has no NAME line for it: $(head -5 <<<"$text")"
  fi
done
echo "$(basename "$tool"), $(basename "$sim"): lintian clean, $(find "$out"/root/usr/share/man/man1 -name '*.1.gz' | wc -l) manual pages render"
