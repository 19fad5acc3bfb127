#!/usr/bin/env bash
# Desktop test under a real X server with a window manager: the keyboard in the real login
# dialog. Enter on the focused button "Abbrechen" cancels, Enter on the focused button "Login"
# logs in, and Enter after ticking "Benutzername merken" with Space logs in too. Then leaves
# screenshots of the information panel, of the four list views and of the hover effect at the
# default window size in the artifact folder.
# Usage: anmeldedialog.sh PROGRAM CLI ARTIFACT-FOLDER
set -euo pipefail
programm=$1
cli=$2
artefakte=$3
mkdir -p "$artefakte"
source "$(dirname "$0")/desktop.sh" 1280x1024
datei="$arbeit/daten/privat.passwort"
mkdir -p "$arbeit/daten"
printf 'geheim\n' | "$cli" db-create "$datei" -u Max --label "Private Zugänge" 2>/dev/null
neu() { # label category user url
    printf 'geheim\n' | "$cli" add "$datei" -u max --label "$1" --category "$2" --username "$3" --url "$4" \
        --generate --length 14 --lower --upper --digits 2>/dev/null
}
neu "Sparkasse Musterstadt" Bank max.mustermann "https://www.sparkasse-musterstadt.de"
neu "amazon.de" Einkauf max@example.org "https://www.amazon.de"
neu "Stadtwerke Musterstadt Kundenportal" Versorger 4711-0815 "https://kundenportal.stadtwerke-musterstadt.de"
neu "Leerzeichen im Namen" Test "Max Mustermann" "https://example.org"
neu "GitHub" Internet maxmustermann "https://github.com/login"
neu "Deutsche Rentenversicherung Bund" Behörde "12 345678 M 123" "https://www.deutsche-rentenversicherung.de"
mkdir -p "$XDG_CONFIG_HOME/Tresoria"
printf '[Setup]\nCheck_AutoLogin=1\n[Pfad]\nCheck_LastName=0\n' >"$XDG_CONFIG_HOME/Tresoria/Tresoria.ini"

warten_bis_zu() { # title, seconds
    for _ in $(seq $(( $2 * 10 ))); do
        [ -z "$(xdotool search --onlyvisible --name "$1" 2>/dev/null || true)" ] && return 0
        sleep 0.1
    done
    return 1
}
# Keys go to the active window only: activate it and wait until it is (stricter than desktop.sh's).
aktivieren() { # window id
    for _ in $(seq 50); do
        xdotool windowactivate --sync "$1" >/dev/null 2>&1 || true
        [ "$(xdotool getactivewindow 2>/dev/null || true)" = "$1" ] && { sleep 0.2; return 0; }
        sleep 0.1
    done
    fehler "Fenster $1 wird nicht aktiv"
}
# Types name and password into the dialog and tabs on: password field, then `$1` more Tabs.
dialog_ausfuellen() {
    dialog=$(warten_auf_fenster '^Anmeldung$' 60) || fehler "kein Anmeldedialog"
    aktivieren "$dialog"
    xdotool type --delay 20 'max'
    xdotool key Tab
    xdotool type --delay 20 'geheim'
    for _ in $(seq "$1"); do xdotool key Tab; done
    sleep 0.2
}

"$programm" "$datei" >"$arbeit/programm.log" 2>&1 &
pids+=($!)

# Tab order: name, password, "Benutzername merken", "Login", "Abbrechen".
dialog_ausfuellen 3
import -window root "$artefakte/anmeldung-abbrechen-fokussiert.png"
xdotool key Return
warten_bis_zu '^Anmeldung$' 10 || fehler "Enter auf „Abbrechen“ schließt den Dialog nicht"
bericht_abwarten 'angemeldet=0' 10 || fehler "nach „Abbrechen“ angemeldet: $(cat "$arbeit/bericht")"
haupt=$(warten_auf_fenster '^Derevar Passw.+rter$' 30) || fehler "kein Hauptfenster"

# "letzte Datei öffnen" (F2) asks again; Enter on the focused "Login".
aktivieren "$haupt"
xdotool key F2
dialog_ausfuellen 2
import -window root "$artefakte/anmeldung-login-fokussiert.png"
xdotool key Return
warten_bis_zu '^Anmeldung$' 10 || fehler "Enter auf „Login“ schließt den Dialog nicht"
bericht_abwarten 'zeilen=6' 10 || fehler "nach „Login“ nicht angemeldet: $(cat "$arbeit/bericht")"
grep -q '^angemeldet=1$' "$arbeit/bericht" || fehler "nicht angemeldet: $(cat "$arbeit/bericht")"

# Once more: tick "Benutzername merken" with Space, then Enter logs in and remembers the name.
aktivieren "$haupt"
xdotool key F2
dialog_ausfuellen 1
xdotool key space
import -window root "$artefakte/anmeldung-merken-fokussiert.png"
xdotool key Return
warten_bis_zu '^Anmeldung$' 10 || fehler "Enter nach „Benutzername merken“ meldet nicht an"
bericht_abwarten 'zeilen=6' 10 || fehler "nicht angemeldet: $(cat "$arbeit/bericht")"
grep -qi '^Check_LastName=1$' "$XDG_CONFIG_HOME/Tresoria/Tresoria.ini" || fehler "„Benutzername merken“ nicht gespeichert"
grep -qi "UserLogin_$datei=max" "$XDG_CONFIG_HOME/Tresoria/Tresoria.ini" || fehler "Benutzername nicht gemerkt"

# The window at its default size: the information panel, then the list in each view.
aktivieren "$haupt"
sleep 0.3
import -window "$haupt" "$artefakte/infofeld.png"
xdotool mousemove --window "$haupt" 130 33 click 1
for ansicht in d:details l:liste g:grosse-symbole k:kleine-symbole; do
    xdotool key "ctrl+${ansicht%%:*}"
    sleep 0.5
    import -window "$haupt" "$artefakte/ansicht-${ansicht#*:}.png"
done
# The hover effect lights the whole row under the mouse (here over its password cell).
xdotool key ctrl+d ctrl+h
xdotool mousemove --window "$haupt" 400 94
sleep 0.5
import -window "$haupt" "$artefakte/ansicht-details-hover.png"
echo "1 passed, 0 failed"
