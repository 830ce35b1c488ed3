#!/usr/bin/env bash
# Puts two real scans from CGAL's Debian data into a folder for bench_point_curvature:
#   scripts/cgal-scans.sh [DIR]   (DIR defaults to build/cgal-scans in the source tree)
# kitten.xyz: 5,210 points of a scanned kitten, "x y z nx ny nz" a line.
# building.ply: an ASCII PLY of 100,000 points of a building, "x y z nx ny nz segment_index".
# Both come from /usr/share/doc/libcgal-dev/data.tar.gz of the package libcgal-demo, which this
# installs (through install-deps.sh) when it is missing. Files already in DIR are kept.
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
dest="${1:-$repo/build/cgal-scans}"
archive=/usr/share/doc/libcgal-dev/data.tar.gz
members=(data/points_3/kitten.xyz data/points_3/building.ply)

if [ -f "$dest/kitten.xyz" ] && [ -f "$dest/building.ply" ]; then
  echo "cgal-scans: $dest already holds kitten.xyz and building.ply"
  exit 0
fi
if [ ! -f "$archive" ]; then
  "$repo/scripts/install-deps.sh" libcgal-demo
fi
mkdir -p "$dest"
tar -xzf "$archive" -C "$dest" --strip-components=2 "${members[@]}"
echo "cgal-scans: kitten.xyz and building.ply are in $dest"
