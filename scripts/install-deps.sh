#!/usr/bin/env bash
# Installs every Debian package that building, running, testing and benchmarking Corvane need, and
# the packages named as arguments (scripts/fuzz.sh adds what only fuzzing needs).
# Non-interactive and idempotent: packages already present are skipped.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libeigen3-dev libopenmesh-dev
  libsuitesparse-dev libopenblas-dev
  liblbfgs-dev libcgal-dev libnanoflann-dev
  assimp-utils assimp-testmodels
  qt6-base-dev libqt6opengl6-dev libglu1-mesa-dev libgl1-mesa-dri xvfb xauth
  libosmesa6-dev libpng-dev imagemagick
  nlohmann-json3-dev
  libcairo2-dev libdxflib-dev poppler-utils libmagickcore-6.q16-6-extra librsvg2-bin
  python3 nodejs
  "$@"
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

# npm for the tests' FOLD reader; a Node.js that brings its own npm needs no Debian package
# (and conflicts with it).
if ! command -v npm >/dev/null 2>&1; then
  missing+=(npm)
fi

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all ${#packages[@]} packages present"
  exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
