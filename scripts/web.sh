#!/usr/bin/env bash
# The game in a browser. Installs what is missing, builds the native asset generator's resources
# (build/res), the WebAssembly libraries and the game into build-web/, then:
#   scripts/web.sh            serves build-web/site on localhost and prints the address
#   scripts/web.sh --port N   the same on port N (default: a free one)
#   scripts/web.sh --test     runs the browser test (web/test.mjs) instead; --seconds S shortens
#                             its bot-played minute
#   scripts/web.sh --build    only builds
set -euo pipefail
cd "$(dirname "$0")/.."
mode=serve
port=0
test_args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --test) mode=test ;;
    --build) mode=build ;;
    --port) port=${2:?--port needs a number}; shift ;;
    --seconds) test_args+=(--seconds "${2:?--seconds needs a number}"); shift ;;
    -h|--help) sed -n '2,9s/^# \{0,1\}//p' "$0"; exit 0 ;;
    *) echo "scripts/web.sh: unknown option $1 (see --help)" >&2; exit 2 ;;
  esac
  shift
done
jobs=${WEB_JOBS:-$(nproc 2>/dev/null || echo 2)}
export WEB_JOBS=$jobs

scripts/deps.sh
scripts/deps.sh web

# Debian's Emscripten keeps the system libraries it builds in a cache under /usr; a per-user copy
# is writable by anyone and outlives a clean build-web/.
export EM_CACHE=${EM_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/zestrel/emscripten}
if [ ! -d "$EM_CACHE/sysroot" ]; then
  mkdir -p "$EM_CACHE"
  cp -r /usr/share/emscripten/cache/. "$EM_CACHE/"
fi
# Its JavaScript tools load Debian's node modules (acorn), which another Node.js does not search.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
command -v ccache >/dev/null 2>&1 && export EM_COMPILER_WRAPPER=ccache

# The asset generator is a native program: the web build packs what the native build made.
launcher=()
command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
cmake -S . -B build -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" "${launcher[@]}" ${ZESTREL_CMAKE_ARGS:-} >/dev/null
cmake --build build -j "$jobs" --target assets res_copy >/dev/null

scripts/web-libs.sh
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DZESTREL_WEB_RES="$PWD/build/res" ${ZESTREL_CMAKE_ARGS:-} >/dev/null
# The data package is made when the game links: changed resources make it link again. By content:
# the native build copies the hand-written ones afresh every time.
res_hash=$( (cd build/res && find . -type f -print0 | sort -z | xargs -0 md5sum) | md5sum | cut -d' ' -f1)
if [ ! -f build-web/res.stamp ] || [ "$(cat build-web/res.stamp)" != "$res_hash" ]; then
  echo "$res_hash" >build-web/res.stamp
fi
cmake --build build-web -j "$jobs"

case "$mode" in
  build)
    echo "web: built build-web/site"
    ;;
  test)
    (cd web && npm ci --no-audit --no-fund --loglevel=error)
    node web/test.mjs "${test_args[@]}"
    ;;
  serve)
    exec node web/serve.mjs --root build-web/site --port "$port"
    ;;
esac
