#!/usr/bin/env bash
# Times zarvon on a whole IWAD: -extract -select 255 and -iwad -make from its
# output, each against `cp -r` of the extracted tree (the disk-bound floor),
# with the peak memory of each run. Not a test: it prints, nothing more.
#
#   bench/zarvon-bench.sh [BUILD_DIR] [IWAD]
set -euo pipefail
build=${1:-build}
iwad=${2:-/usr/share/games/doom/freedoom2.wad}
zarvon=$(cd "$build" && pwd)/bin/zarvon
[ -x "$zarvon" ] || { echo "no $zarvon: build first" >&2; exit 1; }
[ -f "$iwad" ] || { echo "no $iwad" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/game" "$work/data"
ln -s "$iwad" "$work/game/DOOM2.WAD"
wad_kb=$(( $(stat -L -c %s "$iwad") / 1024 ))

# Prints "seconds peak-kB" of one command.
measure() {
  /usr/bin/time -f "%e %M" -o "$work/time" "$@" > /dev/null
  cat "$work/time"
}

read -r extract_s extract_kb < <(measure "$zarvon" -select 255 -dir "$work/data" \
  -doom "$work/game" -extract "$iwad")
read -r copy_s _ < <(measure cp -r "$work/data" "$work/copy")
read -r make_s make_kb < <(measure "$zarvon" -iwad -select 255 -dir "$work/data" \
  -doom "$work/game" -make "$work/data/wadinfo.txt" "$work/rebuilt.wad")
read -r copy2_s _ < <(measure cp -r "$work/data" "$work/copy2")

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b <= 0) b = 0.01; printf "%.1f", a / b }'; }
floor=$(awk -v a="$copy_s" -v b="$copy2_s" 'BEGIN { print (a < b ? a : b) }')
printf '%-28s %8s %10s %12s\n' "" seconds "x cp -r" "peak MB"
printf '%-28s %8s %10s %12s\n' "cp -r of the extracted tree" "$floor" 1.0 -
printf '%-28s %8s %10s %12s\n' "-extract -select 255" "$extract_s" "$(ratio "$extract_s" "$floor")" \
  "$((extract_kb / 1024))"
printf '%-28s %8s %10s %12s\n' "-iwad -make" "$make_s" "$(ratio "$make_s" "$floor")" \
  "$((make_kb / 1024))"
echo "WAD: $((wad_kb / 1024)) MB; targets: at most 3 x cp -r, peak under $((4 * wad_kb / 1024)) MB"
