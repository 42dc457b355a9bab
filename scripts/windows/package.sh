#!/usr/bin/env bash
# Lays out the Windows package from a cross build, and zips it:
#   package.sh <build folder> <dist folder>
# <dist>/cubrelwen-windows-x64/ holds cubrelwengui.exe, every DLL it loads
# that Windows does not ship, and the Tcl/Tk script libraries under lib/,
# where the program looks for them beside itself.
set -euo pipefail
here=$(dirname "$0")
. "$here/common.sh"
build=$1
dist=$2
name=cubrelwen-windows-x64
pkg=$dist/$name

# Where a DLL the program needs may come from: the third-party prefix and
# the MinGW runtime.
dllfolders=("$prefix/bin" "/usr/$host/lib" /usr/lib/gcc/"$host"/*-posix)

# The system DLLs of every supported Windows (8.1 and later), in lower case;
# a DLL that is neither built here nor one of these fails the package.
windowsdlls=(advapi32 comctl32 comdlg32 dwmapi gdi32 imm32 kernel32 msvcrt
  netapi32 ole32 oleaut32 shcore shell32 user32 userenv uxtheme version winmm
  ws2_32)

iswindowsdll() {
  local d
  for d in "${windowsdlls[@]}"; do [ "$1" = "$d.dll" ] && return 0; done
  return 1
}

imports() {
  $host-objdump -p "$1" | sed -n 's/^\tDLL Name: //p'
}

finddll() {
  local f
  for f in "${dllfolders[@]}"; do
    find "$f" -maxdepth 1 -iname "$1" -print -quit 2>/dev/null
  done | head -n 1
}

rm -rf "$pkg" "$dist/$name.zip"
mkdir -p "$pkg/lib"
$host-strip -o "$pkg/cubrelwengui.exe" "$build/gui/cubrelwengui.exe"

# Each DLL the program loads, and each DLL those load, once.
queue=("$pkg/cubrelwengui.exe")
seen=" "
while [ ${#queue[@]} -gt 0 ]; do
  file=${queue[0]}; queue=("${queue[@]:1}")
  for dll in $(imports "$file"); do
    lower=${dll,,}
    case $seen in *" $lower "*) continue ;; esac
    seen="$seen$lower "
    found=$(finddll "$dll")
    if [ -n "$found" ]; then
      $host-strip -o "$pkg/$(basename "$found")" "$found"
      queue+=("$pkg/$(basename "$found")")
    else
      iswindowsdll "$lower" ||
        { echo "$file needs $dll, which neither the build nor Windows provides" >&2; exit 1; }
    fi
  done
done

# Tcl's and Tk's script libraries, and the Tcl modules (msgcat) Tk's
# library loads.
cp -r "$prefix/lib/tcl8.6" "$prefix/lib/tcl8" "$prefix/lib/tk8.6" "$pkg/lib/"

(cd "$dist" && zip -q -r -X "$name.zip" "$name")
echo "package: $pkg"
echo "zip:     $dist/$name.zip ($(du -k "$dist/$name.zip" | cut -f1) KiB)"
