#!/usr/bin/env bash
# Makes the pictures of docs/guide.md, and the README's picture of the tote, from the bundled
# examples, without a display:
#   scripts/make-guide.sh [CORVANE_CLI [FOLDER]]
# Every picture is a corvane-cli --snapshot of an example or of a few design steps, and the cut-file
# previews are the examples' own cut files turned into PNG (rsvg-convert for the SVG, pdftoppm for
# a PDF page), so the guide shows what the program makes today. corvane-cli defaults to the Release
# build that ./run.sh makes.
set -euo pipefail
cd "$(dirname "$0")/.."
cli=${1:-build/release/src/cli/corvane-cli}
if [ ! -x "$cli" ]; then
  echo "make-guide: no corvane-cli at $cli (./run.sh builds it)" >&2
  exit 1
fi
top=${2:-docs}
out=$top/guide
mkdir -p "$out" "$top/pictures"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$cli" -q examples/tote/tote.xml "--snapshot=$top/pictures/tote.png,1200,600" >/dev/null
echo "make-guide: $top/pictures/tote.png"

picture() {  # NAME STEPS...: a 960 x 480 snapshot after the steps
  local name=$1
  shift
  "$cli" -q "$@" "--snapshot=$out/$name.png,960,480" >/dev/null
  echo "make-guide: $out/$name.png"
}

# Drawing: an outline, a handle hole and a fold, as the pointer would draw them.
picture drawing --set "mesh reso=0.2" --patch="0,0 4,0 4,5 0,5" --hole="1.5,4.2 2.5,4.2 2.5,4.6 1.5,4.6" \
  --fold="90 0.3 1,0 1,5" --fold="90 0.3 3,0 3,5"
# Folding: the tote, the pleated panel, a crease pattern read from a FOLD file.
picture tote examples/tote/tote.xml
picture pleat examples/pleat/pleat.xml
picture miura ImportFOLD=examples/miura/miura.fold
# Sewing and bases: the box bag with its corners sewn, the pouch on its cylinder.
picture box examples/box/box.xml
picture pouch examples/pouch/pouch.xml
# Analysis: how far the tote's sheet stretches, its curvature, and the streamlines of its fold field.
picture stretch examples/tote/tote.xml --set showGaussK=1 --set showStretch=1
picture curvature examples/tote/tote.xml --set showGaussK=1
picture streamlines examples/tote/tote.xml --set showFoldlet=1 --set showStreamline=lines --set "seed ratio=60" \
  generateStreamLine

# Cut files of the box bag at 1 design unit = 25 mm: the SVG drawn whole, the first PDF page.
"$cli" -q examples/box/box.xml --set unit=25 "--cut-svg=$work/box.svg" "--cut-pdf=$work/box.pdf" \
  "--cut-dxf=$work/box.dxf" >/dev/null
rsvg-convert --zoom=1.5 --background-color=white "$work/box.svg" -o "$out/cut-box.png"
echo "make-guide: $out/cut-box.png"
pdftoppm -png -r 40 -f 1 -l 1 -singlefile "$work/box.pdf" "$out/cut-box-page1"
echo "make-guide: $out/cut-box-page1.png"

# Every picture the guide shows has been made.
missing=0
for name in $(grep -o '](guide/[a-z0-9-]*\.png)' docs/guide.md | sed 's/^](guide\///; s/)$//'); do
  [ -s "$out/$name" ] || { echo "make-guide: docs/guide.md shows guide/$name, which was not made" >&2; missing=1; }
done
exit $missing
