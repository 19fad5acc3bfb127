#!/usr/bin/env bash
# Desktop test of "Importieren …" under a real X server: a browser export with one over-long web
# address is chosen in the real file dialog (Ctrl+I); the import dialog lists it, "überspringen"
# leaves it out and the other entries arrive in the file (read back with tresoria-cli).
# Screenshots of the file dialog, the import dialog and the list afterwards go to the artifact folder.
# Usage: importieren.sh PROGRAM CLI ARTIFACT-FOLDER
set -euo pipefail
programm=$1
cli=$2
artefakte=$3
mkdir -p "$artefakte"
source "$(dirname "$0")/desktop.sh" 1280x900

datei="$arbeit/daten/privat.passwort"
mkdir -p "$arbeit/daten"
printf 'geheim\n' | "$cli" db-create "$datei" -u Max --label "Private Zugänge" 2>/dev/null
printf 'geheim\n' | "$cli" add "$datei" -u max --label "Bank" --url "https://bank.example.de" 2>/dev/null
quelle="$arbeit/daten/chrome.csv"
lang="https://lang.example.com/$(printf 'x%.0s' $(seq 40))"
printf 'name,url,username,password,note\nPost,https://post.example.de,erika,pw1,\nLang,%s,erika,pw2,\n,https://forum.example.org/login,erika,pw3,\n' \
    "$lang" >"$quelle"
mkdir -p "$XDG_CONFIG_HOME/Tresoria"
printf '[Setup]\nCheck_AutoLogin=1\n' >"$XDG_CONFIG_HOME/Tresoria/Tresoria.ini"


programm_anmelden "$datei"
zeilen_abwarten 1
aktivieren "$haupt"

xdotool key ctrl+i
auswahl=$(warten_auf_fenster '^Importieren$' 20) || fehler "kein Dateidialog nach Strg+I"
aktivieren "$auswahl"
sleep 0.5
xdotool type --delay 20 "$quelle"
sleep 0.3
import -window root "$artefakte/dateiauswahl.png"
xdotool key Return

# The import dialog has the same title; it is the one with the report's buttons.
for _ in $(seq 100); do
    grep -q '^cmd_Ueberspringen ' "$arbeit/bericht.knoepfe" 2>/dev/null && break
    sleep 0.1
done
read -r kx ky < <(awk '$1 == "cmd_Ueberspringen" { print $2, $3 }' "$arbeit/bericht.knoepfe" 2>/dev/null)
[ -n "${kx:-}" ] || fehler "kein Importdialog mit „überspringen“: $(cat "$arbeit/bericht.knoepfe" 2>/dev/null)"
importdialog=$(warten_auf_fenster '^Importieren$' 10) || fehler "kein Importdialog"
aktivieren "$importdialog"
sleep 0.3
import -window root "$artefakte/importdialog.png"
xdotool mousemove --window "$importdialog" "$kx" "$ky" click 1

box=$(warten_auf_fenster "^Import abgeschlossen$" 20) || fehler "keine Abschlussmeldung"
sleep 0.3
import -window root "$artefakte/abschluss.png"
aktivieren "$box"
xdotool key Return
zeilen_abwarten 3
sleep 0.3
import -window root "$artefakte/liste.png"

liste=$(printf 'geheim\n' | "$cli" ls "$datei" -u max 2>&1 | cut -f2) || fehler "tresoria-cli: $liste"
[ "$liste" = "$(printf 'Bank\nforum.example.org\nPost')" ] || fehler "Einträge in der Datei: $liste"
echo "1 passed, 0 failed"
