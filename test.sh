#!/usr/bin/env bash
# Installs dependencies, builds with AddressSanitizer and UBSan, and runs every test through CTest.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
cmake --preset asan
cmake --build --preset asan
ctest --preset asan
