#!/usr/bin/env bash
# Installs dependencies and builds Release. With a display, opens the bundled tote example in the
# desktop application; without one, runs the main job on it headless: the sheets as OBJ and a
# picture of the view as PNG.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
cmake --preset release
cmake --build --preset release
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec build/release/src/app/corvane examples/tote/tote.xml
fi
mkdir -p out
build/release/src/cli/corvane-cli examples/tote/tote.xml --summary "Export2Obj=out/tote.obj" --snapshot=out/tote.png
echo "run.sh: wrote the sheets of examples/tote/tote.xml to out/tote.obj and their picture to out/tote.png"
