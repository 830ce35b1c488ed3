#!/usr/bin/env bash
# Draws the pictures the README shows, with corvane-cli --snapshot from the bundled examples:
#   docs/pictures/tote.png  the tote, flat patterns and folded bag
# Uses the Release build (built first when missing); pass another corvane-cli as $1.
set -euo pipefail
cd "$(dirname "$0")/.."
cli="${1:-build/release/src/cli/corvane-cli}"
if [ ! -x "$cli" ]; then
  cmake --preset release
  cmake --build build/release -j3 --target corvane-cli
fi
mkdir -p docs/pictures
"$cli" --quiet examples/tote/tote.xml --snapshot=docs/pictures/tote.png,1200,600
echo "readme-pictures.sh: wrote docs/pictures/tote.png"
