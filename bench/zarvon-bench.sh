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
# Beside their floors, each the best of RUNS runs: -merge of a 131 KB PWAD
# into a copy of the IWAD next to appending as many bytes to it and syncing
# (dd conv=fsync), and its peak memory on the IWAD and on the generated WAD;
# -extract again into the data directory of the same WAD (as it is, and with
# every entry file changed) and of another WAD next to a fresh -extract;
# -png -extract next to `cp -r` of its output; the peak memory of building 40
# pictures of 4096 x 4096 RGBA from 75 KB PNG files.
#
#   bench/zarvon-bench.sh [BUILD_DIR] [IWAD] [MB] [RUNS]
set -euo pipefail
build=${1:-build}
iwad=${2:-/usr/share/games/doom/freedoom2.wad}
megabytes=${3:-200}
runs=${4:-3}
zarvon=$(cd "$build" && pwd)/bin/zarvon
bigwad=$(cd "$build" && pwd)/bin/bench_big_wad
bigpngs=$(cd "$build" && pwd)/bin/bench_big_pngs
[ -x "$zarvon" ] && [ -x "$bigwad" ] && [ -x "$bigpngs" ] ||
  { echo "no $zarvon, $bigwad or $bigpngs: build first" >&2; exit 1; }
[ -f "$iwad" ] || { echo "no $iwad" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "no /usr/bin/time (Debian package time)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/game"
ln -s "$iwad" "$work/game/DOOM2.WAD"

# Prints "seconds peak-kB" of one command (the seconds to the millisecond).
measure() {
  local start end
  start=$(date +%s%N)
  /usr/bin/time -f "%M" -o "$work/time" "$@" > /dev/null 2> "$work/stderr" || {
    cat "$work/stderr" >&2
    return 1
  }
  end=$(date +%s%N)
  echo "$(awk -v n=$(( end - start )) 'BEGIN { printf "%.3f", n / 1e9 }') $(tail -1 "$work/time")"
}
# The smaller of two numbers.
least() { awk -v a="$1" -v b="$2" 'BEGIN { print (b == "" || a < b ? a : b) }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b <= 0) b = 0.001; printf "%.2f", a / b }'; }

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
# Two bases: zarvon itself (-wadir, -merge) and zarvon-full, which it hands
# every operation on picture and sound files to.
read -r _ front_kb < <(measure "$zarvon" -version)
read -r _ base_kb < <(measure "$zarvon-full" -version)
read -r _ wadir_kb < <(measure "$zarvon" -wadir "$work/big.wad")
# -check reports the generated data's faults (its maps are noise): exit 1.
/usr/bin/time -f "%M" -o "$work/time" "$zarvon" -check "$work/big.wad" > /dev/null 2>&1 || true
check_kb=$(tail -1 "$work/time")
read -r extract_big_s extract_kb < <(measure "$zarvon" -select 255 -dir "$work/data" \
  -doom "$work/game" -extract "$work/big.wad")
read -r make_big_s make_kb < <(measure "$zarvon" -iwad -select 255 -dir "$work/data" \
  -doom "$work/game" -make "$work/data/wadinfo.txt" "$work/rebuilt.wad")
echo "Memory on a generated WAD of $(( $(stat -c %s "$work/big.wad") / 1048576 )) MB" \
  "(peak resident size over the base of zarvon -version, $((front_kb / 1024)) MB, or of zarvon-full -version, $((base_kb / 1024)) MB):"
printf '  %-12s %5s MB\n' "-wadir" "$(( (wadir_kb - front_kb) / 1024 ))" \
  "-check" "$(( (check_kb - base_kb) / 1024 ))" \
  "-extract" "$(( (extract_kb - base_kb) / 1024 ))" \
  "-make" "$(( (make_kb - base_kb) / 1024 ))"
echo "  (-extract took $extract_big_s s, -make $make_big_s s)"

# The figures with a floor of their own.
rm -rf "$work/data" "$work/copy" "$work/rebuilt.wad"
# Another WAD to extract over the IWAD's data directory: the other Freedoom.
other=$(dirname "$iwad")/freedoom1.wad
[ "$(basename "$iwad")" = freedoom1.wad ] && other=$(dirname "$iwad")/freedoom2.wad
[ -f "$other" ] || other=$iwad
# A PWAD of 100 lumps, 131 KB in all.
mkdir -p "$work/pwad/lumps"
printf '[LUMPS]\r\n' > "$work/pwad/wadinfo.txt"
for i in $(seq -w 0 99); do
  head -c 1300 /dev/urandom > "$work/pwad/lumps/LUMP$i.LMP"
  printf 'LUMP%s\r\n' "$i" >> "$work/pwad/wadinfo.txt"
done
"$zarvon" -dir "$work/pwad" -make "$work/pwad/wadinfo.txt" "$work/new.wad" > /dev/null
mkdir -p "$work/maingame"
merge_s="" append_s="" fresh_s="" same_s="" changed_s="" other_s="" png_s="" copy_png_s=""
for run in $(seq "$runs"); do
  cp "$iwad" "$work/maingame/DOOM2.WAD"
  before=$(stat -c %s "$work/maingame/DOOM2.WAD")
  read -r s merge_kb < <(measure "$zarvon" -doom "$work/maingame" -merge "$work/new.wad")
  merge_s=$(least "$s" "$merge_s")
  appended=$(( $(stat -c %s "$work/maingame/DOOM2.WAD") - before ))
  cp "$iwad" "$work/maingame/DOOM2.WAD"
  head -c "$appended" /dev/urandom > "$work/appended"
  read -r s _ < <(measure dd if="$work/appended" of="$work/maingame/DOOM2.WAD" oflag=append \
    conv=notrunc,fsync status=none)
  append_s=$(least "$s" "$append_s")

  rm -rf "$work/data"
  mkdir "$work/data"
  read -r s _ < <(measure "$zarvon" -select 255 -dir "$work/data" -doom "$work/game" \
    -extract "$iwad")
  fresh_s=$(least "$s" "$fresh_s")
  read -r s _ < <(measure "$zarvon" -select 255 -dir "$work/data" -doom "$work/game" \
    -extract "$iwad")
  same_s=$(least "$s" "$same_s")
  # Every entry file one byte longer: each is replaced.
  find "$work/data" -mindepth 2 -type f -exec truncate -s +1 {} +
  read -r s _ < <(measure "$zarvon" -select 255 -dir "$work/data" -doom "$work/game" \
    -extract "$iwad")
  changed_s=$(least "$s" "$changed_s")
  read -r s _ < <(measure "$zarvon" -select 255 -dir "$work/data" -doom "$work/game" \
    -extract "$other")
  other_s=$(least "$s" "$other_s")

  rm -rf "$work/data" "$work/copy"
  mkdir "$work/data"
  read -r s _ < <(measure "$zarvon" -png -select 255 -dir "$work/data" -doom "$work/game" \
    -extract "$iwad")
  png_s=$(least "$s" "$png_s")
  read -r s _ < <(measure cp -r "$work/data" "$work/copy")
  copy_png_s=$(least "$s" "$copy_png_s")
done
# -merge into the generated WAD: the memory does not grow with the main WAD.
mkdir -p "$work/biggame"
mv "$work/big.wad" "$work/biggame/DOOM2.WAD"
read -r _ merge_big_kb < <(measure "$zarvon" -doom "$work/biggame" -merge "$work/new.wad")
rm -rf "$work/biggame" "$work/data" "$work/copy"
QT_QPA_PLATFORM=offscreen "$bigpngs" "$work/pngs" 40
read -r pngs_s pngs_kb < <(measure "$zarvon" -dir "$work/pngs" -doom "$work/game" \
  -make "$work/pngs/wadinfo.txt" "$work/pngs.wad")

echo "Against their floors, best of $runs (seconds, and the ratio; the aim in brackets):"
printf '  %-44s %6s   %-30s %6s   %5s x (3)\n' "-merge of a 131 KB PWAD into $(basename "$iwad")" \
  "$merge_s" "dd append of its $appended bytes, fsync" "$append_s" "$(ratio "$merge_s" "$append_s")"
printf '  %-44s %6s   %-30s %6s   %5s x (1.5)\n' "-extract again, the same WAD" "$same_s" \
  "a fresh -extract" "$fresh_s" "$(ratio "$same_s" "$fresh_s")"
printf '  %-44s %6s   %-30s %6s   %5s x (1.5)\n' "-extract again, every entry file changed" \
  "$changed_s" "a fresh -extract" "$fresh_s" "$(ratio "$changed_s" "$fresh_s")"
printf '  %-44s %6s   %-30s %6s   %5s x (1.5)\n' "-extract again, $(basename "$other") over it" \
  "$other_s" "a fresh -extract" "$fresh_s" "$(ratio "$other_s" "$fresh_s")"
printf '  %-44s %6s   %-30s %6s   %5s x (1.3)\n' "-png -extract" "$png_s" "cp -r of its output" \
  "$copy_png_s" "$(ratio "$png_s" "$copy_png_s")"
echo "Memory (peak resident size over the base):"
printf '  %-44s %5s MB\n' "-merge into $(basename "$iwad")" "$(( (merge_kb - front_kb) / 1024 ))" \
  "-merge into the generated WAD" "$(( (merge_big_kb - front_kb) / 1024 ))" \
  "-make of 40 4096x4096 RGBA PNGs of 75 KB" "$(( (pngs_kb - base_kb) / 1024 ))"
echo "  (the 40 PNGs took $pngs_s s)"
