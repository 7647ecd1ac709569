#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need; quiet and quick when all are there.
# Clang and its runtime libraries are for the fuzz targets (scripts/fuzz.sh: libFuzzer).
# `scripts/deps.sh web` installs those of the browser build and its test instead (scripts/web.sh).
set -euo pipefail

packages=(
  build-essential cmake pkg-config ccache git
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-mixer-dev
  libegl-dev libgles-dev libgl1-mesa-dev libgl1-mesa-dri libegl-mesa0
  libfreetype-dev libcairo2-dev libpng-dev zlib1g-dev rapidjson-dev libcurl4-openssl-dev libpugixml-dev
  libvorbis-dev libmp3lame-dev
  libcpp-httplib-dev libsqlite3-dev
  fonts-noto-color-emoji fonts-comfortaa fonts-dejavu-core espeak-ng
  xvfb xauth
  clang-14 libclang-rt-14-dev
  openjdk-17-jdk-headless
)

if [ "${1:-}" = "web" ]; then
  # Emscripten and its LLVM, dpkg-dev to unpack the libraries' source packages, Chromium for the test.
  packages=(emscripten dpkg-dev xz-utils chromium)
  # Node.js may come from elsewhere with its own npm; Debian's npm is only wanted without one.
  command -v node >/dev/null 2>&1 || packages+=(nodejs)
  command -v npm >/dev/null 2>&1 || packages+=(npm)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null 2>&1; then
  sudo=(sudo)
else
  echo "error: missing packages and neither root nor sudo available: ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
