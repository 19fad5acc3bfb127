#!/usr/bin/env bash
# Desktop test under a real X server: start the built program with a password file and settings
# in a temporary home, type the login into the real dialog with xdotool, check that the list
# holds the rows, that a second start is refused and that a lock left by a killed instance does
# not block the next start. Leaves a screenshot in the artifact folder.
# Usage: anmelden.sh PROGRAM CLI ARTIFACT-FOLDER
set -euo pipefail
programm=$1
cli=$2
artefakte=$3
mkdir -p "$artefakte"
source "$(dirname "$0")/desktop.sh" 1280x900
datei="$arbeit/daten/privat.passwort"
mkdir -p "$arbeit/daten"
printf 'geheim\n' | "$cli" db-create "$datei" -u Max --label "Private Zugänge" 2>/dev/null
for name in Sparkasse Amazon Stadtwerke GitHub; do
    printf 'geheim\n' | "$cli" add "$datei" -u max --label "$name" --category Internet --username max \
        --url "https://www.${name,,}.de" --generate --length 12 --lower --upper --digits 2>/dev/null
done
mkdir -p "$XDG_CONFIG_HOME/Tresoria"
printf '[Setup]\nCheck_AutoLogin=1\n[Pfad]\nCheck_LastName=1\n' >"$XDG_CONFIG_HOME/Tresoria/Tresoria.ini"


# First start: the file from the command line, opened automatically; the login dialog asks.
"$programm" "$datei" >"$arbeit/programm.log" 2>&1 &
erster=$!
pids+=($erster)
dialog=$(warten_auf_fenster '^Anmeldung$' 60) || fehler "kein Anmeldedialog"
xdotool windowactivate --sync "$dialog" >/dev/null 2>&1 || true
xdotool type --delay 20 'max'
xdotool key Return
xdotool type --delay 20 'falsch'
xdotool key Return
box=$(warten_auf_fenster '^Passw.+rter$' 20) || fehler "keine Meldung zum falschen Passwort"
import -window root "$artefakte/falsches-passwort.png"
xdotool windowactivate --sync "$box" >/dev/null 2>&1 || true
xdotool key Return
sleep 0.5
dialog=$(warten_auf_fenster '^Anmeldung$' 10) || fehler "Anmeldedialog nach dem Fehler geschlossen"
xdotool windowactivate --sync "$dialog" >/dev/null 2>&1 || true
xdotool type --delay 20 'geheim'
xdotool key Return
haupt=$(warten_auf_fenster '^Derevar Passw.+rter$' 30) || fehler "kein Hauptfenster"
for _ in $(seq 50); do grep -q '^zeilen=4$' "$arbeit/bericht" 2>/dev/null && break; sleep 0.1; done
grep -q '^angemeldet=1$' "$arbeit/bericht" || fehler "nicht angemeldet: $(cat "$arbeit/bericht")"
grep -q '^zeilen=4$' "$arbeit/bericht" || fehler "Liste hat nicht 4 Zeilen: $(cat "$arbeit/bericht")"
grep -q '^status=4 Einträge$' "$arbeit/bericht" || fehler "Statusleiste: $(cat "$arbeit/bericht")"
grep -qi "UserLogin_$datei=max" "$XDG_CONFIG_HOME/Tresoria/Tresoria.ini" || fehler "Benutzername nicht gemerkt"
grep -q 'geheim' "$XDG_CONFIG_HOME/Tresoria/Tresoria.ini" && fehler "Master-Passwort in den Einstellungen"
# The list tab.
xdotool windowactivate --sync "$haupt" >/dev/null 2>&1 || true
xdotool mousemove --window "$haupt" 130 33 click 1
sleep 0.5
import -window root "$artefakte/angemeldet.png"

# Second start while the first runs: refused with the message, the first stays.
"$programm" >"$arbeit/zweiter.log" 2>&1 &
zweiter=$!
box=$(warten_auf_fenster '^Passw.+rter$' 30) || fehler "keine Meldung beim zweiten Start"
import -window root "$artefakte/zweiter-start.png"
xdotool windowactivate --sync "$box" >/dev/null 2>&1 || true
xdotool key Return
wait "$zweiter" || fehler "zweiter Start endete mit Fehler"
kill -0 "$erster" || fehler "erste Instanz ist beendet"

# A crashed instance leaves its lock behind; the next start is not blocked by it.
kill -9 "$erster"
wait "$erster" 2>/dev/null || true
"$programm" >"$arbeit/dritter.log" 2>&1 &
pids+=($!)
warten_auf_fenster '^Anmeldung$' 60 >/dev/null || fehler "Start nach Absturz blockiert"
echo "1 passed, 0 failed"
