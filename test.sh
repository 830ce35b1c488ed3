#!/usr/bin/env bash
# Installs dependencies, builds with AddressSanitizer and UBSan, and runs every test through CTest.
# The GUI tests need an X display: the whole run goes under a virtual one.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
cmake --preset asan
cmake --build --preset asan
xvfb-run -a -s "-screen 0 1280x800x24" ctest --preset asan
