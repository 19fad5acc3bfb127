#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the fuzz targets briefly on
# their corpora, then the test suite through ctest twice: in the debug build with AddressSanitizer
# and UBSan, and in the optimised release build that distributions make (the compiler warns
# differently at -O3); last tresoria-cli built alone, without Qt Gui and Qt Widgets, with its tests.
# Warnings are errors in every build.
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

cmake --preset release-tests >/dev/null
cmake --build --preset release-tests
ctest --preset release-tests

cmake --preset nur-cli >/dev/null
cmake --build --preset nur-cli
ctest --preset nur-cli
