#!/usr/bin/env bash
# Desktop test of the global hotkey in the real program: with "Fenster mit ALT+F1 in den
# Vordergrund" stored as ticked, the program registers Alt+F1 at start; with another window in
# front, Alt+F1 makes the program's window the active one again. With the item unticked, Alt+F1
# does not reach it.
# Usage: programm_hotkey.sh PROGRAM ARTIFACT-FOLDER
set -euo pipefail
programm=$1
artefakte=$2
mkdir -p "$artefakte"
command -v xmessage >/dev/null || { echo "SKIP: xmessage fehlt"; exit 77; }
source "$(dirname "$0")/desktop.sh" 1024x768

aktiv_ist() { [ "$(xdotool getactivewindow 2>/dev/null || true)" = "$1" ]; }
bedingung() { # seconds, command...
    local s=$1
    shift
    for _ in $(seq $((s * 10))); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}
durchlauf() { # Form_Focus value, expected: "vorn" or "hinten"
    mkdir -p "$XDG_CONFIG_HOME/Tresoria"
    printf '[Setup]\nForm_Focus=%s\n' "$1" >"$XDG_CONFIG_HOME/Tresoria/Tresoria.ini"
    "$programm" >"$arbeit/programm-$1.log" 2>&1 &
    local pid=$!
    pids+=($pid)
    local haupt
    haupt=$(warten_auf_fenster '^Derevar Passw.+rter$' 60) || fehler "kein Hauptfenster"
    xmessage -name anderes -center "Ein anderes Fenster" &
    pids+=($!)
    local anderes
    anderes=$(warten_auf_fenster '^anderes$' 20) || fehler "kein anderes Fenster"
    xdotool windowactivate --sync "$anderes" >/dev/null 2>&1 || true
    bedingung 10 aktiv_ist "$anderes" || fehler "das andere Fenster ist nicht vorn"
    xdotool key alt+F1
    if [ "$2" = vorn ]; then
        bedingung 10 aktiv_ist "$haupt" || fehler "Alt+F1 holt das Programm nicht nach vorn"
    else
        sleep 1
        aktiv_ist "$anderes" || fehler "Alt+F1 erreicht das Programm, obwohl der Menüpunkt aus ist"
    fi
    import -window root "$artefakte/hotkey-$1.png" 2>/dev/null || true
    kill "$pid"
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
}
durchlauf True vorn
durchlauf False hinten
echo "1 passed, 0 failed"
