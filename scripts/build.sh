#!/usr/bin/env bash
# Configures and builds everything into build/ (the game, its assets, the tests and the benchmarks);
# ZESTREL_BUILD_DIR names another folder (the sanitizer build lives beside it); ZESTREL_JOBS caps
# the parallel jobs (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${ZESTREL_JOBS:-$(nproc 2>/dev/null || echo 2)}
dir=${ZESTREL_BUILD_DIR:-build}
launcher=()
command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" "${launcher[@]}" ${ZESTREL_CMAKE_ARGS:-} >/dev/null
cmake --build "$dir" -j "$jobs"
