#!/bin/bash
# Drives the real winzarv under a real X server the way a new user would, in four trials:
#   1. start with DOOMWADDIR set: About box first, then the main window with "DOOM2 directory";
#   2. game, data (new directory) and target WAD through the chooser, Build WAD without a
#      directive file, then Lumps extracted from the IWAD and a hand-edited wadinfo.txt with a
#      warning and an error, shown one by one;
#   3. Sprites extracted, the sprites editor: a row clicked, "Normal", Apply, Save, Done;
#   4. Old Textures and Old Patches extracted, the texture composer: a new texture, a Doom patch
#      placed with the mouse, Save, Done; the WAD built and read back with zarvon.
#
# Not part of ctest. Needs Xvfb, openbox, xdotool, xwininfo (x11-utils) and imagemagick:
#   apt-get install -y xvfb openbox xdotool x11-utils imagemagick
# Run from the repository after a build:
#   tests/trials/run-trials.sh [BUILD_DIR] [SHOT_DIR]
# (defaults: build-trials and /tmp/winzarv-trials/shots). It starts its own Xvfb on :77 and
# openbox, uses a fresh HOME, XDG_CONFIG_HOME and XDG_STATE_HOME per trial under
# /tmp/winzarv-trials, and a game directory whose DOOM2.WAD is freedoom2.wad. The clicks are at
# offsets inside each window, measured on this layout at 1280x1024 with Qt's default fonts.
# Each trial prints "ok" or "FAULT: ..." lines; the exit status is the number of faults.
set -u

REPO=$(cd "$(dirname "$0")/../.." && pwd)
BUILD=${1:-$REPO/build-trials}
BIN=$BUILD/bin
ROOT=/tmp/winzarv-trials
SHOTS=${2:-$ROOT/shots}
IWAD=${FREEDOOM2:-/usr/share/games/doom/freedoom2.wad}
export DISPLAY=:77
FAULTS=0
APP_PID=
XVFB_PID=
WM_PID=

say() { echo "[$CUR] $*"; }
ok() { say "ok: $*"; }
fault() {
    say "FAULT: $*"
    FAULTS=$((FAULTS + 1))
}
shot() { import -window root "$SHOTS/$CUR-$1.png"; }

# Real top-left corner of the first visible window whose name matches $1 (xdotool's own
# geometry is off by the frame under a window manager).
origin() {
    local w
    w=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1)
    [ -n "$w" ] || return 1
    xwininfo -id "$w" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
                             END {print x, y}'
}
# at NAME DX DY [clicks]: click inside window NAME at offset DX, DY.
at() {
    local o
    o=$(origin "$1") || { fault "no window \"$1\" to click"; return 1; }
    set -- "$1" "$2" "$3" "${4:-1}" $o
    xdotool mousemove $(($5 + $2)) $(($6 + $3))
    sleep 0.15
    xdotool click --repeat "$4" --delay 80 1
    sleep 0.6
}
waitwin() {
    local i
    for i in $(seq 1 $((${2:-10} * 10))); do
        xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    return 1
}
gone() {
    local i
    for i in $(seq 1 50); do
        xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    return 1
}
# Name of the one message box showing now, if any.
boxname() {
    local w
    for w in $(xdotool search --onlyvisible --name '.+' 2>/dev/null); do
        case $(xdotool getwindowname "$w") in
        "Zarvon for Windoze "* | "Edit "* | Texture | " " | "") ;;
        *) xdotool getwindowname "$w"; return 0 ;;
        esac
    done
    return 1
}
# Answers with Enter every box that follows a tool run and lists their titles in $BOXES.
# The text viewer of the report ("xdg-open") may be missing: its "Command not found" box counts.
answer_boxes() {
    local name quiet=0
    BOXES=
    waitwin 'Fatal Error|Warning|Error|Addition|Command not found' "${1:-20}" || return 0
    while [ $quiet -lt 15 ]; do
        if name=$(boxname); then
            BOXES="$BOXES[$name]"
            xdotool key Return
            sleep 0.6
            quiet=0
        else
            quiet=$((quiet + 1))
            sleep 0.1
        fi
    done
}

# fresh NAME [DOOMWADDIR]: new settings, game directory and a running winzarv.
fresh() {
    CUR=$1
    T=$ROOT/$1
    rm -rf "$T"
    mkdir -p "$T/home" "$T/cfg" "$T/state" "$T/game"
    ln -s "$IWAD" "$T/game/DOOM2.WAD"
    (cd "$BIN" && env HOME="$T/home" XDG_CONFIG_HOME="$T/cfg" XDG_STATE_HOME="$T/state" \
        DOOMWADDIR="${2:-}" ./winzarv >"$T/winzarv.log" 2>&1) &
    APP_PID=$!
    INI=$T/cfg/winzarv/winzarv.ini
    if waitwin 'About WinZarv' 15; then
        ok "About box comes first"
    else
        fault "no About box at the first start"
    fi
}
quit_app() {
    at 'Zarvon for Windoze' 21 7 && at 'Zarvon for Windoze' 46 94
    sleep 1
    if kill -0 "$APP_PID" 2>/dev/null; then
        fault "winzarv still runs after Files > Quit"
        kill "$APP_PID"
    fi
    wait "$APP_PID" 2>/dev/null
}
# Main window commands, as offsets in the window.
M='Zarvon for Windoze'
menu() { at "$M" "$1" 7 && at "$M" "$2" "$3"; }
files_menu() { menu 21 "$1" "$2"; }
select_only() { menu 292 324 50 && menu 292 "$1" "$2"; }
# In the chooser (title " "): open directory row N of the tree.
CH='^ $'
chooser_into_trial_dir() { at "$CH" 188 112 2; }
chooser_newdir() {
    at "$CH" 202 34
    xdotool type --delay 30 "$1"
    xdotool key Return
    sleep 0.5
}
chooser_ok() { at "$CH" 323 38; gone "$CH" || fault "chooser did not close on Okay"; }
source_list_to_game() { at "$M" 188 181 2 && at "$M" 205 218 2; }
unlock_data() { at "$M" 358 345; }
extract_iwad() {
    at "$M" 56 141 # DOOM2.WAD in the source list
    menu 150 190 28 # Extract > Wad Entries
    answer_boxes 60
}
data_dir_new() {
    files_menu 89 50
    waitwin "$CH" 5 || { fault "no chooser for the data directory"; return 1; }
    chooser_into_trial_dir
    chooser_newdir "$1"
    chooser_ok
}

trial1() {
    fresh t1 "$ROOT/t1/game"
    shot about
    at 'About WinZarv' 279 243 # SCREWS
    if waitwin 'MicroSloth is screwing YOU' 5; then
        ok "SCREWS gives its box"
        xdotool key Return
    else
        fault "SCREWS gave no box"
    fi
    if waitwin "$M" 5; then ok "main window \"Zarvon for Windoze \" shows"; else fault "no main window"; fi
    sleep 0.5
    shot main
    grep -q '^Warned=ok' "$INI" && ok "Warned=ok stored" || fault "Warned not stored"
    grep -q '^Doom=' "$INI" && fault "DOOMWADDIR was stored as Directory/Doom" || ok "DOOMWADDIR not stored"
    quit_app
}

trial2() {
    fresh t2
    at 'About WinZarv' 175 243 # SUCKS
    waitwin "$M" 5 || fault "no main window"
    files_menu 92 72 # Set Doom Directory
    waitwin "$CH" 5 && chooser_into_trial_dir && at "$CH" 205 148 2 && chooser_ok
    grep -q "^Doom=$T/game" "$INI" && ok "game directory stored" || fault "game directory not stored"
    data_dir_new MyData12X
    [ -d "$T/mydata1" ] && ok "NewDir lower-cases and cuts to 8: mydata1" ||
        fault "NewDir did not make mydata1: $(ls "$T")"
    files_menu 84 28 # Set Target PWAD
    waitwin "$CH" 5 && chooser_into_trial_dir
    at "$CH" 68 34
    xdotool type --delay 30 "trial.wad"
    chooser_ok
    case $(grep '^Target=' "$INI" | tr -d '\r') in
    "Target=$T/trial.wad") ok "target stored as typed" ;;
    *) fault "target typed as trial.wad stored as \"$(grep '^Target=' "$INI")\"" ;;
    esac
    at "$M" 271 338 # Build WAD
    answer_boxes 5
    [ "$BOXES" = "[Error]" ] && ok "Build WAD without directive: one Error box" ||
        fault "Build WAD without directive gave $BOXES"
    select_only 319 94 # Lumps only
    source_list_to_game
    unlock_data
    extract_iwad
    [ -f "$T/mydata1/lumps/PLAYPAL.LMP" ] && ok "lumps extracted (boxes $BOXES)" ||
        fault "no lumps extracted"
    shot extracted
    printf '[LUMPS]\r\nPLAYPAL  *\r\nCOLORMAP\r\nNOSUCHLM\r\n' >"$T/mydata1/wadinfo.txt"
    at "$M" 271 338
    waitwin 'Warning' 20 && shot warning
    answer_boxes 1
    case $BOXES in
    "[Warning][Fatal Error]"*) ok "warning then fatal error, one box each: $BOXES" ;;
    *) fault "hand-edited directive gave boxes $BOXES" ;;
    esac
    quit_app
}

trial3() {
    fresh t3 "$ROOT/t3/game"
    at 'About WinZarv' 175 243
    waitwin "$M" 5 || fault "no main window"
    data_dir_new sprdata
    select_only 320 182 # Sprites only
    source_list_to_game
    unlock_data
    extract_iwad
    local d=$T/sprdata
    [ -f "$d/sprites/BOS2A1.BMP" ] && ok "sprites extracted" || fault "no sprites extracted"
    cp "$d/wadinfo.txt" "$T/wadinfo.before"
    menu 59 93 138 # Edit > Sprites
    waitwin 'Edit Sprites' 10 || { fault "no sprites editor"; quit_app; return; }
    at 'Edit Sprites' 35 75 # the third row, BOS2A1, clicked with the mouse
    at 'Edit Sprites' 469 277 # Normal
    at 'Edit Sprites' 656 277 # Apply
    shot applied
    at 'Edit Sprites' 500 492 # Save
    at 'Edit Sprites' 641 492 # Done
    gone 'Edit Sprites' || fault "sprites editor still open after Done"
    local size w h want got
    size=$(identify -format '%w %h' "$d/sprites/BOS2A1.BMP")
    w=${size% *}
    h=${size#* }
    want="BOS2A1 $((w / 2)) $((h - 5))"
    got=$(tr -d '\r' <"$d/wadinfo.txt" | awk '$1 == "BOS2A1" {print $1, $2, $3}')
    [ "$got" = "$want" ] && ok "clicked row holds the Normal offsets: $got" ||
        fault "clicked BOS2A1 ($w x $h): row saved as \"$got\", expected \"$want\""
    cmp -s "$d/wadinfo.BAK" "$T/wadinfo.before" && ok "wadinfo.BAK is the old file" ||
        fault "no .BAK of the old directive file"
    quit_app
}

trial4() {
    fresh t4 "$ROOT/t4/game"
    at 'About WinZarv' 175 243
    waitwin "$M" 5 || fault "no main window"
    data_dir_new texdata
    unlock_data
    menu 150 191 72 # Extract > Old Textures
    answer_boxes 30
    at "$M" 400 233 # Old Patches button
    answer_boxes 60
    local d=$T/texdata
    [ -f "$d/textures/OLDTEX1.TXT" ] && [ -f "$d/oldpatch/AG128_1.BMP" ] &&
        ok "old textures and patches extracted" || fault "old textures or patches missing"
    menu 59 98 94 # Edit > Texture1
    # An editor opens only on a data directory that has a creation-directive
    # file; the old textures and patches alone make none.
    if waitwin '^Texture$' 3; then
        fault "Edit > Texture1 opened without a wadinfo.txt"
    else
        ok "Edit > Texture1 waits for a wadinfo.txt"
        printf '# made by hand\r\n' >"$d/wadinfo.txt"
        menu 59 98 94
        waitwin '^Texture$' 10 || { fault "no texture composer"; quit_app; return; }
    fi
    at Texture 84 21
    xdotool key ctrl+a
    xdotool type --delay 30 MYTEX1
    xdotool key Return
    sleep 0.5
    at Texture 941 284 # AG128_1.BMP, the first Doom patch
    at Texture 187 51 # press on the preview (grab point about 10, 10)
    local o
    o=$(origin Texture)
    set -- $o
    for p in "300 80" "370 60" "388 51"; do
        xdotool mousemove $(($1 + ${p% *})) $(($2 + ${p#* }))
        sleep 0.3
    done
    xdotool click 1
    sleep 0.5
    shot placed
    at Texture 970 485 # Save
    at Texture 970 513 # Done
    gone '^Texture$' || fault "composer still open after Done"
    local line
    line=$(tr -d '\r' <"$d/textures/TEXTURE1.TXT" | tr '\t' ' ')
    case $line in
    "MYTEX1 128 128"*"* AG128_1 3"[012]" "[012]) ok "TEXTURE1.TXT: $(echo "$line" | tr '\n' ' ')" ;;
    *) fault "TEXTURE1.TXT holds: $line" ;;
    esac
    files_menu 84 28
    waitwin "$CH" 5 && chooser_into_trial_dir
    at "$CH" 68 34
    xdotool key ctrl+a
    xdotool type --delay 30 tex.wad
    chooser_ok
    at "$M" 271 338 # Build WAD
    answer_boxes 30
    "$BIN/zarvon" -wadir "$T/tex.wad" | grep -q TEXTURE1 && ok "tex.wad has TEXTURE1" ||
        fault "tex.wad has no TEXTURE1 (boxes $BOXES)"
    mkdir -p "$T/OTHER"
    "$BIN/zarvon" -select 8 -dir "$T/OTHER" -doom "$T/game" -extract "$T/tex.wad" >/dev/null
    tr -d '\r' <"$T/OTHER/textures/TEXTURE1.TXT" | grep -q '^MYTEX1' &&
        ok "extracted again: $(tr -d '\r' <"$T/OTHER/textures/TEXTURE1.TXT" | tr '\t\n' '  ')" ||
        fault "MYTEX1 not read back from tex.wad"
    quit_app
}

cleanup() {
    [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null
    [ -n "$WM_PID" ] && kill "$WM_PID" 2>/dev/null
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
}
trap cleanup EXIT

mkdir -p "$ROOT" "$SHOTS"
[ -x "$BIN/winzarv" ] || { echo "no $BIN/winzarv: build first"; exit 1; }
Xvfb :77 -screen 0 1280x1024x24 >"$ROOT/xvfb.log" 2>&1 &
XVFB_PID=$!
sleep 1
openbox >"$ROOT/openbox.log" 2>&1 &
WM_PID=$!
sleep 1
for t in ${TRIALS:-1 2 3 4}; do "trial$t"; done
echo "faults: $FAULTS (screenshots in $SHOTS)"
exit "$FAULTS"
