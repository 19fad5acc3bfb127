#!/usr/bin/env bash
# Desktop test of text that looks like HTML under a real X server: a password file under a name
# with tags, with a label and an entry whose web address is "<a href=file:///etc/passwd>Klick</a>",
# and an update server on the loopback interface that answers with a link and a page of a fake
# warning. "zur Webseite" refuses the address and "Update suchen" asks about the new version; each
# message shows its text as it is: clicks all over its text reach no link, so the stand-in opener
# first in PATH is never called, and the update box fits the screen.
# Screenshots of the main window and both messages go to the artifact folder.
# Usage: klartext.sh PROGRAM CLI ARTIFACT-FOLDER
set -euo pipefail
programm=$1
cli=$2
artefakte=$3
mkdir -p "$artefakte"
command -v python3 >/dev/null || { echo "SKIP: python3 fehlt"; exit 77; }
source "$(dirname "$0")/desktop.sh" 1280x900

link='<a href=file:///etc/passwd>Klick</a>'
datei="$arbeit/daten/<b>Datei<i> kursiv.passwort"
mkdir -p "$arbeit/daten"
printf 'geheim\n' | "$cli" db-create "$datei" -u Max --label "$link" 2>/dev/null
printf 'geheim\n' | "$cli" add "$datei" -u max --label "Fett <b>Bank</b>" --url "$link" 2>/dev/null

# The update server: the version file with a link and then a long fake warning.
mkdir -p "$arbeit/www/update"
{
    printf '9.9.9 <a href="file:///etc/passwd">Klick</a>\r\n'
    for _ in $(seq 300); do printf '<h1>Sicherheitswarnung</h1> Ihr Master-Passwort ist abgelaufen.<br>\r\n'; done
} >"$arbeit/www/update/version_passwort.txt"
python3 - "$arbeit/www" "$arbeit/port" <<'EOF' >"$arbeit/server.log" 2>&1 &
import functools, http.server, sys
handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=sys.argv[1])
server = http.server.HTTPServer(("127.0.0.1", 0), handler)
with open(sys.argv[2], "w") as f:
    f.write(str(server.server_port))
server.serve_forever()
EOF
pids+=($!)
for _ in $(seq 50); do [ -s "$arbeit/port" ] && break; sleep 0.1; done
[ -s "$arbeit/port" ] || fehler "kein Update-Server: $(cat "$arbeit/server.log")"

mkdir -p "$XDG_CONFIG_HOME/Tresoria"
printf '[Setup]\nCheck_AutoLogin=1\nUpdateServer=http://127.0.0.1:%s\n' "$(cat "$arbeit/port")" \
    >"$XDG_CONFIG_HOME/Tresoria/Tresoria.ini"

# The desktop's opener, replaced by one that writes down its arguments.
mkdir -p "$arbeit/bin"
printf '#!/bin/sh\nprintf "%%s\\n" "$@" >>"%s"\n' "$arbeit/geoeffnet" >"$arbeit/bin/xdg-open"
chmod +x "$arbeit/bin/xdg-open"
export PATH="$arbeit/bin:$PATH"

# Clicks every 8 px across and 6 px down over the upper half of a message box right of its icon,
# where its first lines of text are (its buttons are at the bottom), as one xdotool call.
ueberall_klicken() { # window id
    local WIDTH HEIGHT X Y SCREEN WINDOW befehle=()
    eval "$(xdotool getwindowgeometry --shell "$1")"
    for ((y = 6; y < HEIGHT / 2; y += 6)); do
        for ((x = 48; x < WIDTH - 8; x += 8)); do befehle+=(mousemove --window "$1" "$x" "$y" click 1); done
    done
    xdotool "${befehle[@]}"
    sleep 0.5
}
nichts_geoeffnet() { # what was clicked
    [ -s "$arbeit/geoeffnet" ] && fehler "$1 hat dem Opener übergeben: $(cat "$arbeit/geoeffnet")"
    return 0
}

programm_anmelden "$datei"
zeilen_abwarten 1
aktivieren "$haupt"
sleep 0.3
import -window root "$artefakte/hauptfenster.png"
xdotool mousemove --window "$haupt" 130 33 click 1 # the tab "Übersicht"
sleep 0.3

# Mark the entry through the search, then "zur Webseite": refused with the address in the message.
xdotool key alt+s
suche=$(warten_auf_fenster '^Eintrag suchen$' 20) || fehler "kein Suchdialog nach Alt+S"
aktivieren "$suche"
xdotool type --delay 40 'Fett'
xdotool key Return
sleep 0.5
aktivieren "$haupt"
xdotool key alt+w
box=$(warten_auf_fenster '^Passw.+rter$' 20) || fehler "keine Meldung zur Adresse"
aktivieren "$box"
sleep 0.3
import -window root "$artefakte/adresse-abgelehnt.png"
ueberall_klicken "$box"
nichts_geoeffnet "Die Meldung zur Adresse"
aktivieren "$box"
xdotool key Return

# "Update suchen" from the menu "Info".
aktivieren "$haupt"
read -r mx my < <(awk '$1 == "Menue_Info" { print $2, $3 }' "$arbeit/bericht.hauptfenster")
[ -n "${mx:-}" ] || fehler "kein Menü Info: $(cat "$arbeit/bericht.hauptfenster")"
xdotool mousemove --window "$haupt" "$mx" "$my" click 1
sleep 0.3
xdotool key Down Return
box=$(warten_auf_fenster '^Suche erfolgreich$' 20) || fehler "keine Antwort der Update-Suche"
aktivieren "$box"
sleep 0.3
import -window root "$artefakte/update.png"
eval "$(xdotool getwindowgeometry --shell "$box")"
[ "$WIDTH" -le 1280 ] && [ "$HEIGHT" -le 900 ] || fehler "Update-Meldung größer als der Bildschirm: ${WIDTH}x$HEIGHT"
[ "$HEIGHT" -le 400 ] || fehler "Update-Meldung zeigt zu viel der Antwort: ${WIDTH}x$HEIGHT"
ueberall_klicken "$box"
nichts_geoeffnet "Die Update-Meldung"
aktivieren "$box"
xdotool key Escape # "Nein"
sleep 0.3
nichts_geoeffnet "Die Update-Meldung"
echo "1 passed, 0 failed"
