#!/usr/bin/env bash
# Installs the reference FOLD package from npm into the folder given (a build folder), for the
# tests that check exported FOLD files with it. Nothing happens when that version is already there.
set -euo pipefail
folder="${1:?usage: install-fold-npm.sh FOLDER}"
version="0.12.0"
installed="$folder/node_modules/fold/package.json"
if [ -f "$installed" ] && grep -q "\"version\": \"$version\"" "$installed"; then
  echo "install-fold-npm: fold $version present in $folder"
  exit 0
fi
mkdir -p "$folder"
cd "$folder"
[ -f package.json ] || echo '{ "name": "corvane-test-tools", "private": true }' > package.json
npm install --no-audit --no-fund --no-save --loglevel=error "fold@$version"
echo "install-fold-npm: fold $version installed in $folder"
