#!/usr/bin/env bash
# Installs what is missing, builds Tresoria in release mode and starts it.
# Arguments are passed on to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/abhaengigkeiten.sh build
cmake --preset release >/dev/null
cmake --build --preset release
exec ./build/release/src/tresoria "$@"
