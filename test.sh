#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
# With ZESTREL_SANITIZE=1 the build (in build-asan/, without the benchmarks) checks every memory
# access and undefined behaviour, and any finding fails the test that caused it.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
preload=()
if [ "${ZESTREL_SANITIZE:-0}" = 1 ]; then
  export ZESTREL_BUILD_DIR=build-asan
  export ZESTREL_CMAKE_ARGS="${ZESTREL_CMAKE_ARGS:-} -DZESTREL_SANITIZE=ON -DZESTREL_BENCH=OFF"
  # Set for the build too: it runs the asset generator and lists the tests of each program.
  export ASAN_OPTIONS=check_initialization_order=1:strict_init_order=1:verify_asan_link_order=0
  export UBSAN_OPTIONS=print_stacktrace=1
  export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
  # Mesa unloads its software driver when the GL display closes; what the driver's globals still
  # point to then looks leaked, with no module left to name. Loaded from the start, it stays.
  driver="/usr/lib/$(gcc -print-multiarch)/dri/swrast_dri.so"
  if [ -f "$driver" ]; then
    preload=(env LD_PRELOAD="$driver")
  fi
fi
scripts/build.sh
cd "${ZESTREL_BUILD_DIR:-build}"
"${preload[@]}" ctest --output-on-failure -j "$(nproc 2>/dev/null || echo 2)" "$@"
