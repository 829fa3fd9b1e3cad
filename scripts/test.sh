#!/usr/bin/env bash
# Installs what is missing, configures, builds and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build_dir=${TAVREL_BUILD_DIR:-build}
extra=()
if [ "${CI:-}" = "true" ]; then
  extra+=(-DTAVREL_WERROR=ON)
fi
# shellcheck disable=SC2086
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${extra[@]}" ${TAVREL_CMAKE_ARGS:-}
cmake --build "$build_dir" --parallel
ctest --test-dir "$build_dir" --output-on-failure --parallel "$(nproc)" --timeout 600
