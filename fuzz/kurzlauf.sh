#!/usr/bin/env bash
# Runs every fuzz target for a while on its seed corpus: kurzlauf.sh BUILD-DIR [SECONDS].
# New inputs go to a temporary folder; the seeds in fuzz/korpus stay as they are. A crash leaves
# its input in fuzz/funde/ and fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${1:?build folder of the fuzz targets}
sekunden=${2:-30}
mkdir -p fuzz/funde
arbeit=$(mktemp -d)
trap 'rm -rf "$arbeit"' EXIT
fehler=0
for ziel in passwortdatei einstellungen datum argumente container; do
    mkdir -p "$arbeit/$ziel"
    echo "== fuzz_$ziel: $sekunden s"
    if ! ASAN_OPTIONS=detect_leaks=0 "$bin/fuzz_$ziel" -max_total_time="$sekunden" -max_len=65536 \
        -artifact_prefix="fuzz/funde/${ziel}-" -print_final_stats=1 "$arbeit/$ziel" "fuzz/korpus/$ziel" \
        >"$arbeit/$ziel.log" 2>&1; then
        tail -n 40 "$arbeit/$ziel.log"
        fehler=1
    else
        grep -E 'stat::number_of_executed_units|Done ' "$arbeit/$ziel.log" | tr '\n' ' '
        echo
    fi
done
exit $fehler
