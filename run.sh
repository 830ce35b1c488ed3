#!/usr/bin/env bash
# Installs dependencies, builds Release and runs the main job on the bundled tote example.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
cmake --preset release
cmake --build --preset release
mkdir -p out
build/release/src/cli/corvane-cli examples/tote/tote.xml --summary "Export2Obj=out/tote.obj" --snapshot=out/tote.png
echo "run.sh: wrote the sheets of examples/tote/tote.xml to out/tote.obj and their picture to out/tote.png"
