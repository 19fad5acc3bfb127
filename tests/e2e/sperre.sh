#!/usr/bin/env bash
# Desktop test of the logout when the screen locks, on a private session bus: a stand-in for the
# desktop's screen saver announces ActiveChanged(true); the program closes the file as the
# automatic logout does, and the option changed before reaches the file. With the menu item
# "Beim Sperren des Bildschirms abmelden" unticked, the same signal leaves the file open.
# Usage: sperre.sh PROGRAM CLI ARTIFACT-FOLDER
set -euo pipefail
for werkzeug in dbus-run-session dbus-send; do
    command -v "$werkzeug" >/dev/null || { echo "SKIP: $werkzeug fehlt"; exit 77; }
done
# A bus of its own, so that no real desktop hears or sends anything.
if [ -z "${TRESORIA_EIGENER_BUS:-}" ]; then
    export TRESORIA_EIGENER_BUS=1
    exec dbus-run-session -- bash "$0" "$@"
fi
programm=$1
cli=$2
artefakte=$3
mkdir -p "$artefakte"
source "$(dirname "$0")/desktop.sh" 1024x768

datei="$arbeit/daten/privat.passwort"
mkdir -p "$arbeit/daten" "$XDG_CONFIG_HOME/Tresoria"
printf '[Setup]\nCheck_AutoLogin=1\n' >"$XDG_CONFIG_HOME/Tresoria/Tresoria.ini"
printf 'geheim\n' | "$cli" db-create "$datei" -u Max --label "Privat" 2>/dev/null
printf 'geheim\nKto-42\n' | "$cli" add "$datei" -u max --label "Bank" --password 2>/dev/null

# The screen saver as the desktop runs it: it announces that the screen is locked now.
sperren() {
    dbus-send --session --type=signal /org/freedesktop/ScreenSaver org.freedesktop.ScreenSaver.ActiveChanged \
        boolean:true
}
starten_und_anmelden() {
    programm_anmelden "$datei"
    bericht_abwarten 'angemeldet=1' 20 || fehler "nicht angemeldet: $(cat "$arbeit/bericht" 2>/dev/null)"
    # Connected to the bus once the first picture is there.
    sleep 1.5
}
beenden() {
    kill "${pids[-1]}"
    wait "${pids[-1]}" 2>/dev/null || true
    unset 'pids[-1]'
}

# Logged in, "Übersicht mit Gitter" ticked, the generator open beside: the lock logs out.
starten_und_anmelden
read -r kx ky < <(awk '$1 == "Check_Option_3" { print $2, $3 }' "$arbeit/bericht.hauptfenster")
[ -n "${kx:-}" ] || fehler "kein Check_Option_3: $(cat "$arbeit/bericht.hauptfenster")"
xdotool mousemove --window "$haupt" "$kx" "$ky" click 1
xdotool key ctrl+p
warten_auf_fenster '^Passwort Generator$' 20 >/dev/null || fehler "kein Generator nach Strg+P"
sperren
bericht_abwarten 'angemeldet=0' 10 || fehler "nach der Sperre noch angemeldet: $(cat "$arbeit/bericht")"
sleep 0.3
import -window root "$artefakte/gesperrt.png"
xdotool search --onlyvisible --name '^Passwort Generator$' >/dev/null 2>&1 && fehler "Generator blieb offen"
info=$(printf 'geheim\n' | "$cli" db-info "$datei" -u max 2>&1) || fehler "db-info: $info"
grep -q '\[x\]  3 ' <<<"$info" || fehler "Option 3 nicht in der Datei: $info"
grep -qi 'dbus\|d-bus' "$arbeit/programm.log" && fehler "Ausgabe zum Bus: $(cat "$arbeit/programm.log")"

# The menu item unticked: the signal leaves the file open.
beenden
printf '[Setup]\nSperre_Abmelden=False\n' >>"$XDG_CONFIG_HOME/Tresoria/Tresoria.ini"
starten_und_anmelden
sperren
sleep 1
grep -qx 'angemeldet=1' "$arbeit/bericht" || fehler "abgemeldet trotz abgeschaltetem Menüpunkt"
echo "1 passed, 0 failed"
