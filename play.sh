#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game (headless with screenshots when there is no display).
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
scripts/build.sh >/dev/null
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/zestrel "$@"
fi
echo "No display available: running the game headless and writing screenshots to out/."
mkdir -p out
exec build/zestrel --headless --run-for 8 \
  --screenshot 1=out/shot-1s.png --screenshot 4=out/shot-4s.png --screenshot 7=out/shot-7s.png \
  --print-screenshots "$@"
