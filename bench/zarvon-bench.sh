#!/usr/bin/env bash
# The zarvon benchmark. Not a test: it prints, nothing more.
#
# Speed: -extract -select 255 of a whole IWAD and -iwad -make from its
# output, each the best of RUNS runs, next to the best of `cp -r` of the
# extracted tree (the disk-bound floor: the same files, made by the kernel
# alone). Memory: the peak resident size of -wadir, -check, -extract and
# -make on a generated WAD of MB megabytes, over that of `zarvon -version`
# (the program's own base).
#
#   bench/zarvon-bench.sh [BUILD_DIR] [IWAD] [MB] [RUNS]
set -euo pipefail
build=${1:-build}
iwad=${2:-/usr/share/games/doom/freedoom2.wad}
megabytes=${3:-200}
runs=${4:-3}
zarvon=$(cd "$build" && pwd)/bin/zarvon
bigwad=$(cd "$build" && pwd)/bin/bench_big_wad
[ -x "$zarvon" ] && [ -x "$bigwad" ] || { echo "no $zarvon or $bigwad: build first" >&2; exit 1; }
[ -f "$iwad" ] || { echo "no $iwad" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "no /usr/bin/time (Debian package time)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/game"
ln -s "$iwad" "$work/game/DOOM2.WAD"

# Prints "seconds peak-kB" of one command.
measure() {
  /usr/bin/time -f "%e %M" -o "$work/time" "$@" > /dev/null 2> "$work/stderr" || {
    cat "$work/stderr" >&2
    return 1
  }
  cat "$work/time"
}
# The smaller of two numbers.
least() { awk -v a="$1" -v b="$2" 'BEGIN { print (b == "" || a < b ? a : b) }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b <= 0) b = 0.01; printf "%.2f", a / b }'; }

extract_s="" make_s="" copy_out_s="" copy_data_s=""
for run in $(seq "$runs"); do
  rm -rf "$work/data" "$work/copy" "$work/rebuilt.wad"
  mkdir "$work/data"
  read -r s _ < <(measure "$zarvon" -select 255 -dir "$work/data" -doom "$work/game" \
    -extract "$iwad")
  extract_s=$(least "$s" "$extract_s")
  # cp -r of the extraction's output: the same files and directories.
  read -r s _ < <(measure cp -r "$work/data" "$work/copy")
  copy_out_s=$(least "$s" "$copy_out_s")
  read -r s _ < <(measure "$zarvon" -iwad -select 255 -dir "$work/data" -doom "$work/game" \
    -make "$work/data/wadinfo.txt" "$work/rebuilt.wad")
  make_s=$(least "$s" "$make_s")
  # cp -r of the data directory the build reads.
  rm -rf "$work/copy"
  read -r s _ < <(measure cp -r "$work/data" "$work/copy")
  copy_data_s=$(least "$s" "$copy_data_s")
done
echo "Speed on $(basename "$iwad"), best of $runs (seconds, and the ratio to cp -r):"
printf '  %-34s %6s   cp -r %6s   %5s x\n' "-extract -select 255" "$extract_s" "$copy_out_s" \
  "$(ratio "$extract_s" "$copy_out_s")"
printf '  %-34s %6s   cp -r %6s   %5s x\n' "-iwad -make" "$make_s" "$copy_data_s" \
  "$(ratio "$make_s" "$copy_data_s")"

rm -rf "$work/data" "$work/copy" "$work/rebuilt.wad"
mkdir "$work/data"
"$bigwad" "$work/big.wad" "$megabytes" > /dev/null
read -r _ base_kb < <(measure "$zarvon" -version)
read -r _ wadir_kb < <(measure "$zarvon" -wadir "$work/big.wad")
# -check reports the generated data's faults (its maps are noise): exit 1.
/usr/bin/time -f "%e %M" -o "$work/time" "$zarvon" -check "$work/big.wad" > /dev/null 2>&1 || true
read -r _ check_kb < <(tail -1 "$work/time")
read -r extract_big_s extract_kb < <(measure "$zarvon" -select 255 -dir "$work/data" \
  -doom "$work/game" -extract "$work/big.wad")
read -r make_big_s make_kb < <(measure "$zarvon" -iwad -select 255 -dir "$work/data" \
  -doom "$work/game" -make "$work/data/wadinfo.txt" "$work/rebuilt.wad")
echo "Memory on a generated WAD of $(( $(stat -c %s "$work/big.wad") / 1048576 )) MB" \
  "(peak resident size over the base of zarvon -version, $((base_kb / 1024)) MB):"
printf '  %-12s %5s MB\n' "-wadir" "$(( (wadir_kb - base_kb) / 1024 ))" \
  "-check" "$(( (check_kb - base_kb) / 1024 ))" \
  "-extract" "$(( (extract_kb - base_kb) / 1024 ))" \
  "-make" "$(( (make_kb - base_kb) / 1024 ))"
echo "  (-extract took $extract_big_s s, -make $make_big_s s)"
