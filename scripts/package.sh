#!/usr/bin/env bash
# Builds the Debian package build/tavrel_<version>_amd64.deb: the desktop program, tavrel-calc,
# the help, the desktop entry, icons, MIME types, manual pages, bash completion and the Python
# module for Debian's python3, from the project's install rules (CPack), with Debian's compiler
# flags (dpkg-buildflags) and the dependencies dpkg-shlibdeps finds in the binaries. Install it
# with `apt install ./build/tavrel_<version>_amd64.deb`.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build_dir=${TAVREL_PACKAGE_BUILD_DIR:-build-package}
out_dir=${TAVREL_BUILD_DIR:-build}

# Debian's optimisation and hardening flags (the preprocessor's too: CMake reads no CPPFLAGS).
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
LDFLAGS=$(dpkg-buildflags --get LDFLAGS)
export CXXFLAGS LDFLAGS
# The flags are read when the build folder is first configured: start it afresh.
rm -rf "$build_dir"
# shellcheck disable=SC2086
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
  -DTAVREL_PYTHON_INSTALL_DIR=lib/python3/dist-packages -DTAVREL_BUILD_TESTS=OFF -DTAVREL_BUILD_BENCH=OFF \
  -DCMAKE_STRIP="$PWD/packaging/strip.sh" \
  ${TAVREL_CMAKE_ARGS:-} >/dev/null
cmake --build "$build_dir" --parallel "${TAVREL_JOBS:-$(nproc)}"
(cd "$build_dir" && cpack -G DEB >/dev/null)
mkdir -p "$out_dir"
for deb in "$build_dir"/packages/tavrel_*.deb; do
  cp "$deb" "$out_dir/"
  echo "$out_dir/$(basename "$deb")"
done
