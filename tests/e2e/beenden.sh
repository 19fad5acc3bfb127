#!/usr/bin/env bash
# Desktop test of a new file and of the ways out under a real X server: create a password file
# through the real dialogs (the desktop's save dialog included) and read it back with
# tresoria-cli; tick an option and close the window through the window manager's close request;
# tick another option and end the program with SIGTERM, as a desktop logout does. Each way out
# must leave the option in the file and the window's geometry in the settings; closed while
# maximised, the normal size stays. SIGTERM while a start-up message is open ends the program with
# status 0.
# Usage: beenden.sh PROGRAM CLI ARTIFACT-FOLDER
set -euo pipefail
programm=$1
cli=$2
artefakte=$3
mkdir -p "$artefakte"
command -v wmctrl >/dev/null || { echo "SKIP: wmctrl fehlt"; exit 77; }
source "$(dirname "$0")/desktop.sh" 1280x900

datei="$arbeit/daten/neu.passwort"
mkdir -p "$arbeit/daten"
einstellungen="$XDG_CONFIG_HOME/Tresoria/Tresoria.ini"

tippen() { LC_ALL=C.UTF-8 xdotool type --delay 40 "$1"; }
# Clicks a named control of a window by the program's report of its controls.
klicken() { # window, report ending, objectName
    local x y
    for _ in $(seq 50); do
        read -r x y < <(awk -v n="$3" '$1 == n { print $2, $3 }' "$arbeit/bericht.$2" 2>/dev/null) || true
        [ -n "${x:-}" ] && break
        sleep 0.1
    done
    [ -n "${x:-}" ] || fehler "kein $3 in $2: $(cat "$arbeit/bericht.$2" 2>/dev/null)"
    xdotool mousemove --window "$1" "$x" "$y" click 1
}
option_gesetzt() { # index: the option ticked in the file
    printf 'geheim1\n' | "$cli" db-info "$datei" -u erika 2>/dev/null | grep -Eq "^\s*\[x\]\s+$1 "
}
geometrie_gespeichert() {
    grep -q '^WindowState=0' "$einstellungen" && grep -q '^Width=[0-9]' "$einstellungen" &&
        grep -q '^Height=[0-9]' "$einstellungen"
}
# Starts the program with the last file, logs in as erika and waits for the login; leaves pid and
# haupt.
starten_und_anmelden() { # name of the run
    "$programm" >"$arbeit/programm-$1.log" 2>&1 &
    pid=$!
    pids+=($pid)
    local dialog
    dialog=$(warten_auf_fenster '^Anmeldung$' 60) || fehler "kein Anmeldedialog ($1)"
    aktivieren "$dialog"
    tippen 'erika'
    xdotool key Return
    tippen 'geheim1'
    xdotool key Return
    haupt=$(warten_auf_fenster '^Derevar Passw.+rter$' 30) || fehler "kein Hauptfenster ($1)"
    for _ in $(seq 50); do grep -q '^angemeldet=1$' "$arbeit/bericht" && break; sleep 0.1; done
}
ende_abwarten() { # pid
    for _ in $(seq 100); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.1; done
    fehler "Programm endet nicht"
}

# A new file through the real dialogs.
"$programm" >"$arbeit/programm.log" 2>&1 &
pid=$!
pids+=($pid)
haupt=$(warten_auf_fenster '^Derevar Passw.+rter$' 60) || fehler "kein Hauptfenster"
aktivieren "$haupt"
rm -f "$arbeit/bericht.knoepfe"
klicken "$haupt" hauptfenster cmd_NeueDatei
neu=$(warten_auf_fenster '^Neue Passwortdatei$' 20) || fehler "kein Dialog für die neue Datei"
aktivieren "$neu"
klicken "$neu" knoepfe cmd_DateiSuchen
speichern=$(warten_auf_fenster 'Neue Passwortdatei eingeben oder ausw' 20) || fehler "kein Speichern-Dialog"
aktivieren "$speichern"
sleep 0.3
tippen "$datei"
xdotool key Return
sleep 0.5
aktivieren "$neu"
import -window root "$artefakte/neue-datei.png"
xdotool key Return # the preset label: on to the user name
tippen 'erika'
xdotool key Return
tippen 'geheim1'
xdotool key Return
tippen 'geheim1'
xdotool key Return # focus on "Passwortdatei anlegen"
xdotool key Return
box=$(warten_auf_fenster '^Passw.+rter$' 20) || fehler "keine Meldung nach dem Anlegen"
aktivieren "$box"
xdotool key Return
# "Datei verschlüsseln (empfohlen)" stays ticked: the container header (format 2), the header record
# and one tag.
[ "$(stat -c %s "$datei")" = $((124 + 937 + 16)) ] || fehler "neue Datei hat $(stat -c %s "$datei") Bytes"
printf 'geheim1\n' | "$cli" db-info "$datei" -u erika 2>&1 | grep -q 'Geschützt: *ja (verschlüsselt)' ||
    fehler "tresoria-cli liest die neue Datei nicht: $(printf 'geheim1\n' | "$cli" db-info "$datei" -u erika 2>&1)"
for _ in $(seq 50); do grep -q '^angemeldet=1$' "$arbeit/bericht" && break; sleep 0.1; done
grep -q '^angemeldet=1$' "$arbeit/bericht" || fehler "nach dem Anlegen nicht angemeldet"

# An option, then the window manager's close request: the exit routine saves both.
aktivieren "$haupt"
klicken "$haupt" hauptfenster Check_Option_3
sleep 0.3
import -window root "$artefakte/vor-dem-schliessen.png"
wmctrl -c 'Derevar Passw' || fehler "wmctrl -c"
ende_abwarten "$pid"
option_gesetzt 3 || fehler "Option 3 nicht in der Datei nach dem Schließen"
geometrie_gespeichert || fehler "Fenstergröße nicht gespeichert: $(cat "$einstellungen")"
grep -q "^File=neu.passwort" "$einstellungen" || fehler "neue Datei nicht als letzte gespeichert"

# The next start opens it; another option, then SIGTERM.
sed -i '/^Width=\|^Height=/d' "$einstellungen"
if grep -q '^Check_AutoLogin=' "$einstellungen"; then
    sed -i 's/^Check_AutoLogin=.*/Check_AutoLogin=1/' "$einstellungen"
elif grep -q '^\[Setup\]' "$einstellungen"; then
    sed -i '/^\[Setup\]/a Check_AutoLogin=1' "$einstellungen"
else
    printf '[Setup]\nCheck_AutoLogin=1\n' >>"$einstellungen"
fi
starten_und_anmelden zweiter-start
aktivieren "$haupt"
klicken "$haupt" hauptfenster Check_Option_5
sleep 0.3
kill -TERM "$pid"
ende_abwarten "$pid"
option_gesetzt 5 || fehler "Option 5 nicht in der Datei nach SIGTERM"
option_gesetzt 3 || fehler "Option 3 ging verloren"
geometrie_gespeichert || fehler "Fenstergröße nach SIGTERM nicht gespeichert: $(cat "$einstellungen")"

# Maximised and closed, then started maximised and closed again: the state is stored, and the
# normal size stays the one it was.
normal=$(grep -E '^(Width|Height)=' "$einstellungen")
for lauf in maximieren maximiert; do
    starten_und_anmelden "$lauf"
    [ "$lauf" = maximieren ] && wmctrl -i -r "$haupt" -b add,maximized_vert,maximized_horz
    sleep 1
    import -window root "$artefakte/$lauf.png"
    wmctrl -c 'Derevar Passw' || fehler "wmctrl -c ($lauf)"
    ende_abwarten "$pid"
    grep -q '^WindowState=2' "$einstellungen" || fehler "nicht als maximiert gespeichert ($lauf): $(cat "$einstellungen")"
    [ "$(grep -E '^(Width|Height)=' "$einstellungen")" = "$normal" ] ||
        fehler "normale Größe verändert ($lauf): vorher $normal, nachher $(grep -E '^(Width|Height)=' "$einstellungen")"
done

# SIGTERM while the start-up's message about an unknown file is open ends the program at once,
# with exit status 0 (it used to be lost before the event loop ran, and every later one with it).
: >"$arbeit/keine.txt"
"$programm" "$arbeit/keine.txt" >"$arbeit/programm3.log" 2>&1 &
pid=$!
pids+=($pid)
box=$(warten_auf_fenster '^Unbekannte Datei$' 60) || fehler "keine Meldung zur unbekannten Datei"
import -window root "$artefakte/unbekannte-datei.png"
kill -TERM "$pid"
ende_abwarten "$pid"
status=0
wait "$pid" || status=$?
[ "$status" = 0 ] || fehler "Programm endete nach SIGTERM mit Status $status"
echo "1 passed, 0 failed"
