#!/usr/bin/env bash
# cmake --install of the whole build into a scratch prefix holds what a package ships, where a
# package puts it: the programs, the help pages under share (where the installed program looks for
# them), a valid desktop entry, the icons, the MIME type's source and none of the caches that the
# system builds from them.
#   install_tree_test.sh BUILD_DIR CMAKE [PART...]   parts built: ui (the window), man (the pages)
set -euo pipefail
build=$1
cmake=$2
shift 2
ui= man=
for part in "$@"; do
  case $part in
  ui) ui=ui ;;
  man) man=man ;;
  esac
done
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/prefix
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

"$cmake" --install "$build" --prefix "$prefix" >"$scratch/install.log" 2>&1 || {
  cat "$scratch/install.log"
  exit 1
}

expected=(bin/tavrel-calc share/bash-completion/completions/tavrel-calc share/doc/tavrel/copyright
          share/lintian/overrides/tavrel)
if command -v gzip >/dev/null; then
  expected+=(share/doc/tavrel/changelog.gz)
fi
if [ "$ui" = ui ]; then
  expected+=(bin/tavrel share/tavrel/help/index.html share/applications/tavrel.desktop
             share/mime/packages/tavrel.xml share/icons/hicolor/48x48/apps/tavrel.png
             share/icons/hicolor/256x256/apps/tavrel.png)
fi
if [ "$man" = man ]; then
  expected+=(share/man/man1/tavrel-calc.1.gz)
  [ "$ui" = ui ] && expected+=(share/man/man1/tavrel.1.gz)
fi
for f in "${expected[@]}"; do
  [ -f "$prefix/$f" ] || fail "$f is not installed"
done

# Nothing but programs in bin (the help went to share).
extra=$(find "$prefix/bin" -mindepth 1 ! -name tavrel ! -name tavrel-calc -printf '%P\n' | sort)
[ -z "$extra" ] || fail "bin holds more than the programs: $extra"

if [ "$ui" = ui ]; then
  # Every help page of the sources, under share.
  sources=$(dirname "$0")/../../res/help
  for page in "$sources"/*; do
    cmp -s "$page" "$prefix/share/tavrel/help/$(basename "$page")" || fail "help page $(basename "$page") differs"
  done
  # The MIME type's source alone: mime.cache, globs2, ... are built by the system.
  mime=$(cd "$prefix/share/mime" && find . -type f -printf '%P\n' | sort)
  [ "$mime" = "packages/tavrel.xml" ] || fail "share/mime holds more than packages/tavrel.xml: $mime"
  caches=$(find "$prefix/share" -name 'mimeinfo.cache' -o -name 'icon-theme.cache' | sort)
  [ -z "$caches" ] || fail "generated caches are installed: $caches"
  if command -v desktop-file-validate >/dev/null; then
    report=$(desktop-file-validate "$prefix/share/applications/tavrel.desktop" 2>&1) ||
      fail "desktop-file-validate failed: $report"
    [ -z "$report" ] || fail "desktop-file-validate: $report"
  else
    echo "desktop-file-validate is not installed: the desktop entry is not validated"
  fi
  grep -q '^Categories=Science;Engineering;$' "$prefix/share/applications/tavrel.desktop" ||
    fail "the desktop entry's categories changed"
fi

# The pages as man finds them in the prefix.
if [ "$man" = man ] && command -v man >/dev/null; then
  found=$(MANPATH="$prefix/share/man" man -w tavrel-calc 2>&1) || fail "man -w tavrel-calc: $found"
  [ "$found" = "$prefix/share/man/man1/tavrel-calc.1.gz" ] || fail "man -w tavrel-calc found $found"
fi

# The installed programs run from the prefix.
"$prefix/bin/tavrel-calc" --version | grep -q '^tavrel-calc [0-9]' || fail "tavrel-calc --version"
if [ "$ui" = ui ]; then
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$prefix/bin/tavrel" --version | grep -q '^tavrel [0-9]' ||
    fail "tavrel --version"
fi

[ "$failures" -eq 0 ] || exit 1
echo "install tree complete: $(find "$prefix" -type f | wc -l) files"
