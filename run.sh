#!/usr/bin/env bash
# Builds and starts the diary: in a real window when a display is there,
# otherwise as a screenshot of its window from the headless screen.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/bootstrap
./scripts/build build
program=build/bin/diary
if [ -n "${DISPLAY:-}" ]; then
  exec "$program" "$@"
fi
shot="$PWD/build/screenshot.png"
"$program" --screenshot "$shot" "$@" >/dev/null
echo "No display: wrote a screenshot of the diary window to $shot"
