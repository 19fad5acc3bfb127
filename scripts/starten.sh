#!/usr/bin/env bash
# Installs what is missing, builds Tresoria in release mode and starts it.
# Arguments are passed on to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/abhaengigkeiten.sh build
cmake --preset release >/dev/null
cmake --build --preset release
# The main window follows; until then the command-line tool is what there is to start.
if [ $# -eq 0 ]; then
    set -- --help
fi
exec ./build/release/src/tresoria-cli "$@"
