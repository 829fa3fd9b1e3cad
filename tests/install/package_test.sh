#!/usr/bin/env bash
# The Debian package installs, works and goes again without a trace:
#   package_test.sh build/tavrel_<version>_amd64.deb
# As root (CI) it is installed on this machine with dpkg; then tavrel-calc --version, python3 -c
# "import tavrel" and man -w tavrel-calc must work from the system's own paths, the MIME type must
# be known (the system's trigger built it), and after dpkg --purge nothing of the package is left.
# Without root it is unpacked into a scratch root and the same three run from there. lintian, when
# installed, must report nothing that the package's overrides do not explain.
set -euo pipefail
deb=$(realpath "$1")
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
version=$(dpkg-deb -f "$deb" Version)

if command -v lintian >/dev/null; then
  report=$(lintian --pedantic "$deb" 2>&1 | grep -v 'running with root privileges' || true)
  [ -z "$report" ] || fail "lintian: $report"
else
  echo "lintian is not installed: the package is not checked by it"
fi

check_runs() { # ROOT ("" for the machine itself)
  local root=$1 out
  out=$("$root/usr/bin/tavrel-calc" --version) || fail "tavrel-calc --version failed"
  [[ $out == "tavrel-calc $version"* ]] || fail "tavrel-calc --version says '$out', the package is $version"
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/tavrel" --version) || fail "tavrel --version failed"
  [[ $out == "tavrel $version"* ]] || fail "tavrel --version says '$out'"
  out=$("$root/usr/bin/tavrel-calc" Tdb=20C RH=50% P=1.01325bar --format csv | grep -c ',') || true
  [ "$out" -ge 35 ] || fail "tavrel-calc computed no state"
}

if [ "$(id -u)" -eq 0 ]; then
  if dpkg-query -W -f='${Status}' tavrel 2>/dev/null | grep -q "ok installed"; then
    echo "a tavrel package is already installed on this machine: not replacing it" >&2
    exit 1
  fi
  files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print substr($6, 2)}')
  # Whatever happens, the machine is left as it was.
  trap 'dpkg --purge tavrel >/dev/null 2>&1 || true' EXIT
  dpkg -i "$deb" >/dev/null
  check_runs ""
  out=$(cd / && /usr/bin/python3 -c "import tavrel; print(tavrel.__version__, tavrel.__file__)") ||
    fail "python3 -c 'import tavrel' failed"
  [[ $out == "$version /usr/lib/python3/dist-packages/tavrel/__init__.py" ]] || fail "python3 found tavrel as: $out"
  out=$(man -w tavrel-calc) || fail "man -w tavrel-calc failed"
  [ "$out" = /usr/share/man/man1/tavrel-calc.1.gz ] || fail "man -w tavrel-calc found $out"
  man -w tavrel >/dev/null || fail "man -w tavrel failed"
  [ -f /usr/share/mime/application/x-tavrel-points.xml ] || fail "the MIME type of .tvr is not in the system's database"
  dpkg --purge tavrel >/dev/null
  for f in $files; do
    [ ! -e "$f" ] || fail "$f is left after dpkg --purge"
  done
  [ ! -e /usr/lib/python3/dist-packages/tavrel ] || fail "/usr/lib/python3/dist-packages/tavrel is left"
  [ ! -e /usr/share/tavrel ] || fail "/usr/share/tavrel is left"
  [ ! -e /usr/share/mime/application/x-tavrel-points.xml ] || fail "the MIME type of .tvr is left"
  ! dpkg-query -W tavrel >/dev/null 2>&1 || fail "dpkg still knows the package"
else
  root=$(mktemp -d)
  trap 'rm -rf "$root"' EXIT
  dpkg-deb -x "$deb" "$root"
  check_runs "$root"
  out=$(cd / && PYTHONPATH="$root/usr/lib/python3/dist-packages" /usr/bin/python3 -c "import tavrel; print(tavrel.__version__)") ||
    fail "python3 -c 'import tavrel' failed"
  [ "$out" = "$version" ] || fail "tavrel.__version__ is $out"
  out=$(MANPATH="$root/usr/share/man" man -w tavrel-calc) || fail "man -w tavrel-calc failed"
  [ "$out" = "$root/usr/share/man/man1/tavrel-calc.1.gz" ] || fail "man -w tavrel-calc found $out"
fi

[ "$failures" -eq 0 ] || exit 1
if [ "$(id -u)" -eq 0 ]; then
  echo "package $(basename "$deb"): installed, ran and removed cleanly"
else
  echo "package $(basename "$deb"): unpacked into a scratch root and ran (not root: not installed)"
fi
