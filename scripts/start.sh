#!/usr/bin/env bash
# Installs what is missing, builds Tavrel and starts it. Arguments are passed to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build_dir=${TAVREL_BUILD_DIR:-build}
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo ${TAVREL_CMAKE_ARGS:-} >/dev/null
if [ -f ui/main.cpp ]; then
  cmake --build "$build_dir" --parallel --target tavrel tavrel-calc
  exec "$build_dir/ui/tavrel" "$@"
fi
# Until the window exists: the command-line calculator with an example state.
cmake --build "$build_dir" --parallel --target tavrel-calc
if [ $# -eq 0 ]; then
  set -- Tdb=20C RH=50% P=1.01325bar
fi
exec "$build_dir/cli/tavrel-calc" "$@"
