#!/usr/bin/env bash
# Desktop test of the typing hotkey Ctrl+Alt+A on a real X server: in another program's form whose
# title names one entry, the hotkey types that entry at once; where two entries fit the title (one by
# its label, one by its web address's host) a chooser asks, its filter and Enter pick the second.
# With no file open the hotkey shows the login and types nothing.
# Usage: eintippen_hotkey.sh PROGRAM CLI TARGET-WINDOW ARTIFACT-FOLDER
set -euo pipefail
programm=$1
cli=$2
zielprogramm=$3
artefakte=$4
mkdir -p "$artefakte"
source "$(dirname "$0")/desktop.sh" 1024x768

datei="$arbeit/daten/privat.passwort"
mkdir -p "$arbeit/daten" "$XDG_CONFIG_HOME/Tresoria"
printf 'geheim\n' | "$cli" db-create "$datei" -u max --label "Privat" 2>/dev/null
eintrag() { # label user password [web address]
    printf 'geheim\n%s\n' "$3" | "$cli" add "$datei" -u max --label "$1" --username "$2" --password \
        ${4:+--url "$4"} 2>/dev/null
}
eintrag Testseite 'erika@test.de' 'Tö$t€1'
eintrag Doppelt 'doppel' 'Erstes-1'
eintrag Zweitkonto 'zweit@doppelt.example' 'Zw€ites"2' 'https://doppelt.example/login'
printf '[Setup]\nCheck_AutoLogin=1\n' >"$XDG_CONFIG_HOME/Tresoria/Tresoria.ini"

formular() { # received-file title
    "$zielprogramm" "$1" "$2" >>"$arbeit/ziel.log" 2>&1 &
    pids+=($!)
    local form
    form=$(warten_auf_fenster "^$2\$" 30) || fehler "kein Formular $2"
    aktivieren "$form"
    sleep 0.3
}
empfangen_pruefen() { # file user password
    for _ in $(seq 100); do [ -s "$1" ] && break; sleep 0.1; done
    printf '%s\n%s\n' "$2" "$3" >"$arbeit/erwartet"
    cmp "$arbeit/erwartet" "$1" || fehler "empfangen „$(cat "$1" 2>/dev/null)“ statt „$2 / $3“"
}

programm_anmelden "$datei"

# One entry fits: typed at once.
formular "$arbeit/eins" 'Testseite Anmeldung'
xdotool key ctrl+alt+a
empfangen_pruefen "$arbeit/eins" 'erika@test.de' 'Tö$t€1'
bericht_abwarten 'statusmeldung=„Testseite“ eingetippt.' 10 || fehler "Statuszeile: $(grep statusmeldung "$arbeit/bericht")"

# Two fit: the chooser, narrowed by its filter.
formular "$arbeit/zwei" 'Doppelt bei doppelt.example'
xdotool key ctrl+alt+a
wahl=$(warten_auf_fenster '^Eintrag w.+hlen$' 20) || fehler "keine Auswahl bei zwei passenden Einträgen"
aktivieren "$wahl"
import -window root "$artefakte/auswahl.png"
xdotool type --delay 40 'zweit'
xdotool key Return
empfangen_pruefen "$arbeit/zwei" 'zweit@doppelt.example' 'Zw€ites"2'

# No file open: the login, nothing typed.
aktivieren "$haupt"
xdotool key F4
bericht_abwarten "angemeldet=0" 10 || fehler "nicht abgemeldet"
formular "$arbeit/drei" 'Testseite Anmeldung'
xdotool key ctrl+alt+a
warten_auf_fenster '^Anmeldung$' 20 >/dev/null || fehler "keine Anmeldung nach dem Hotkey ohne offene Datei"
sleep 1
[ ! -e "$arbeit/drei" ] || fehler "ohne offene Datei eingetippt: $(cat "$arbeit/drei")"
echo "OK"
