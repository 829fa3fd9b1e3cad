#!/usr/bin/env bash
# Installs what is missing, builds Tavrel and starts it. Arguments are passed to the program
# (for example a point file to open).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build_dir=${TAVREL_BUILD_DIR:-build}
# shellcheck disable=SC2086
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo ${TAVREL_CMAKE_ARGS:-} >/dev/null
targets=(tavrel tavrel-calc tavrel_help)
# The Python module too (build/python), when CMake found what it needs.
if cmake --build "$build_dir" --target help | grep '^tavrel_python:' >/dev/null; then
  targets+=(tavrel_python)
fi
cmake --build "$build_dir" --parallel --target "${targets[@]}"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display found: starting Tavrel on a virtual X server (xvfb-run); close it with Ctrl+C." >&2
  exec xvfb-run -a -s "-screen 0 1280x800x24" "$build_dir/ui/tavrel" "$@"
fi
exec "$build_dir/ui/tavrel" "$@"
