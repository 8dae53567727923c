#!/bin/sh
# Makes the pictures of docs/screenshots again on the real freedoom2 data:
#   cmake --build BUILD --target winzarv_review_screens zarvon
#   resources/tools/review-screens.sh BUILD OUTDIR
# Needs xvfb-run; openbox (window frames with titles) and pngquant (smaller
# pictures) are used when they are installed. Pictures for the review only
# go to OUTDIR/review.
set -e
build=$(cd "$1" && pwd)
out=$(mkdir -p "$2" && cd "$2" && pwd)
iwad=${FREEDOOM2:-/usr/share/games/doom/freedoom2.wad}
# A fixed, readable place: its paths show in the pictures.
work=${TMPDIR:-/tmp}/winzarv-screens
mkdir "$work" || { echo "$work is in the way" >&2; exit 1; }
trap 'rm -rf "$work"' EXIT INT TERM
mkdir -p "$work/game" "$work/DATA" "$work/home"
ln -s "$iwad" "$work/game/DOOM2.WAD"
cd "$work"
for operation in "-select 255 -bmp -wav -extract $iwad" "-bmp -dmtex" "-bmp -dmpatch"; do
  # shellcheck disable=SC2086
  "$build/bin/zarvon" -output -v3 -rgb 0 255 255 -dir DATA -doom "$work/game" $operation >/dev/null
done
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_STATE_HOME="$work/home/.state"
xvfb-run -a -s "-screen 0 1280x1024x24" sh -c '
  if command -v openbox >/dev/null; then openbox & sleep 1; fi
  "$0" "$1" "$2" "$3"' "$build/bin/winzarv_review_screens" "$work/game" "$work/DATA" "$out"
if command -v pngquant >/dev/null; then
  pngquant --force --ext .png --quality 60-90 "$out"/*.png "$out"/review/*.png || true
fi
