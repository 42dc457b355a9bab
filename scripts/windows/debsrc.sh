#!/usr/bin/env bash
# Gives apt the source entries of the machine's own Debian archives, so that
# the third-party sources come from `apt-get source` with Debian's patches.
# Adds a file of its own, mirroring each deb entry (same URIs, suites,
# components and signing key) as deb-src, and only when the machine's suite
# has no source index yet.
set -euo pipefail

list=/etc/apt/sources.list.d/cubrelwen-deb-src.sources
. /etc/os-release
suite=$VERSION_CODENAME

if apt-get indextargets --format '$(CREATED_BY) $(CODENAME)' \
    | grep -qx "Sources $suite"; then
  exit 0
fi

sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)

# deb822 files: every stanza whose Types hold "deb", with Types made deb-src.
# One-line files: "deb [options] uri suite components" written as a stanza.
entries=$(
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -e "$f" ] && [ "$f" != "$list" ] || continue
    awk '
      function flush() {
        if (isdeb && block != "") printf "%s\n", block
        block = ""; isdeb = 0
      }
      /^[ \t]*$/ { flush(); next }
      /^#/ { next }
      /^Types:/ {
        for (i = 2; i <= NF; i++) if ($i == "deb") isdeb = 1
        block = block "Types: deb-src\n"; next
      }
      { block = block $0 "\n" }
      END { flush() }
    ' "$f"
  done
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -e "$f" ] || continue
    awk '
      $1 != "deb" { next }
      {
        opts = ""; i = 2
        if ($2 ~ /^\[/) {
          while (i <= NF) { opts = opts " " $i; if ($i ~ /\]$/) { i++; break } i++ }
          gsub(/^ \[|\]$/, "", opts)
        }
        uri = $i; s = $(i + 1); comps = ""
        for (j = i + 2; j <= NF; j++) comps = comps " " $j
        printf "Types: deb-src\nURIs: %s\nSuites: %s\nComponents:%s\n", uri, s, comps
        n = split(opts, o, " ")
        for (k = 1; k <= n; k++) if (o[k] ~ /^signed-by=/) {
          sub(/^signed-by=/, "", o[k]); printf "Signed-By: %s\n", o[k]
        }
        printf "\n"
      }
    ' "$f"
  done
)

if [ -z "$entries" ]; then
  echo "no deb entry to mirror as deb-src" >&2
  exit 1
fi
echo "adding $list"
printf '%s\n' "$entries" | "${sudo[@]}" tee "$list" >/dev/null
"${sudo[@]}" apt-get update
