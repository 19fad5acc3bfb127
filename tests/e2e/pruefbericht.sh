#!/usr/bin/env bash
# Desktop test of the report "Passwörter prüfen …" under a real X server: a file with an empty, a
# weak, a shared and an old password (its date set in the file, as tresoria-cli dates today), the report opened from the menu "sonstiges", a screenshot of it into
# the artifact folder (it must show labels and findings, never a password), closed with
# "Schließen".
# Usage: pruefbericht.sh PROGRAM CLI ARTIFACT-FOLDER
set -euo pipefail
programm=$1
cli=$2
artefakte=$3
mkdir -p "$artefakte"
command -v python3 >/dev/null || { echo "SKIP: python3 fehlt"; exit 77; }
source "$(dirname "$0")/desktop.sh" 1280x900

datei="$arbeit/daten/pruefung.passwort"
mkdir -p "$arbeit/daten"
printf 'geheim\n' | "$cli" db-create "$datei" -u Max --label "Zur Prüfung" 2>/dev/null
hinzufuegen() { # label, password (empty: none)
    printf 'geheim\npassword=%s\n' "$2" | "$cli" add "$datei" -u max -q --label "$1" --felder-von-stdin
}
hinzufuegen Bank 'Xq7#mK9!pLw2vR4z'
hinzufuegen Leer ''
hinzufuegen Forum 'passwort'
hinzufuegen Mail 'Tz8$wQ1!nB5xK3mY'
hinzufuegen Shop 'Tz8$wQ1!nB5xK3mY'
hinzufuegen Alt 'Hr3%vN8*cJ6qL1sW'
# "Alt" last changed 800 days ago: the entry's date (a double of days since 30.12.1899 at byte 2 of
# its record; entry N starts at 956 * N).
zeile=$(printf 'geheim\n' | "$cli" ls "$datei" -u max | awk -F '\t' '$2 == "Alt" { print $1 }')
python3 - "$datei" "$zeile" <<'PY'
import datetime, struct, sys
pfad, zeile = sys.argv[1], int(sys.argv[2])
tage = (datetime.date.today() - datetime.timedelta(days=800) - datetime.date(1899, 12, 30)).days
with open(pfad, "r+b") as f:
    f.seek(956 * zeile + 2)
    f.write(struct.pack("<d", float(tage)))
PY
# The same findings on the command line, for comparison with the screenshot.
status=0
printf 'geheim\n' | "$cli" analyze "$datei" -u max >"$artefakte/pruefen.txt" 2>&1 || status=$?
[ "$status" = 3 ] || fehler "analyze endet mit $status statt 3 (Befunde)"
[ "$(grep -c . "$artefakte/pruefen.txt")" = 6 ] || fehler "pruefen: $(cat "$artefakte/pruefen.txt")"

mkdir -p "$XDG_CONFIG_HOME/Tresoria"
printf '[Setup]\nCheck_AutoLogin=1\n' >"$XDG_CONFIG_HOME/Tresoria/Tresoria.ini"

programm_anmelden "$datei"
bericht_abwarten 'zeilen=6' 10 || true
aktivieren "$haupt"

# The menu bar from its first menu: two menus to the left (past "Info") is "sonstiges", whose first
# item is highlighted when it opens from the keyboard; the next one is the report.
xdotool mousemove --window "$haupt" 20 10 click 1
sleep 0.5
xdotool key Left
sleep 0.3
xdotool key Left
sleep 0.3
xdotool key Down
sleep 0.3
import -window root "$artefakte/menue.png"
xdotool key Return
bericht=$(warten_auf_fenster '^Passw.+rter pr.+fen$' 20) || fehler "kein Bericht nach sonstiges > Passwörter prüfen"
sleep 0.5
import -window root "$artefakte/pruefbericht.png"

read -r kx ky < <(awk '$1 == "cmd_Schliessen" { print $2, $3 }' "$arbeit/bericht.knoepfe")
[ -n "${kx:-}" ] || fehler "kein Knopf cmd_Schliessen: $(cat "$arbeit/bericht.knoepfe")"
xdotool mousemove --window "$bericht" "$kx" "$ky" click 1
for _ in $(seq 50); do
    xdotool search --onlyvisible --name '^Passw.+rter pr.+fen$' >/dev/null 2>&1 || break
    sleep 0.1
done
xdotool search --onlyvisible --name '^Passw.+rter pr.+fen$' >/dev/null 2>&1 && fehler "Bericht bleibt nach Schließen offen"
kill -0 "${pids[-1]}" || fehler "das Programm lief nicht weiter"
echo "ok: Bericht geöffnet, aufgenommen ($artefakte/pruefbericht.png) und geschlossen"
