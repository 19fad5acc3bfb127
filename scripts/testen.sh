#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the fuzz targets briefly on
# their corpora, then the test suite (debug build with AddressSanitizer and UBSan) through ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/abhaengigkeiten.sh test

if [ -f fuzz/CMakeLists.txt ]; then
    cmake --preset fuzz >/dev/null
    cmake --build --preset fuzz
    bash fuzz/kurzlauf.sh build/fuzz/fuzz "${FUZZ_SEKUNDEN:-30}"
fi

cmake --preset debug >/dev/null
cmake --build --preset debug
ctest --preset debug
