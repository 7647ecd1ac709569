#!/usr/bin/env bash
# Builds the C libraries the engine links (zlib, libpng, FreeType, pugixml) for WebAssembly from
# Debian's source packages, into build-web/third_party/prefix. Called by scripts/web.sh; does
# nothing when the prefix is complete.
#
# A finished prefix is also kept in a per-user cache ($ZESTREL_WEB_LIBS_CACHE, by default
# ~/.cache/zestrel/web-libs), under a key of this script, the Emscripten version and the Debian
# release: a clean build-web/ takes it from there instead of fetching and building again. Remove
# the cache folder to build afresh (for example after Debian updates one of the packages).
set -euo pipefail
cd "$(dirname "$0")/.."
top=$PWD/build-web/third_party
prefix=$top/prefix
[ -f "$prefix/.complete" ] && exit 0

suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
cache_root=${ZESTREL_WEB_LIBS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/zestrel/web-libs}
key=$( (cat "$0"; emcc --version | head -n1; echo "$suite") | md5sum | cut -c1-16)
cached=$cache_root/$key
if [ -f "$cached/.complete" ]; then
  echo "web: the WebAssembly libraries from $cached"
  mkdir -p "$top"
  rm -rf "$prefix"
  cp -a "$cached" "$prefix"
  exit 0
fi
mkdir -p "$top/src" "$top/build" "$prefix"

# apt-get source needs deb-src entries; a private list keeps the machine's own sources untouched.
apt_dir=$top/apt
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
printf 'deb-src http://deb.debian.org/debian %s main\n' "$suite" >"$apt_dir/sources.list"
apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o Dir::Etc::SourceParts=/nonexistent
          -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o APT::Sandbox::User=root)

packages=(zlib libpng1.6 freetype pugixml)
need_fetch=0
for p in "${packages[@]}"; do
  compgen -G "$top/src/$p-*/" >/dev/null || compgen -G "$top/src/${p%1.6}-*/" >/dev/null || need_fetch=1
done
if [ "$need_fetch" = 1 ]; then
  echo "web: fetching Debian source packages: ${packages[*]}"
  apt-get -qq "${apt_opts[@]}" update
  (cd "$top/src" && apt-get -qq "${apt_opts[@]}" source "${packages[@]}" >/dev/null)
fi
src_of() { find "$top/src" -maxdepth 1 -mindepth 1 -type d -name "$1-*" | head -n1; }

# Every object of a threaded WebAssembly program must be built for shared memory.
flags="-O2 -pthread"
cmake_lib() {
  local name=$1 source=$2; shift 2
  emcmake cmake -S "$source" -B "$top/build/$name" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
    -DBUILD_SHARED_LIBS=OFF "$@" >/dev/null
  cmake --build "$top/build/$name" -j "${WEB_JOBS:-2}" >/dev/null
  cmake --install "$top/build/$name" >/dev/null
}

echo "web: building zlib, libpng, FreeType and pugixml for WebAssembly"
# Debian's zlib source leaves out the Windows files its CMake project lists: the library is
# its fifteen C files.
zlib_src=$(src_of zlib)
mkdir -p "$top/build/zlib" "$prefix/lib" "$prefix/include"
[ -f "$zlib_src/zconf.h" ] || cp "$zlib_src/zconf.h.in" "$zlib_src/zconf.h"
for f in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite inflate infback inftrees inffast trees uncompr zutil; do
  emcc $flags -DHAVE_UNISTD_H -DHAVE_STDARG_H -c "$zlib_src/$f.c" -o "$top/build/zlib/$f.o"
done
rm -f "$prefix/lib/libz.a"
emar rcs "$prefix/lib/libz.a" "$top/build/zlib"/*.o
cp "$zlib_src/zlib.h" "$zlib_src/zconf.h" "$prefix/include/"
cmake_lib libpng "$(src_of libpng1.6)" -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
  -DZLIB_ROOT="$prefix" -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
cmake_lib freetype "$(src_of freetype)" -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_BROTLI=ON \
  -DFT_DISABLE_PNG=ON -DFT_REQUIRE_ZLIB=ON -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
cmake_lib pugixml "$(src_of pugixml)" -DPUGIXML_BUILD_TESTS=OFF
# RapidJSON is headers only: Debian's copy, beside the others so that no host folder is searched.
cp -r /usr/include/rapidjson "$prefix/include/"
touch "$prefix/.complete"
# Into the cache under a temporary name first: a build stopped half-way leaves no complete entry.
mkdir -p "$cache_root"
rm -rf "$cached.partial"
cp -a "$prefix" "$cached.partial"
rm -rf "$cached"
mv "$cached.partial" "$cached"
