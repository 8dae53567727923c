#!/usr/bin/env bash
# Checks the Debian package that `make package` built, as a user and the
# distribution's tools see it:
#   - lintian reports no error (warnings are shown);
#   - the AppStream metadata passes appstreamcli validate --pedantic, the
#     desktop entry passes desktop-file-validate, every manual page renders
#     without a warning, and every program has a manual page;
#   - unpacked into a temporary root with dpkg-deb -x, the programs run from
#     there: --version without a display, the game found at a first start with
#     an empty HOME (Freedoom, as the recommended package installs it), a
#     listing of a real WAD, the tool through zarvon.pif, the music converters;
#   - with --install (as root): apt-get installs the package with its
#     dependencies, the installed programs and `man zarvon` work, the
#     installed winzarv finds the game with an empty HOME, and
#     apt-get purge removes it again.
#
#   tests/package/check-package.sh [--install] [DEB]
# DEB defaults to the one package in build/.
set -euo pipefail
cd "$(dirname "$0")/../.."

install=0
if [ "${1:-}" = "--install" ]; then
  install=1
  shift
fi
deb=${1:-}
if [ -z "$deb" ]; then
  debs=(build/winzarv_*.deb)
  [ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "no single build/winzarv_*.deb: run make package" >&2; exit 1; }
  deb=${debs[0]}
fi
deb=$(realpath "$deb")
version=$(dpkg-deb -f "$deb" Version)
iwad=/usr/share/games/doom/freedoom2.wad

passed=0
failed=0
pass() { echo "ok: $*"; passed=$((passed + 1)); }
fail() { echo "FAILED: $*"; failed=$((failed + 1)); }
# check DESCRIPTION COMMAND...: passes when the command succeeds.
check() {
  local what=$1
  shift
  if "$@"; then pass "$what"; else fail "$what"; fi
}

# first_start_finds_freedoom WINZARV: the program, started as a new user
# with an empty home and nothing set, takes Freedoom's DOOM II as the game.
first_start_finds_freedoom() {
  local home
  home=$(mktemp -d "$work/home.XXXXXX")
  local out
  out=$(env -i PATH=/usr/bin:/bin HOME="$home" "$1" --print-game) || { echo "$out"; return 1; }
  echo "$out"
  printf '%s\n' "$out" | grep -qx "DOOM2 directory: /usr/share/games/doom" &&
    printf '%s\n' "$out" | grep -qx "main WAD: $iwad"
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root=$work/root

# lintian: errors fail, warnings and the rest are shown.
lintian_out=$work/lintian.txt
lintian --fail-on error --display-info "$deb" >"$lintian_out" 2>&1 && lintian_ok=1 || lintian_ok=0
grep -v '^running with root privileges' "$lintian_out" || true
check "lintian reports no error" test "$lintian_ok" = 1

dpkg-deb -x "$deb" "$root"

metainfo=("$root"/usr/share/metainfo/*.metainfo.xml)
check "AppStream metadata valid (pedantic)" appstreamcli validate --no-net --pedantic "${metainfo[@]}"
# The screenshots are the repository's own pictures.
for url in $(sed -n 's|.*<image[^>]*>\(.*\)</image>.*|\1|p' "${metainfo[@]}"); do
  check "screenshot $(basename "$url") is in docs/screenshots" test -f "docs/screenshots/$(basename "$url")"
done
desktop_out=$(desktop-file-validate "$root/usr/share/applications/winzarv.desktop" 2>&1)
check "desktop-file-validate prints nothing" test -z "$desktop_out"
[ -z "$desktop_out" ] || echo "$desktop_out"

for program in winzarv zarvon zarvon.pif mus2midi midi2mus; do
  check "/usr/bin/$program installed" test -x "$root/usr/bin/$program"
  page=$root/usr/share/man/man1/$program.1.gz
  if [ ! -f "$page" ]; then
    fail "manual page of $program"
    continue
  fi
  warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
  check "man --warnings renders $program.1 silently" test -z "$warnings"
  [ -z "$warnings" ] || echo "$warnings"
done
for size in 16 24 32 48 64 128 256; do
  check "icon ${size}x${size}" test -f "$root/usr/share/icons/hicolor/${size}x${size}/apps/winzarv.png"
done
check "scalable icon" test -f "$root/usr/share/icons/hicolor/scalable/apps/winzarv.svg"
check "help file" test -f "$root/usr/share/winzarv/winzarv.hlp"

# The programs of the unpacked root, without a display.
bin=$root/usr/bin
nodisplay=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
check "winzarv --version without a display" \
  test "$("${nodisplay[@]}" "$bin/winzarv" --version)" = "winzarv $version"
check "winzarv --help" sh -c '"$1" --help | grep -q -- --settings' sh "$bin/winzarv"
check "zarvon -version" test "$("$bin/zarvon" -version)" = "zarvon $version"
check "zarvon.pif runs the zarvon beside it" \
  test "$(PATH=/nonexistent "$bin/zarvon.pif" -version)" = "zarvon $version"
check "zarvon -help lists the operations" sh -c '"$1" -help | grep -q -- "-make WADINFO TARGET"' sh "$bin/zarvon"
if ! "$bin/zarvon" -bogus >/dev/null 2>&1; then pass "zarvon refuses an unknown option"; else fail "zarvon refuses an unknown option"; fi
if [ -f "$iwad" ]; then
  mkdir -p "$work/game" "$work/data"
  ln -s "$iwad" "$work/game/DOOM2.WAD"
  check "zarvon -wadir lists freedoom2.wad" sh -c '"$1" -wadir "$2" | grep -q PLAYPAL' sh "$bin/zarvon" "$iwad"
  check "zarvon -extract of the musics" \
    "$bin/zarvon" -select 4 -doom "$work/game" -dir "$work/data" -extract "$iwad"
  # Freedoom's musics are MIDI files: to MUS and back.
  midi=$(find "$work/data/sounds" -iname 'D_*.MID' | sort | head -n 1)
  if [ -n "$midi" ]; then
    check "midi2mus converts $(basename "$midi")" "$bin/midi2mus" "$midi" "$work/song.mus"
    check "mus2midi converts it back" "$bin/mus2midi" "$work/song.mus" "$work/song.mid"
    check "the MIDI file it wrote starts with MThd" sh -c 'head -c 4 "$1" | grep -q MThd' sh "$work/song.mid"
  else
    fail "a MIDI music among the extracted sounds"
  fi
  # A first start: an empty HOME, no setting, no variable naming the game.
  check "winzarv finds Freedoom at a first start with an empty HOME" \
    first_start_finds_freedoom "$bin/winzarv"
else
  echo "skipped: the WAD checks ($iwad is missing: Debian package freedoom)"
fi
# Every shared library the programs need is found.
for program in "$bin"/*; do
  missing=$(ldd "$program" | grep 'not found' || true)
  check "libraries of $(basename "$program")" test -z "$missing"
done

if [ "$install" = 1 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "skipped: --install needs root"
  elif dpkg-query -W -f='${Status}' winzarv 2>/dev/null | grep -q "install ok installed"; then
    echo "skipped: --install, winzarv is already installed on this machine"
  else
    export DEBIAN_FRONTEND=noninteractive
    if apt-get install -y -qq --no-install-recommends "$deb" >"$work/apt.log" 2>&1; then
      pass "apt-get install $(basename "$deb")"
      check "installed winzarv --version" test "$("${nodisplay[@]}" /usr/bin/winzarv --version)" = "winzarv $version"
      check "installed zarvon -version" test "$(/usr/bin/zarvon -version)" = "zarvon $version"
      check "man zarvon finds the page" sh -c 'man -w zarvon | grep -q zarvon.1'
      if [ -f "$iwad" ]; then
        check "installed winzarv finds Freedoom with an empty HOME" \
          first_start_finds_freedoom /usr/bin/winzarv
      fi
      apt-get purge -y -qq winzarv >>"$work/apt.log" 2>&1
      check "apt-get purge winzarv" sh -c '! dpkg-query -W -f="\${Status}" winzarv 2>/dev/null | grep -q "install ok"'
    else
      cat "$work/apt.log"
      fail "apt-get install $(basename "$deb")"
    fi
  fi
fi

echo "package: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
