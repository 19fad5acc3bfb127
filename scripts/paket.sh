#!/usr/bin/env bash
# Builds Tresoria in release mode and the Debian package from it:
# build/release/tresoria_<version>_<arch>.deb, to be installed with
#   sudo apt install ./build/release/tresoria_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/abhaengigkeiten.sh paket
cmake --preset release >/dev/null
cmake --build --preset release
cd build/release
cpack -G DEB
ls -l "$PWD"/tresoria_*.deb
