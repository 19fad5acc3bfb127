#!/usr/bin/env bash
# Desktop test of what a screen reader is told: the program runs with Qt's AT-SPI bridge on a
# private session bus with its own accessibility bus, and the tree of the login dialog, both pages
# of the main window, the editor and the viewer is read over AT-SPI (bildschirmleser.py): every
# control that takes the focus has a name of its own that is not just its value.
# Usage: bildschirmleser.sh PROGRAM CLI ARTIFACT-FOLDER
set -euo pipefail
programm=$1
cli=$2
artefakte=$3
mkdir -p "$artefakte"
for werkzeug in dbus-daemon /usr/libexec/at-spi-bus-launcher; do
    command -v "$werkzeug" >/dev/null || { echo "SKIP: $werkzeug fehlt"; exit 77; }
done
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || { echo "SKIP: python3-pyatspi fehlt"; exit 77; }
source "$(dirname "$0")/desktop.sh" 1280x900
leser() { /usr/bin/python3 "$(dirname "$0")/bildschirmleser.py" tresoria "$@"; }

# A private session bus; the accessibility bus is started on it as a desktop session does.
read -r DBUS_SESSION_BUS_ADDRESS bus_pid < <(dbus-daemon --session --fork --print-address=1 --print-pid=1 | paste -sd' ')
export DBUS_SESSION_BUS_ADDRESS
pids+=("$bus_pid")
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$arbeit/atspi.log" 2>&1 &
pids+=($!)
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 NO_AT_BRIDGE=0

datei="$arbeit/daten/privat.passwort"
mkdir -p "$arbeit/daten"
printf 'geheim\n' | "$cli" db-create "$datei" -u Max --label "Private Zugänge" 2>/dev/null
printf 'geheim\nBank-Pw-1\n' | "$cli" add "$datei" -u max --label "Bank" --username kunde -p 2>/dev/null

mkdir -p "$XDG_CONFIG_HOME/Tresoria"
printf '[Setup]\nCheck_AutoLogin=1\n' >"$XDG_CONFIG_HOME/Tresoria/Tresoria.ini"
"$programm" "$datei" >>"$arbeit/programm.log" 2>&1 &
pids+=($!)
dialog=$(warten_auf_fenster '^Anmeldung$' 60) || fehler "kein Anmeldedialog"
ergebnis=0
pruefen() { # window title regex, screenshot name
    sleep 0.5
    import -window root "$artefakte/$2.png"
    leser "$1" 20 || ergebnis=1
}
pruefen '^Anmeldung$' anmeldung
aktivieren "$dialog"
xdotool type --delay 20 'max'
xdotool key Return
xdotool type --delay 20 'geheim'
xdotool key Return
haupt=$(warten_auf_fenster '^Derevar Passw.+rter$' 30) || fehler "kein Hauptfenster"
bericht_abwarten "zeilen=1" 10 || fehler "Liste nicht geladen: $(cat "$arbeit/bericht" 2>/dev/null)"
pruefen '^Derevar Passw' hauptfenster-datei
aktivieren "$haupt"
xdotool key ctrl+Tab
pruefen '^Derevar Passw' hauptfenster-liste
xdotool key alt+n
warten_auf_fenster '^Eintrag hinzuf.+gen$' 20 >/dev/null || fehler "kein Editor nach Alt+N"
pruefen '^Eintrag hinzuf' editor
xdotool key Escape
sleep 0.5
aktivieren "$haupt"
xdotool key alt+s
warten_auf_fenster '^Eintrag suchen$' 20 >/dev/null || fehler "kein Suchdialog nach Alt+S"
xdotool type --delay 40 'Bank'
xdotool key Return
sleep 0.5
xdotool key alt+b
warten_auf_fenster '^letzte .+nderung am ' 20 >/dev/null || fehler "kein Betrachter nach Alt+B"
pruefen '^letzte .+nderung am ' betrachter
[ "$ergebnis" = 0 ] || fehler "Namen für den Bildschirmleser fehlen (siehe oben)"
echo "OK"
