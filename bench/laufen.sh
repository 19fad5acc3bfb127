#!/usr/bin/env bash
# Builds in release mode and prints the benchmark table (1 000, 10 000 and 100 000 entries).
# Arguments are passed on to tresoria-bench (e.g. a list of sizes).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/abhaengigkeiten.sh build
cmake --preset release >/dev/null
cmake --build --preset release --target tresoria-bench tresoria-bench-fenster
./build/release/bench/tresoria-bench "$@"
echo
exec ./build/release/bench/tresoria-bench-fenster
