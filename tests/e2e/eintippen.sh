#!/usr/bin/env bash
# Desktop test of "Eintrag eintippen" (Ctrl+T) on a real X server: another program's login form
# has the focus, the user switches to Tresoria and types the marked entry into the form. The form
# receives the user name and the password (umlauts, €, @, quotes, backslash) byte for byte, in a
# German and in a US keyboard layout, and the keyboard mapping is the same afterwards as before.
# A second file types slowly; moving the focus to another window meanwhile stops the typing: the
# form gets no Enter, the status line says why, and the keyboard mapping is back as well.
# Usage: eintippen.sh PROGRAM CLI TARGET-WINDOW ARTIFACT-FOLDER
set -euo pipefail
programm=$1
cli=$2
zielprogramm=$3
artefakte=$4
mkdir -p "$artefakte"
for werkzeug in setxkbmap xkbcomp xmessage; do
    command -v "$werkzeug" >/dev/null || { echo "SKIP: $werkzeug fehlt"; exit 77; }
done
source "$(dirname "$0")/desktop.sh" 1024x768

benutzer='mäx@bank.de'
passwort='Pä$$wörd€#"'"'"'\'
datei="$arbeit/daten/privat.passwort"
langsam="$arbeit/daten/langsam.passwort"
mkdir -p "$arbeit/daten" "$XDG_CONFIG_HOME/Tresoria"
for d in "$datei" "$langsam"; do
    printf 'geheim\n' | "$cli" db-create "$d" -u max --label "Privat" 2>/dev/null
    printf 'geheim\n%s\n' "$passwort" |
        "$cli" add "$d" -u max --label "Testbank" --username "$benutzer" --password 2>/dev/null
done
# The slow file waits two seconds between user name and password.
printf '[Setup]\nCheck_AutoLogin=1\nEintippen_Verzoegerung=5\nEintippfolge_%s={BENUTZER}{TAB}{VERZOEGERUNG 2000}{PASSWORT}{ENTER}\n' \
    "$langsam" >"$XDG_CONFIG_HOME/Tresoria/Tresoria.ini"

# The entry Testbank is marked (the tab "Übersicht", then the search).
markieren() {
    aktivieren "$haupt"
    xdotool mousemove --window "$haupt" 130 33 click 1
    sleep 0.3
    xdotool key alt+s
    local suche
    suche=$(warten_auf_fenster '^Eintrag suchen$' 20) || fehler "kein Suchdialog nach Alt+S"
    aktivieren "$suche"
    xdotool type --delay 40 'Testbank'
    xdotool key Return
    sleep 0.5
}
# The form is started and has the focus; then Tresoria is activated and Ctrl+T pressed.
eintippen_aus() { # received-file
    "$zielprogramm" "$1" >>"$arbeit/ziel.log" 2>&1 &
    pids+=($!)
    local form
    form=$(warten_auf_fenster '^Testseite Anmeldung$' 30) || fehler "kein Anmeldeformular"
    aktivieren "$form"
    sleep 0.3
    aktivieren "$haupt"
    sleep 0.3
    xdotool key ctrl+t
}
form_beenden() {
    kill "${pids[-1]}"
    wait "${pids[-1]}" 2>/dev/null || true
    unset 'pids[-1]'
}

programm_anmelden "$datei"
markieren
for layout in de us; do
    echo "Layout $layout"
    setxkbmap "$layout" || fehler "setxkbmap $layout"
    xkbcomp -xkb "$DISPLAY" "$arbeit/vorher-$layout.xkb" 2>/dev/null
    eintippen_aus "$arbeit/empfangen-$layout"
    for _ in $(seq 100); do [ -s "$arbeit/empfangen-$layout" ] && break; sleep 0.1; done
    printf '%s\n%s\n' "$benutzer" "$passwort" >"$arbeit/erwartet"
    cmp "$arbeit/erwartet" "$arbeit/empfangen-$layout" ||
        fehler "Layout $layout: empfangen „$(cat "$arbeit/empfangen-$layout" 2>/dev/null)“"
    bericht_abwarten 'statusmeldung=„Testbank“ eingetippt.' 10 ||
        fehler "Layout $layout: Statuszeile $(grep statusmeldung "$arbeit/bericht")"
    sleep 0.5
    xkbcomp -xkb "$DISPLAY" "$arbeit/nachher-$layout.xkb" 2>/dev/null
    cmp -s "$arbeit/vorher-$layout.xkb" "$arbeit/nachher-$layout.xkb" ||
        fehler "Layout $layout: Tastaturbelegung nicht wiederhergestellt: $(diff "$arbeit/vorher-$layout.xkb" "$arbeit/nachher-$layout.xkb" | head -20)"
    form_beenden
done

# The focus moves away during the pause: nothing more is typed, the status line says so.
kill "${pids[-1]}"
wait "${pids[-1]}" 2>/dev/null || true
unset 'pids[-1]'
programm_anmelden "$langsam"
markieren
eintippen_aus "$arbeit/empfangen-abbruch"
sleep 0.8
xmessage -name anderes -center "Ein anderes Fenster" &
pids+=($!)
anderes=$(warten_auf_fenster '^anderes$' 20) || fehler "kein anderes Fenster"
aktivieren "$anderes"
bericht_abwarten 'statusmeldung=Eintippen abgebrochen: ein anderes Fenster hat den Fokus bekommen.' 15 ||
    fehler "kein Abbruch: $(grep statusmeldung "$arbeit/bericht")"
[ ! -e "$arbeit/empfangen-abbruch" ] || fehler "nach dem Fokuswechsel empfangen: $(cat "$arbeit/empfangen-abbruch")"
# The user name needed a spare key for "ä" (US layout): the mapping is back after the abort, too.
sleep 0.5
xkbcomp -xkb "$DISPLAY" "$arbeit/nach-abbruch.xkb" 2>/dev/null
cmp -s "$arbeit/vorher-us.xkb" "$arbeit/nach-abbruch.xkb" ||
    fehler "Tastaturbelegung nach dem Abbruch nicht wiederhergestellt"
echo "OK"
