#!/usr/bin/env bash
# Desktop test by keyboard alone (xdotool key presses, no mouse): log in, switch to the list with
# Ctrl+Tab, find an entry with the search dialog, open the viewer and copy the password with the
# copy button reached by Tab, add an entry through the editor, delete it with the Delete key and
# its question, walk every item of every menu from F10 with the arrow keys, and log out through the
# menu "Datei". The results are checked on disk (tresoria-cli) and on the clipboard; the program's
# focus report ("fokus NAME", "aktion NAME") says where the keyboard is.
# Usage: tastatur.sh PROGRAM CLI ARTIFACT-FOLDER
set -euo pipefail
programm=$1
cli=$2
artefakte=$3
mkdir -p "$artefakte"
command -v xclip >/dev/null || { echo "SKIP: xclip fehlt"; exit 77; }
source "$(dirname "$0")/desktop.sh" 1280x900

datei="$arbeit/daten/privat.passwort"
mkdir -p "$arbeit/daten"
printf 'geheim\n' | "$cli" db-create "$datei" -u Max --label "Private Zugänge" 2>/dev/null
printf 'geheim\nBank-Pw-1\n' | "$cli" add "$datei" -u max --label "Bank" --username kunde -p 2>/dev/null
printf 'geheim\nPost-Pw-2\n' | "$cli" add "$datei" -u max --label "Post" --username briefe -p 2>/dev/null
mkdir -p "$XDG_CONFIG_HOME/Tresoria"
printf '[Setup]\nCheck_AutoLogin=1\n' >"$XDG_CONFIG_HOME/Tresoria/Tresoria.ini"
fokus="$arbeit/bericht.fokus"

fokus_abwarten() { # exact line of the focus report as its last line, seconds
    for _ in $(seq $(( $2 * 10 ))); do [ "$(tail -n1 "$fokus" 2>/dev/null)" = "$1" ] && return 0; sleep 0.1; done
    return 1
}
# Presses Tab until the focus report names the control, at most 30 times.
tab_bis() { # objectName
    for _ in $(seq 30); do
        [ "$(tail -n1 "$fokus" 2>/dev/null)" = "fokus $1" ] && return 0
        xdotool key Tab
        sleep 0.15
    done
    fehler "Tab erreicht $1 nicht: $(tail -n5 "$fokus" 2>/dev/null | tr '\n' ' ')"
}
tippen() { xdotool type --delay 40 "$1"; }

programm_anmelden "$datei"
zeilen_abwarten 2
aktivieren "$haupt"

# The list's page with Ctrl+Tab; Tab leaves the list again.
xdotool key ctrl+Tab
fokus_abwarten "fokus QTableView" 10 || tab_bis QTableView
xdotool key Tab
sleep 0.2
[ "$(tail -n1 "$fokus")" != "fokus QTableView" ] || fehler "Tab verlässt die Liste nicht"

# Find "Post", view it, copy its password with the button reached by Tab.
xdotool key alt+s
suche=$(warten_auf_fenster '^Eintrag suchen$' 20) || fehler "kein Suchdialog nach Alt+S"
tippen 'Post'
xdotool key Return
sleep 0.5
xdotool key alt+b
betrachter=$(warten_auf_fenster '^letzte .+nderung am ' 20) || fehler "kein Betrachter nach Alt+B"
sleep 0.3
tab_bis roCommand_3
xdotool key space
sleep 0.5
ablage=$(xclip -o -selection clipboard 2>/dev/null || true)
[ "$ablage" = 'Post-Pw-2' ] || fehler "Zwischenablage: „$ablage“"
import -window root "$artefakte/betrachter.png"
xdotool key Escape
sleep 0.3

# A new entry, from field to field with Enter; Enter in the notes saves.
xdotool key alt+n
warten_auf_fenster '^Eintrag hinzuf.+gen$' 20 >/dev/null || fehler "kein Editor nach Alt+N"
for feld in 'Tastatur' 'Tests' 'ohne-maus' 'Kb-Pw-3' '' '' ''; do
    [ -n "$feld" ] && tippen "$feld"
    xdotool key Return
done
xdotool key Return
zeilen_abwarten 3
zeigen=$(printf 'geheim\n' | "$cli" show "$datei" Tastatur -u max -a password 2>&1) ||
    fehler "tresoria-cli findet den neuen Eintrag nicht: $zeigen"
[ "$zeigen" = 'Kb-Pw-3' ] || fehler "gespeichertes Passwort: $zeigen"

# The new entry is marked: Delete asks, "j" answers "Ja".
aktivieren "$haupt"
fokus_abwarten "fokus QTableView" 10 || tab_bis QTableView
xdotool key Delete
frage=$(warten_auf_fenster '^L.+schen$' 20) || fehler "keine Frage nach Entf"
import -window root "$artefakte/loeschen.png"
xdotool key j
zeilen_abwarten 2
liste=$(printf 'geheim\n' | "$cli" ls "$datei" -u max 2>&1)
grep -q Tastatur <<<"$liste" && fehler "Eintrag nicht gelöscht: $liste"
grep -q Post <<<"$liste" || fehler "falscher Eintrag gelöscht: $liste"

# Every menu item by the arrow keys: F10 opens "Datei"; Down walks a menu (it wraps), Right opens
# the submenu "doppelter Mausklick" and, on an ordinary item, the next menu.
aktivieren "$haupt"
xdotool key F10
sleep 0.3
laufen() { for _ in $(seq "$1"); do xdotool key "$2"; sleep 0.08; done; }
laufen 11 Down        # Datei: eleven items
xdotool key Right     # Übersicht, on "doppelter Mausklick"
sleep 0.2
laufen 1 Right        # into the submenu
laufen 4 Down
xdotool key Left
laufen 6 Down         # the six items below the submenu
xdotool key Right     # Programm
laufen 4 Down
xdotool key Right     # sonstiges
laufen 3 Down
xdotool key Right     # Info
laufen 3 Down
import -window root "$artefakte/menue.png"
xdotool key Escape Escape Escape
sleep 0.3
erwartet=(Menue_LastOpen Menue_Login Menue_Trennen Menue_Importieren Menue_Exportieren Menue_Zusammenfuehren
    Menue_Schutz Vordergrund
    Form_Focus Menue_EintippHotkey Menue_End RoList_Doppelklick_0 RoList_Doppelklick_1 RoList_Doppelklick_2 RoList_Doppelklick_3
    Autosize Menue_Hover Menue_Liste_0 Menue_Liste_1 Menue_Liste_2 Menue_Liste_3 Menue_Minimize Menue_Animation
    Menue_Ablage Menue_Sperre Menue_PasswortGenerator Menue_Pruefen Menue_Schrift Menue_Update Menue_WWW
    Menue_Copyright)
for a in "${erwartet[@]}"; do
    grep -qx "aktion $a" "$fokus" || fehler "Menüpunkt $a nicht erreicht: $(grep aktion "$fokus" | tr '\n' ' ')"
done

# Log out through "Datei" → "Verbindung Trennen" (the third item).
aktivieren "$haupt"
xdotool key alt+t
sleep 0.3
laufen 2 Down
fokus_abwarten "aktion Menue_Trennen" 5 || fehler "„Verbindung Trennen“ nicht erreicht: $(tail -n3 "$fokus")"
xdotool key Return
bericht_abwarten "angemeldet=0" 10 || fehler "nicht abgemeldet: $(cat "$arbeit/bericht")"
import -window root "$artefakte/abgemeldet.png"
echo "OK"
