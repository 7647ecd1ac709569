#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game (headless with screenshots when there is no display).
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
scripts/build.sh >/dev/null
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/zestrel "$@"
fi
echo "No display available: running the game headless and writing screenshots to out/ (log in out/zestrel.log)."
mkdir -p out
exec build/zestrel --headless --run-for 20 --autoplay \
  --screenshot 2=out/shot-02s.png --screenshot 10=out/shot-10s.png --screenshot 19=out/shot-19s.png \
  --print-screenshots "$@" 2>out/zestrel.log
