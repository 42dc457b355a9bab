#!/usr/bin/env bash
# Tcl 8.6 for Windows: tcl86.dll, its import and stub libraries, headers and
# the script library (lib/tcl8.6) in the prefix.
set -euo pipefail
. "$(dirname "$0")/common.sh"

fetch_source tcl8.6
key=$(stamp_key "$0" "tcl8.6 $version" "zlib $(zlib_version)")
up_to_date tcl8.6 "$key" && exit 0

build=$cache/build/tcl8.6
rm -rf "$build" && mkdir -p "$build" && cd "$build"
log "$srcdir/win/configure" --host=$host --enable-64bit --enable-threads --prefix="$prefix"
# Link Debian's zlib into tcl86.dll in place of the prebuilt zlib1.dll that
# the upstream tarball carries.
sed -i -e "s|\$(shell \$(CYGPATH) '\${ZLIB_DIR_NATIVE}/win64/libz.dll.a')|/usr/$host/lib/libz.a|" \
       -e 's|^ZLIB_DLL_FILE\t*=.*|ZLIB_DLL_FILE =|' Makefile
grep -q "/usr/$host/lib/libz.a" Makefile
log make -j"$jobs"
log make install
# Tcl's Windows build installs no pkg-config file; the project finds Tcl/Tk
# through one.
. "$prefix/lib/tclConfig.sh"
write_pc tcl "Tcl" "$TCL_VERSION$TCL_PATCH_LEVEL" -ltcl86
mark_built tcl8.6 "$key"
