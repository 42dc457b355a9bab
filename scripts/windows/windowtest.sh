#!/usr/bin/env bash
# The packaged Windows program under Wine, used from outside as a user would:
# unzipped into a folder whose name has a blank and a letter beyond ASCII, on
# a virtual display of its own with a Wine prefix of its own. It is given a
# strip by typing its Windows path, by a drop on the preview frame and by a
# drop on the preview, converts each through its button, and is closed by its
# close control; each written file must hold the known bytes, and the process
# must end with status 0.
#   scripts/windows/windowtest.sh dist/cubrelwen-windows-x64.zip
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
zip=$(realpath "$1")

missing=()
command -v xdotool >/dev/null || missing+=(xdotool)
command -v Xvfb >/dev/null || missing+=(xvfb)
command -v unzip >/dev/null || missing+=(unzip)
command -v wine >/dev/null || missing+=(wine wine64)
command -v g++ >/dev/null || missing+=(g++)
[ -e /usr/include/X11/Xlib.h ] || missing+=(libx11-dev)
if ((${#missing[@]})); then
  apt-get install -y -o DPkg::Lock::Timeout=600 "${missing[@]}"
fi

work=$(mktemp -d)
xvfb=
program=
cleanup() {
  [ -n "$program" ] && kill "$program" 2>/dev/null || true
  WINEPREFIX=$work/wine wineserver -k 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "windowtest: $*" >&2; exit 1; }
now() { date +%s%N; }
since() {
  local ms=$((($(now) - $1) / 1000000))
  printf '%d.%d s' $((ms / 1000)) $((ms % 1000 / 100))
}

# The X side of closing and dropping; xdotool types and clicks.
g++ -std=c++20 -O1 -I"$root/tests/gui" "$root/tests/wine/xdriver.cpp" "$root/tests/gui/xwindows.cpp" \
  -lX11 -o "$work/xdriver"

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$work/display")
export WINEPREFIX=$work/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
started=$(now)
wineboot -i >/dev/null 2>&1
echo "windowtest: Wine's first start: $(since "$started") (not part of the test)"

# The package, unpacked as a user would.
package="$work/Programme für Würfel ж"
mkdir -p "$package"
unzip -q "$zip" -d "$package"
exe=$(find "$package" -name cubrelwengui.exe | head -1)
[ -n "$exe" ] || fail "no cubrelwengui.exe in $zip"

# A 5 x 2 strip: two red columns (front), one green (right), two blue (rear).
strip='iVBORw0KGgoAAAANSUhEUgAAAAUAAAACAgMAAADtBP7OAAAABGdBTUEAALGPC/xhBQAAACBjSFJNAAB6JgAAgIQAAPoAAACA6AAAdTAAAOpgAAA6mAAAF3CculE8AAAADFBMVEX/AAAA/wAAAP/////7AGD2AAAAAWJLR0QDEQxM8gAAAA5JREFUCNdjYGtgYGsAAAKwAQ1DOZzpAAAAAElFTkSuQmCC'

# What the converter makes of it with width1 2 and d1 1: a model two wide,
# one deep and two high, every voxel in the rear view's colour (index 3).
le32() { printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(($1 & 255)) $(($1 >> 8 & 255)) $(($1 >> 16 & 255)) $(($1 >> 24 & 255)); }
expectedvox() {
  local chunkheader=12 sizecontent=12 voxels=4 palettesize=1024
  local xyzicontent=$((4 + 4 * voxels))
  printf 'VOX '; printf "$(le32 150)"
  printf 'MAIN'; printf "$(le32 0)$(le32 $((chunkheader + sizecontent + chunkheader + xyzicontent + chunkheader + palettesize)))"
  printf 'SIZE'; printf "$(le32 $sizecontent)$(le32 0)$(le32 2)$(le32 1)$(le32 2)"
  printf 'XYZI'; printf "$(le32 $xyzicontent)$(le32 0)$(le32 $voxels)"
  printf '\x00\x00\x01\x03\x01\x00\x01\x03\x00\x00\x00\x03\x01\x00\x00\x03'  # x y z colour each
  printf 'RGBA'; printf "$(le32 $palettesize)$(le32 0)"
  printf '\xff\x00\x00\xff\x00\xff\x00\xff\x00\x00\xff\xff'  # red, green, blue
  head -c $((palettesize - 12)) /dev/zero
}
expectedvox >"$work/expected.vox"

# A folder of its own per way of giving the strip; returns the picture's path.
makestrip() {
  mkdir -p "$work/$1"
  echo "$strip" | base64 -d >"$work/$1/strip.png"
  echo "$work/$1/strip.png"
}

uri() {
  local LC_ALL=C path=$1 out= i c
  for ((i = 0; i < ${#path}; i++)); do
    c=${path:i:1}
    case $c in [A-Za-z0-9/._~-]) out+=$c ;; *) out+=$(printf '%%%02X' "'$c") ;; esac
  done
  echo "file://$out"
}

# The first window whose title is exactly $1, waiting up to 30 s for it.
findwindow() {
  local id
  for _ in $(seq 300); do
    id=$(xdotool search --name "^$1\$" 2>/dev/null | head -1) && [ -n "$id" ] && { echo "$id"; return; }
    sleep 0.1
  done
  fail "no window \"$1\"; there are: $(xdotool search --name . getwindowname %@ 2>/dev/null | tr '\n' '|')"
}
gone() {
  for _ in $(seq 100); do
    xdotool search --name "^$1\$" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  fail "window \"$1\" stays"
}

title='Three\(front,right,rear\) images to vox'
window=

start() {
  local t=$(now)
  wine "$exe" 2>"$work/stderr" &
  program=$!
  window=$(findwindow "$title")
  echo "windowtest: window up in $(since "$t")"
}

# Clicks at (x, y) inside the main window, as the widget table places them.
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; sleep 0.3; }

convert() {
  local vox=$1 t
  rm -f "$vox"
  click 235 230 # width1, emptied first
  xdotool key End BackSpace BackSpace BackSpace
  xdotool type 2
  t=$(now)
  click 560 122 # convert vox file
  local box
  box=$(findwindow convert)
  echo "windowtest: converted in $(since "$t")"
  xdotool windowfocus "$box" 2>/dev/null || true
  xdotool key Return
  gone convert
  [ -f "$vox" ] || fail "no file at $vox"
  cmp "$vox" "$work/expected.vox" || fail "$vox differs from the expected model"
}

finish() {
  "$work/xdriver" close "$window"
  local status=0
  for _ in $(seq 100); do kill -0 "$program" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$program" 2>/dev/null && fail "the process goes on after its window was closed"
  wait "$program" || status=$?
  program=
  [ "$status" -eq 0 ] || { cat "$work/stderr" >&2; fail "exit status $status after closing"; }
}

# Typed into the path field. Keys that xdotool makes up reach Wine only for
# Latin-1 letters; the drops below carry letters beyond the ANSI code page.
picture=$(makestrip "typed é x")
start
click 100 35 # the path field
xdotool type --delay 10 "$(winepath -w "$picture")"
convert "${picture%.png}.vox"
finish
echo "windowtest: typed path: ok"

# Dropped from another program: on the preview frame, then on the preview
# that now covers the frame's upper part.
picture=$(makestrip "frame drop ü ж")
start
eval "$(xdotool getwindowgeometry --shell "$window")"
"$work/xdriver" drop "$window" $((X + 500)) $((Y + 680)) "$(uri "$picture")" >/dev/null ||
  fail "the drop on the preview frame was not taken"
sleep 0.5
convert "${picture%.png}.vox"
picture=$(makestrip "preview drop 水")
"$work/xdriver" drop "$window" $((X + 500)) $((Y + 400)) "$(uri "$picture")" >/dev/null ||
  fail "the drop on the preview was not taken"
sleep 0.5
convert "${picture%.png}.vox"
finish
echo "windowtest: drops: ok"
