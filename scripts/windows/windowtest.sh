#!/usr/bin/env bash
# The packaged Windows program under Wine, used from outside as a user would:
# unzipped into a folder whose name has a blank and letters beyond ASCII, on
# a virtual display of its own, with a Wine prefix of its own that sees only
# the test's folder. It is given a strip by typing its Windows path, by drops
# on the preview frame, on a widget that takes none and on the preview, and
# by its open dialog, and converts each through its button, once over an
# existing file; each written file must hold the known bytes. Closed by its
# close control, the process must end with status 0; without its script
# libraries it must stop at start-up with status 1.
#   scripts/windows/windowtest.sh dist/cubrelwen-windows-x64.zip
set -euo pipefail
# The folder names below are UTF-8, and so is the text typed letter by letter.
export LC_ALL=C.UTF-8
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

fail() {
  echo "windowtest: $*" >&2
  [ ! -s "$work/stderr" ] || { echo "the program's standard error:" >&2; cat "$work/stderr" >&2; }
  exit 1
}
now() { date +%s%N; }
since() {
  local ms=$((($(now) - $1) / 1000000))
  printf '%d.%d s' $((ms / 1000)) $((ms % 1000 / 100))
}

# The X side of closing and dropping; xdotool types and clicks.
g++ -std=c++20 -O1 -I"$root/tests/gui" -I"$root/gui" "$root/tests/wine/xdriver.cpp" \
  "$root/tests/gui/xwindows.cpp" "$root/gui/utf8text.cpp" -lX11 -o "$work/xdriver"

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$work/display")
typed="typed é x"
"$work/xdriver" keys "$typed"
export WINEPREFIX=$work/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
started=$(now)
wineboot -i >/dev/null 2>&1
wineserver -w
echo "windowtest: Wine's first start: $(since "$started") (not part of the test)"
# Like a user's machine, Wine sees only this test's folder, as drive D:, and
# not the whole file system as Z:, where the build's own paths would lead
# Tcl to its libraries even if the package lacked them.
rm "$WINEPREFIX/dosdevices/z:"
ln -s "$work" "$WINEPREFIX/dosdevices/d:"

# The package, unpacked as a user would.
package="$work/Programme für Würfel ж"
mkdir -p "$package"
unzip -q "$zip" -d "$package"
exe=$(find "$package" -name cubrelwengui.exe | head -1)
[ -n "$exe" ] || fail "no cubrelwengui.exe in $zip"
[[ $(x86_64-w64-mingw32-objdump -p "$exe") =~ Subsystem[[:space:]]+00000002 ]] ||
  fail "cubrelwengui.exe is built as a console program: a console window would open with it"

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
  (cd "$work" && exec wine "$exe") 2>"$work/stderr" &
  program=$!
  window=$(findwindow "$title")
  for _ in $(seq 100); do
    xdotool search --onlyvisible --name "^$title\$" >/dev/null 2>&1 && break
    sleep 0.1
  done
  echo "windowtest: window up in $(since "$t")"
  # Mapped is not yet drawn and ready for input when the machine is busy.
  sleep 1
}

# Types $1: a letter beyond ASCII as a key of its own, on the key that
# xdriver gave it, with time around it for Wine to take it.
typepath() {
  local text=$1 i c
  for ((i = 0; i < ${#text}; i++)); do
    c=${text:i:1}
    if [[ $c == [[:ascii:]] ]]; then
      xdotool type -- "$c"
    else
      sleep 0.2
      xdotool key "$(printf '0x%x' "'$c")"
      sleep 0.2
    fi
  done
}

# Clicks at (x, y) inside the main window, as the widget table places them.
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; sleep 0.3; }

# Converts with width1 2 and checks the file written at $1. With "again" the
# file is there already: the overwrite question comes first, answered Yes.
convert() {
  local vox=$1 t box
  if [ "${2:-}" = again ]; then
    touch -d 2000-01-01 "$vox"
  else
    rm -f "$vox"
  fi
  click 235 230 # width1, emptied first
  xdotool key End BackSpace BackSpace BackSpace
  xdotool type 2
  t=$(now)
  click 560 122 # convert vox file
  if [ "${2:-}" = again ]; then
    box=$(findwindow waring)
    xdotool windowfocus "$box" 2>/dev/null || true
    xdotool key Return # Yes, the default button
    gone waring
  fi
  box=$(findwindow convert)
  echo "windowtest: converted in $(since "$t")"
  xdotool windowfocus "$box" 2>/dev/null || true
  xdotool key Return
  gone convert
  [ -f "$vox" ] || fail "no file at $vox"
  cmp "$vox" "$work/expected.vox" || fail "$vox differs from the expected model"
  if [ "${2:-}" = again ]; then
    [ "$vox" -nt "$work/expected.vox" ] || fail "$vox was not written over"
    [ ! -e "${vox%.vox}_1.vox" ] || fail "Yes to the overwrite question wrote ${vox%.vox}_1.vox"
  fi
}

# Waits up to 10 s for the program to end, and sets `status` to its exit status.
ended() {
  for _ in $(seq 100); do kill -0 "$program" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$program" 2>/dev/null && fail "the process goes on"
  status=0
  wait "$program" || status=$?
  program=
}

finish() {
  "$work/xdriver" close "$window"
  ended
  [ "$status" -eq 0 ] || fail "exit status $status after closing"
}

# Typed into the path field. Wine takes typed letters from X within Latin-1
# only; the drops below carry letters beyond the ANSI code page.
picture=$(makestrip "$typed")
start
click 100 35 # the path field
typepath "$(cd "$work" && winepath -w "$picture")"
convert "${picture%.png}.vox"
finish
echo "windowtest: typed path: ok"

# Dropped from another program: on the preview frame; then on a widget that
# takes no drops, which leaves the path field as it was, so that the same
# file is converted again over its old self; then two files on the preview,
# which now covers the frame's upper part, of which the first is taken; its
# folder's name is full of what Tcl would read as script. Last, the open
# dialog starts in the folder of that drop.
picture=$(makestrip "frame drop ü ж")
start
eval "$(xdotool getwindowgeometry --shell "$window")"
drop() {
  local urilist=$(uri "$3")
  [ -z "${4:-}" ] || urilist+=$'\r\n'$(uri "$4")
  "$work/xdriver" drop "$window" $((X + $1)) $((Y + $2)) "$urilist" >/dev/null ||
    fail "the drop at ($1, $2) did not end"
  sleep 0.5
}
drop 500 680 "$picture"
convert "${picture%.png}.vox"
ignored=$(makestrip "no target ö")
drop 60 228 "$ignored" # the label "width1"
convert "${picture%.png}.vox" again
[ ! -e "${ignored%.png}.vox" ] || fail "a drop outside the drop targets was taken"
picture=$(makestrip 'preview drop 水 [1] {x} $y; %20')
drop 500 400 "$picture" "$ignored"
convert "${picture%.png}.vox"
[ ! -e "${ignored%.png}.vox" ] || fail "the second of two dropped files was taken"
cp "$picture" "${picture%strip.png}dialog.png"
click 785 30 # ...
findwindow Open >/dev/null
xdotool type dialog.png
xdotool key Return
gone Open
convert "${picture%strip.png}dialog.vox"
finish
echo "windowtest: drops and the open dialog: ok"

# Without its script libraries beside it the program stops at start-up with
# status 1 and no window: it takes them from the package and from nowhere else.
mv "$(dirname "$exe")/lib" "$work/lib elsewhere"
(cd "$work" && exec wine "$exe") 2>"$work/stderr" &
program=$!
ended
[ "$status" -eq 1 ] || fail "exit status $status without the script libraries"
! xdotool search --name "^$title\$" >/dev/null 2>&1 || fail "a window came up without the script libraries"
echo "windowtest: no script libraries: $(head -c 200 "$work/stderr")"
