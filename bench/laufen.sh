#!/usr/bin/env bash
# Builds in release mode and prints one benchmark table: the engine and tresoria-cli, the window
# from login to the list, and the start-up to the first window under Xvfb and under a headless
# sway. Each file is written once per size and every program measures on the same files.
# Arguments: the sizes (default 1000 10000 100000).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/abhaengigkeiten.sh bench
cmake --preset release -DTRESORIA_BENCH=ON >/dev/null
cmake --build --preset release --target tresoria tresoria-cli tresoria-bench tresoria-bench-fenster \
    tresoria-bench-leer tresoria-bench-beschriftet tresoria-bench-start tresoria-bench-hygiene tresoria-bench-krypto \
    tresoria-bench-warten tresoria-bench-eintippen >/dev/null
bin=build/release/bench
# The files live in the build folder, on the disk: a tmpfs /tmp could not be read cold.
daten=$(mktemp -d "$PWD/$bin/daten.XXXXXX")
trap 'rm -rf "$daten"' EXIT
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    export XDG_RUNTIME_DIR="$daten/laufzeit"
    mkdir -m 700 "$XDG_RUNTIME_DIR"
fi
dateien=()
groessen=("$@")
[ ${#groessen[@]} -gt 0 ] || groessen=(1000 10000 100000)
for anzahl in "${groessen[@]}"; do
    "$bin/tresoria-bench" --datei "$daten/$anzahl.passwort" "$anzahl"
    dateien+=("$daten/$anzahl.passwort")
done

echo "Tresoria-Benchmark $(date -I), $(nproc) Kerne; Median und Streuung über die Runden (Anzahl in Klammern);"
echo "jedes Verhältnis Runde für Runde gegen den Bezug im selben Lauf, die Reihenfolge abwechselnd."
echo "Kalt: die Seiten der Datei vor jedem Lesen aus dem Seitencache entfernt (posix_fadvise DONTNEED)."
echo "Im Prozess gemessen: freigegebener Speicher bleibt im Prozess; ls und sein Bezug: je ein frischer Prozess."
echo
"$bin/tresoria-bench" --kopf
"$bin/tresoria-bench" "${dateien[@]}"
"$bin/tresoria-bench-fenster" "${dateien[@]}"
"$bin/tresoria-bench-hygiene"
"$bin/tresoria-bench-krypto" "${dateien[@]}"
"$bin/tresoria-bench-warten"
"$bin/tresoria-bench-eintippen"
"$bin/tresoria-bench-start" build/release/src/tresoria -- "$bin/tresoria-bench-leer" "$bin/tresoria-bench-beschriftet"
if command -v sway >/dev/null; then
    "$bin/tresoria-bench-start" --wayland build/release/src/tresoria -- "$bin/tresoria-bench-leer" \
        "$bin/tresoria-bench-beschriftet"
else
    echo "Wayland: Start bis Fenster abgebildet – übersprungen (sway fehlt)"
fi
