#!/usr/bin/env bash
# Installs dependencies and builds, in Release, only what it runs: the desktop application and
# corvane-cli (./test.sh builds the tests, the bench preset the benchmarks). With a display, opens the
# bundled tote example in the desktop application; without one, runs the main job on it headless:
# the sheets as OBJ and a picture of the view as PNG, then the pictures of the guide.
set -euo pipefail
cd "$(dirname "$0")"
started=$SECONDS
scripts/install-deps.sh
cmake --preset release
cmake --build --preset release
took=$((SECONDS - started))
echo "run.sh: corvane and corvane-cli ready in $((took / 60)) min $((took % 60)) s (dependencies, configuration and build)"
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec build/release/src/app/corvane examples/tote/tote.xml
fi
mkdir -p out
build/release/src/cli/corvane-cli examples/tote/tote.xml --summary "Export2Obj=out/tote.obj" --snapshot=out/tote.png
echo "run.sh: wrote the sheets of examples/tote/tote.xml to out/tote.obj and their picture to out/tote.png"
scripts/make-guide.sh build/release/src/cli/corvane-cli
echo "run.sh: the pictures of docs/guide.md are made anew from the examples"
