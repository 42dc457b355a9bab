# Sourced by the Windows build steps: where things live, and how a
# third-party package is fetched, built once per version, and marked.

host=x86_64-w64-mingw32
cache=${CUBRELWEN_WINCACHE:-$HOME/.cache/cubrelwen-windows}
prefix=$cache/$host
jobs=$(nproc)
toolchain=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/cmake/mingw-w64-x86_64.cmake

# The posix-threads variant, so that std::thread and std::mutex exist.
export CC=$host-gcc-posix CXX=$host-g++-posix
export AR=$host-ar RANLIB=$host-ranlib STRIP=$host-strip
export RC=$host-windres WINDRES=$host-windres
# Only the prefix's packages, never the build machine's.
export PKG_CONFIG=$host-pkg-config
export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig
unset PKG_CONFIG_PATH

mkdir -p "$cache/src" "$cache/stamps" "$prefix/include" "$prefix/lib/pkgconfig" "$prefix/bin"

# Runs a build command with its output in the step's log, shown on failure.
log() {
  local file=${build:-$cache}/build.log
  if ! "$@" >>"$file" 2>&1; then
    tail -n 40 "$file" >&2
    echo "failed: $* (log: $file)" >&2
    return 1
  fi
}

# The versions of a Debian source package that the machine's archives list,
# newest first.
source_versions() {
  local v sorted=() i
  for v in $(apt-cache showsrc --only-source "$1" 2>/dev/null | sed -n 's/^Version: //p'); do
    i=${#sorted[@]}
    sorted+=("$v")
    while [ "$i" -gt 0 ] && dpkg --compare-versions "${sorted[i-1]}" lt "$v"; do
      sorted[i]=${sorted[i-1]}; sorted[i-1]=$v; i=$((i - 1))
    done
  done
  [ ${#sorted[@]} -gt 0 ] && printf '%s\n' "${sorted[@]}" | uniq
}

# The installed version of Debian's zlib for MinGW, which the image
# libraries and Tcl link.
zlib_version() {
  dpkg-query -W -f='${Version}' libz-mingw-w64-dev
}

# Unpacks the newest available version of the Debian source package $1, its
# patches applied, into $cache/src/$1-<version>; sets srcdir and version.
# A version the archive lists but does not serve is passed over, loudly.
fetch_source() {
  local pkg=$1 v dl skipped=()
  for v in $(source_versions "$pkg"); do
    srcdir=$cache/src/$pkg-${v#*:}
    version=$v
    if [ ! -d "$srcdir" ]; then
      echo "fetching the source of $pkg $v"
      dl=$cache/src/download-$pkg
      rm -rf "$dl" && mkdir -p "$dl"
      if ! (cd "$dl" && apt-get source -q "$pkg=$v" >build.log 2>&1); then
        rm -rf "$dl"
        skipped+=("$v")
        continue
      fi
      mv "$dl/$(cd "$dl" && ls -d -- */ | head -n 1)" "$srcdir"
      rm -rf "$dl"
    fi
    [ ${#skipped[@]} -eq 0 ] ||
      echo "warning: the archive lists $pkg ${skipped[*]} but does not serve it; using $v" >&2
    return 0
  done
  echo "no source of $pkg could be fetched" >&2
  return 1
}

# Applies our fixes to the unpacked source in srcdir, each once.
apply_patches() {
  local p
  for p in "$@"; do
    if ! patch -d "$srcdir" -p1 -R -s -f --dry-run < "$p" >/dev/null 2>&1; then
      patch -d "$srcdir" -p1 -s -N < "$p"
    fi
  done
}

# A package's stamp holds what it was built from: its source version, those
# of the packages built into it, and a digest of its build step (its script,
# these helpers and the toolchain file), so that a change in any of them
# rebuilds it and nothing else does.
stamp_key() {
  local step=$1; shift
  printf '%s\n' "$@" \
    "step $(cat "$step" "${BASH_SOURCE[0]}" "$toolchain" | sha256sum | cut -d' ' -f1)"
}

up_to_date() {
  [ -f "$cache/stamps/$1" ] && [ "$(cat "$cache/stamps/$1")" = "$2" ]
}

mark_built() {
  printf '%s\n' "$2" > "$cache/stamps/$1"
}

# Writes lib/pkgconfig/$1.pc for a library whose build installs none:
# name, description, version, libraries, required packages.
write_pc() {
  cat > "$prefix/lib/pkgconfig/$1.pc" <<PC
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: $1
Description: $2 for Windows
Version: $3
Requires: ${5:-}
Libs: -L\${libdir} $4
Cflags: -I\${includedir}
PC
}

# Configures, builds and installs a CMake project into the prefix as static
# libraries: source folder, then its options.
cmake_install() {
  local src=$1; shift
  log cmake -S "$src" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCUBRELWEN_WINPREFIX="$prefix" -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF "$@"
  log cmake --build "$build"
  log cmake --install "$build"
}
