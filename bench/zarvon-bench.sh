#!/usr/bin/env bash
# The zarvon benchmark. Not a test: it prints, nothing more.
#
# Every figure of the README's "Performance" section, each beside its floor
# and measured in the same run: the tool's command and its floor one after
# the other, RUNS times over, so that a change of the machine's load falls on
# both alike. Printed: the median with the least and the most, and the
# median (least-most) of the ratios of each pair; the load before and after.
#
# On copies of freedoom2, freedoom1 and freedm:
#   -extract -select 255               cp -r of its output (the same files made
#                                      by the kernel alone)
#   -iwad -make from that output       cp -r of the data it reads
#   -png -extract                      cp -r of its output
#   -extract again (the same WAD; every entry file changed; freedoom1 over
#   freedoom2's data)                  a fresh -extract
#   the CPU seconds of an extraction   those of the same on one core
#   -changes -make                     a full -iwad -make
#   -texpng                            (its time alone)
# and -merge of a 131 KB PWAD into freedoom2 and into a WAD of MB megabytes
# made from freedoom2's own lumps, beside appending as many bytes with
# dd conv=fsync. Then the peak memory of -wadir, -check, -extract, -make and
# -merge on that WAD and of a build of 40 pictures of 4096 x 4096 RGBA.
#
# With OTHER_BUILD_DIR, every command of the tool also runs with that
# build's zarvon, in the same pairs (for a comparison with another version).
# The tool and the floors run on CORES processors (taskset), default 4.
#
#   bench/zarvon-bench.sh [BUILD_DIR] [RUNS] [MB] [OTHER_BUILD_DIR]
set -euo pipefail
build=${1:-build}
runs=${2:-7}
megabytes=${3:-200}
other_build=${4:-}
cores=${CORES:-4}
doom=/usr/share/games/doom
bin=$(cd "$build" && pwd)/bin
for program in zarvon zarvon-full bench_big_wad bench_big_pngs; do
  [ -x "$bin/$program" ] || { echo "no $bin/$program: build first" >&2; exit 1; }
done
other=""
if [ -n "$other_build" ]; then
  other=$(cd "$other_build" && pwd)/bin/zarvon
  [ -x "$other" ] || { echo "no $other" >&2; exit 1; }
fi
for wad in freedoom2 freedoom1 freedm; do
  [ -f "$doom/$wad.wad" ] || { echo "no $doom/$wad.wad (Debian packages freedoom, freedm)" >&2; exit 1; }
done
[ -x /usr/bin/time ] || { echo "no /usr/bin/time (Debian package time)" >&2; exit 1; }
pin=(taskset -c "0-$((cores - 1))")

# On the disk of the build, not in a tmpfs.
work=$(mktemp -d -p "$(cd "$build" && pwd)" zarvon-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/times" "$work/game"
for wad in freedoom2 freedoom1 freedm; do cp "$doom/$wad.wad" "$work/$wad.wad"; done
ln -s "$work/freedoom2.wad" "$work/game/DOOM2.WAD"

echo "zarvon benchmark, $(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores (the runs on $cores)," \
  "$runs runs; load $(cut -d' ' -f1-3 /proc/loadavg)"

# Runs a command on the cores and keeps its wall seconds under NAME, its
# CPU seconds (user and system) under NAME.cpu and its peak kB under NAME.kb.
sample() {
  local name=$1
  shift
  local start end
  start=$(date +%s%N)
  "${pin[@]}" /usr/bin/time -f "%U %S %M" -o "$work/time" "$@" > /dev/null 2> "$work/stderr" || {
    # -check reports the generated WAD's faults: its exit status says so.
    [ "$name" = check ] || { cat "$work/stderr" >&2; return 1; }
  }
  end=$(date +%s%N)
  awk -v n=$((end - start)) 'BEGIN { printf "%.4f\n", n / 1e9 }' >> "$work/times/$name"
  read -r user system kb < <(tail -1 "$work/time")
  awk -v u="$user" -v s="$system" 'BEGIN { printf "%.3f\n", u + s }' >> "$work/times/$name.cpu"
  echo "$kb" >> "$work/times/$name.kb"
}

# The tools of this run: "new" always, "old" with OTHER_BUILD_DIR.
tools=(new)
[ -n "$other" ] && tools+=(old)
zarvon_of() { [ "$1" = new ] && echo "$bin/zarvon" || echo "$other"; }

# One run of the figures of one IWAD for every tool, each beside its floor.
iwad_run() {
  local wad=$1 tool z
  for tool in "${tools[@]}"; do
    z=$(zarvon_of "$tool")
    local d="$work/data-$wad" c="$work/copy"
    local args=(-select 255 -doom "$work/game" -dir "$d")
    rm -rf "$d" "$c" "$work/out.wad" && mkdir "$d"
    sample "$wad.$tool.extract" "$z" "${args[@]}" -extract "$work/$wad.wad"
    sample "$wad.$tool.extract.cp" cp -r "$d" "$c"
    rm -rf "$c"
    sample "$wad.$tool.make" "$z" -iwad "${args[@]}" -make "$d/wadinfo.txt" "$work/out.wad"
    sample "$wad.$tool.make.cp" cp -r "$d" "$c"
    rm -rf "$c"
    rm -f "$work/changes.wad"
    sample "$wad.$tool.changes" "$z" -changes "${args[@]}" -make "$d/wadinfo.txt" \
      "$work/changes.wad"
    sample "$wad.$tool.changes.full" "$z" -iwad "${args[@]}" -make "$d/wadinfo.txt" \
      "$work/out.wad"
    sample "$wad.$tool.again" "$z" "${args[@]}" -extract "$work/$wad.wad"
    # Every entry file one byte longer: each is replaced.
    find "$d" -mindepth 2 -type f -exec truncate -s +1 {} +
    sample "$wad.$tool.changed" "$z" "${args[@]}" -extract "$work/$wad.wad"
    if [ "$wad" = freedoom2 ]; then
      sample "$wad.$tool.over" "$z" "${args[@]}" -extract "$work/freedoom1.wad"
    fi
    rm -rf "$d" && mkdir "$d"
    sample "$wad.$tool.extract.fresh" "$z" "${args[@]}" -extract "$work/$wad.wad"
    rm -rf "$d" && mkdir "$d"
    taskset -c 0 /usr/bin/time -f "%U %S" -o "$work/time" "$z" "${args[@]}" \
      -extract "$work/$wad.wad" > /dev/null
    awk '{ printf "%.3f\n", $1 + $2 }' "$work/time" >> "$work/times/$wad.$tool.onecore.cpu"
    rm -rf "$d" && mkdir "$d"
    sample "$wad.$tool.png" "$z" -png "${args[@]}" -extract "$work/$wad.wad"
    sample "$wad.$tool.png.cp" cp -r "$d" "$c"
    rm -rf "$c" "$d"
    mkdir -p "$work/tex"
    sample "$wad.$tool.texpng" "$z" -doom "$work/game" -dir "$work/tex" -texpng "$work/$wad.wad"
    rm -rf "$work/tex"
  done
}

# A PWAD of 100 lumps, 131 KB in all.
mkdir -p "$work/pwad/lumps"
printf '[LUMPS]\r\n' > "$work/pwad/wadinfo.txt"
for i in $(seq -w 0 99); do
  head -c 1300 /dev/urandom > "$work/pwad/lumps/LUMP$i.LMP"
  printf 'LUMP%s\r\n' "$i" >> "$work/pwad/wadinfo.txt"
done
"$bin/zarvon" -dir "$work/pwad" -make "$work/pwad/wadinfo.txt" "$work/new.wad" > /dev/null
"$bin/bench_big_wad" "$work/big.wad" "$megabytes" "$work/freedoom2.wad" > /dev/null
mkdir -p "$work/main"

# -merge into a fresh copy of the WAD, then dd of as many bytes onto another.
merge_run() {
  local name=$1 wad=$2 tool before appended
  for tool in "${tools[@]}"; do
    cp "$wad" "$work/main/DOOM2.WAD"
    sync "$work/main/DOOM2.WAD"
    before=$(stat -c %s "$work/main/DOOM2.WAD")
    sample "$name.$tool.merge" "$(zarvon_of "$tool")" -doom "$work/main" -merge "$work/new.wad"
    appended=$(($(stat -c %s "$work/main/DOOM2.WAD") - before))
    cp "$wad" "$work/main/DOOM2.WAD"
    sync "$work/main/DOOM2.WAD"
    head -c "$appended" /dev/urandom > "$work/appended"
    sample "$name.$tool.merge.dd" dd if="$work/appended" of="$work/main/DOOM2.WAD" oflag=append \
      conv=notrunc,fsync status=none
  done
}

for run in $(seq "$runs"); do
  # The order of the tools changes from run to run.
  [ ${#tools[@]} -gt 1 ] && tools=("${tools[1]}" "${tools[0]}")
  for wad in freedoom2 freedoom1 freedm; do iwad_run "$wad"; done
  merge_run freedoom2 "$work/freedoom2.wad"
  merge_run big "$work/big.wad"
done
tools=(new)
[ -n "$other" ] && tools+=(old)

# "median (least-most)" of the numbers of a file.
spread() {
  sort -g "$1" | awk '{ v[NR] = $1 } END {
    m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    printf "%.3f (%.3f-%.3f)", m, v[1], v[NR] }'
}
# The same of the ratios of two files, line by line.
ratios() {
  paste "$1" "$2" | awk '{ print ($2 > 0 ? $1 / $2 : 0) }' > "$work/ratios"
  sort -g "$work/ratios" | awk '{ v[NR] = $1 } END {
    m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    printf "%.2f (%.2f-%.2f)", m, v[1], v[NR] }'
}
label() { [ "$1" = new ] && echo "zarvon" || echo "other"; }
# A figure: its title, the files of the tool and of the floor, the floor's
# title and the aim.
figure() {
  local title=$1 key=$2 floor=$3 floor_title=$4 aim=$5 tool
  for tool in "${tools[@]}"; do
    local t=${key//@/$tool} f=${floor//@/$tool}
    printf '  %-38s %-7s %-22s %-26s %-22s %-19s %s\n' "$title" "$(label "$tool")" \
      "$(spread "$work/times/$t")" "$floor_title" "$(spread "$work/times/$f")" \
      "$(ratios "$work/times/$t" "$work/times/$f")" "$aim"
  done
}

echo "Speed: seconds, median (least-most) of $runs; the ratio to the floor, median (least-most):"
printf '  %-38s %-7s %-22s %-26s %-22s %-19s %s\n' figure tool seconds floor seconds ratio aim
for wad in freedoom2 freedoom1 freedm; do
  figure "$wad -extract -select 255" "$wad.@.extract" "$wad.@.extract.cp" "cp -r of its output" 0.7
  figure "$wad -iwad -make" "$wad.@.make" "$wad.@.make.cp" "cp -r of the data" 0.6
  figure "$wad -png -extract" "$wad.@.png" "$wad.@.png.cp" "cp -r of its output" 1.3
  figure "$wad -extract again, the same" "$wad.@.again" "$wad.@.extract.fresh" "a fresh -extract" 1.5
  figure "$wad -extract again, all changed" "$wad.@.changed" "$wad.@.extract.fresh" \
    "a fresh -extract" 1.2
  [ "$wad" = freedoom2 ] &&
    figure "$wad -extract of freedoom1 over it" "$wad.@.over" "$wad.@.extract.fresh" \
      "a fresh -extract" 1.5
  figure "$wad -changes -make" "$wad.@.changes" "$wad.@.changes.full" "a full -iwad -make" 1.0
  figure "$wad -extract, CPU seconds" "$wad.@.extract.fresh.cpu" "$wad.@.onecore.cpu" \
    "the same on one core" 1.2
  for tool in "${tools[@]}"; do
    printf '  %-38s %-7s %-22s\n' "$wad -texpng" "$(label "$tool")" \
      "$(spread "$work/times/$wad.$tool.texpng")"
  done
done
figure "-merge of a 131 KB PWAD into freedoom2" "freedoom2.@.merge" "freedoom2.@.merge.dd" \
  "dd append, conv=fsync" 2.5
figure "-merge of it into the $megabytes MB WAD" "big.@.merge" "big.@.merge.dd" \
  "dd append, conv=fsync" 2.5

# Memory: the peak resident size over the program's base.
rm -rf "$work"/data-* "$work/out.wad"
mkdir -p "$work/big" "$work/big/data"
mv "$work/big.wad" "$work/big/DOOM2.WAD"
peak() { tail -1 "$work/times/$1.kb"; }
sample base.front "$bin/zarvon" -version
sample base.full "$bin/zarvon-full" -version
sample wadir "$bin/zarvon" -wadir "$work/big/DOOM2.WAD"
sample check "$bin/zarvon" -check "$work/big/DOOM2.WAD"
sample bigextract "$bin/zarvon" -select 255 -dir "$work/big/data" -doom "$work/game" \
  -extract "$work/big/DOOM2.WAD"
sample bigmake "$bin/zarvon" -iwad -select 255 -dir "$work/big/data" -doom "$work/game" \
  -make "$work/big/data/wadinfo.txt" "$work/out.wad"
rm -rf "$work/big/data" "$work/out.wad"
sample bigmerge "$bin/zarvon" -doom "$work/big" -merge "$work/new.wad"
cp "$work/freedoom2.wad" "$work/main/DOOM2.WAD"
sample merge "$bin/zarvon" -doom "$work/main" -merge "$work/new.wad"
rm -rf "$work/big"
QT_QPA_PLATFORM=offscreen "$bin/bench_big_pngs" "$work/pngs" 40 > /dev/null
sample pngs "$bin/zarvon" -dir "$work/pngs" -doom "$work/game" -make "$work/pngs/wadinfo.txt" \
  "$work/pngs.wad"
over() { echo "$(( ($(peak "$1") - $(peak "$2")) / 1024 )) MB"; }
echo "Memory, the peak resident size over the base (zarvon -version $(( $(peak base.front) / 1024 )) MB," \
  "zarvon-full -version $(( $(peak base.full) / 1024 )) MB):"
printf '  %-48s %7s   bound %s\n' \
  "-wadir of the $megabytes MB WAD" "$(over wadir base.front)" "32 MB" \
  "-check of it" "$(over check base.full)" "64 MB" \
  "-extract -select 255 of it ($(tail -1 "$work/times/bigextract") s)" "$(over bigextract base.full)" "96 MB" \
  "-iwad -make of that ($(tail -1 "$work/times/bigmake") s)" "$(over bigmake base.full)" "96 MB" \
  "-merge of the 131 KB PWAD into it" "$(over bigmerge base.front)" "32 MB" \
  "-merge of it into freedoom2" "$(over merge base.front)" "32 MB" \
  "-make of 40 4096x4096 RGBA PNGs ($(tail -1 "$work/times/pngs") s)" "$(over pngs base.full)" "96 MB"
echo "Load at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
