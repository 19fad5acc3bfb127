#!/usr/bin/env bash
# Desktop test of the daily work with entries under a real X server: add an entry by typing into
# the real editor (Alt+N, Enter from field to field, Enter in the notes saves) and read it back
# with tresoria-cli; view it and copy its password, read the clipboard while the program runs;
# open its web address through a stand-in opener first in PATH that records what it was given;
# a file: address is refused with a message; the generator of the menu keeps the keyboard after its
# warning; the main window hidden while the editor is open comes back at its place; an e-mail
# address longer than its cell is refused in the editor and nothing is lost. Screenshots of the
# editor, the viewer, the search dialog, the generator and the refusal go to the artifact folder.
# Usage: eintraege.sh PROGRAM CLI ARTIFACT-FOLDER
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
printf 'geheim\n' | "$cli" add "$datei" -u max --label "Lokal" --url "file:///etc/passwd" 2>/dev/null
mkdir -p "$XDG_CONFIG_HOME/Tresoria"
printf '[Setup]\nCheck_AutoLogin=1\n' >"$XDG_CONFIG_HOME/Tresoria/Tresoria.ini"

# The desktop's opener, replaced by one that writes down its arguments.
mkdir -p "$arbeit/bin"
printf '#!/bin/sh\nprintf "%%s\\n" "$@" >>"%s"\n' "$arbeit/geoeffnet" >"$arbeit/bin/xdg-open"
chmod +x "$arbeit/bin/xdg-open"
export PATH="$arbeit/bin:$PATH"

# Plain ASCII only: xdotool types other characters through a key code it remaps on the fly, which
# a busy program may read before the new mapping (umlauts are covered by the engine's tests).
tippen() { xdotool type --delay 40 "$1"; }

programm_anmelden "$datei"
zeilen_abwarten 1
aktivieren "$haupt"
xdotool mousemove --window "$haupt" 130 33 click 1 # the tab "Übersicht"
sleep 0.3

# Add an entry through the editor, from field to field with Enter.
xdotool key alt+n
editor=$(warten_auf_fenster '^Eintrag hinzuf.+gen$' 20) || fehler "kein Editor nach Alt+N"
aktivieren "$editor"
for feld in 'Stadtwerke Nord' 'Haus & Garten' 'erika' 'Pa55-wort!' '4711' 'erika@example.de' 'www.example.de'; do
    tippen "$feld"
    xdotool key Return
done
tippen 'Zaehlerstand monatlich'
sleep 0.3
import -window root "$artefakte/editor.png"
xdotool key Return # Enter in the notes saves
zeilen_abwarten 2
sleep 0.3
zeigen=$(printf 'geheim\n' | "$cli" show "$datei" 'Stadtwerke Nord' -u max --show-protected --json 2>&1) ||
    fehler "tresoria-cli findet den Eintrag nicht: $zeigen"
for erwartet in '"Haus & Garten"' '"erika"' '"Pa55-wort!"' '"4711"' '"erika@example.de"' '"www.example.de"' \
    '"Zaehlerstand monatlich"'; do
    grep -qF "$erwartet" <<<"$zeigen" || fehler "im gespeicherten Eintrag fehlt $erwartet: $zeigen"
done

# The new row is marked: view it and copy its password with the button beside the password.
aktivieren "$haupt"
xdotool key alt+b
betrachter=$(warten_auf_fenster '^letzte .+nderung am ' 20) || fehler "kein Betrachter nach Alt+B"
aktivieren "$betrachter"
sleep 0.3
import -window root "$artefakte/betrachter.png"
# The copy button of the password, found by the dialog's report of its buttons.
[ -s "$arbeit/bericht.knoepfe" ] || fehler "der Betrachter meldet seine Knöpfe nicht"
read -r kx ky < <(awk '$1 == "roCommand_3" { print $2, $3 }' "$arbeit/bericht.knoepfe")
[ -n "${kx:-}" ] || fehler "kein Knopf roCommand_3: $(cat "$arbeit/bericht.knoepfe")"
xdotool mousemove --window "$betrachter" "$kx" "$ky" click 1
sleep 0.5
ablage=$(xclip -o -selection clipboard 2>/dev/null || true)
[ "$ablage" = 'Pa55-wort!' ] || fehler "Zwischenablage: „$ablage“"
xdotool key Escape
sleep 0.3

# Its web address goes to the opener with the scheme a browser needs.
aktivieren "$haupt"
xdotool key alt+w
for _ in $(seq 50); do [ -s "$arbeit/geoeffnet" ] && break; sleep 0.1; done
grep -qx 'http://www.example.de' "$arbeit/geoeffnet" || fehler "Opener erhielt: $(cat "$arbeit/geoeffnet" 2>/dev/null)"

# Search for the entry with the file: address, then try to open it: refused with a message.
aktivieren "$haupt"
xdotool key alt+s
suche=$(warten_auf_fenster '^Eintrag suchen$' 20) || fehler "kein Suchdialog nach Alt+S"
aktivieren "$suche"
tippen 'Lokal'
sleep 0.2
import -window root "$artefakte/suchen.png"
xdotool key Return
sleep 0.5
aktivieren "$haupt"
xdotool key alt+w
box=$(warten_auf_fenster '^Passw.+rter$' 20) || fehler "keine Meldung zur file:-Adresse"
sleep 0.2
import -window root "$artefakte/adresse-abgelehnt.png"
aktivieren "$box"
xdotool key Return
sleep 0.3
grep -q 'file:' "$arbeit/geoeffnet" && fehler "file:-Adresse wurde geöffnet"

# The generator of the menu stays beside the main window, without "Übernehmen".
aktivieren "$haupt"
xdotool key ctrl+p
generator=$(warten_auf_fenster '^Passwort Generator$' 20) || fehler "kein Generator nach Strg+P"
aktivieren "$generator"
sleep 0.3
read -r kx ky < <(awk '$1 == "cmd_Erzeugen" { print $2, $3 }' "$arbeit/bericht.knoepfe")
[ -n "${kx:-}" ] || fehler "kein Knopf cmd_Erzeugen: $(cat "$arbeit/bericht.knoepfe")"
awk '$1 == "cmd_Okay"' "$arbeit/bericht.knoepfe" | grep -q . && fehler "Generator aus dem Menü zeigt „Übernehmen“"
xdotool mousemove --window "$generator" "$kx" "$ky" click 1
sleep 0.3
import -window root "$artefakte/generator.png"
# Without any character class it warns; after the warning it has the keyboard again, so Escape
# closes it.
for kasten in Check_0 Check_3; do
    read -r bx by < <(awk -v n="$kasten" '$1 == n { print $2, $3 }' "$arbeit/bericht.knoepfe")
    [ -n "${bx:-}" ] || fehler "kein Kästchen $kasten: $(cat "$arbeit/bericht.knoepfe")"
    # Left of the middle: a check box takes clicks on its mark and caption only, and it is
    # wider than those in its column.
    xdotool mousemove --window "$generator" $((bx - 60)) "$by" click 1
    sleep 0.3
done
import -window root "$artefakte/generator-ohne-zeichen.png"
xdotool mousemove --window "$generator" "$kx" "$ky" click 1
box=$(warten_auf_fenster '^Passw.+rter$' 20) || fehler "keine Warnung ohne Zeichenklasse"
aktivieren "$box"
xdotool key Return
sleep 0.5
[ "$(xdotool getactivewindow 2>/dev/null)" = "$generator" ] ||
    fehler "nach der Warnung ist nicht der Generator aktiv: $(xdotool getactivewindow getwindowname 2>&1)"
xdotool key Escape
for _ in $(seq 30); do xdotool search --onlyvisible --name '^Passwort Generator$' >/dev/null 2>&1 || break; sleep 0.1; done
xdotool search --onlyvisible --name '^Passwort Generator$' >/dev/null 2>&1 &&
    fehler "Escape schließt den Generator nach der Warnung nicht"

# With "Unsichtbar bei Bearbeitung oder Ansicht" (Ctrl+U) the main window leaves while the
# editor is open and comes back at the place it had.
aktivieren "$haupt"
xdotool windowmove "$haupt" 230 170
sleep 0.5
vorher=$(xdotool getwindowgeometry "$haupt" | grep Position)
xdotool key ctrl+u
sleep 0.3
xdotool key alt+n
editor=$(warten_auf_fenster '^Eintrag hinzuf.+gen$' 20) || fehler "kein Editor nach Alt+N"
sleep 0.3
xdotool search --onlyvisible --name '^Derevar Passw.+rter$' >/dev/null 2>&1 &&
    fehler "Hauptfenster bleibt bei offenem Editor sichtbar"
aktivieren "$editor"
xdotool key Escape
haupt=$(warten_auf_fenster '^Derevar Passw.+rter$' 20) || fehler "Hauptfenster kommt nach dem Editor nicht wieder"
sleep 0.5
nachher=$(xdotool getwindowgeometry "$haupt" | grep Position)
[ "$vorher" = "$nachher" ] || fehler "Hauptfenster an anderer Stelle: vorher $vorher, nachher $nachher"
aktivieren "$haupt"
xdotool key ctrl+u
sleep 0.3

# An e-mail address longer than its cell (50 characters) is refused in the editor, with the focus
# back in its field; mended there, the entry is saved, and after "Verbindung Trennen" (F4) the
# file holds every entry the program showed as saved.
aktivieren "$haupt"
xdotool key alt+n
editor=$(warten_auf_fenster '^Eintrag hinzuf.+gen$' 20) || fehler "kein Editor nach Alt+N"
aktivieren "$editor"
tippen 'Umbruch'
for _ in 1 2 3 4 5; do xdotool key Return; done # category, user name, password, customer number, e-mail
tippen "$(printf 'm%.0s' $(seq 51))@beisp.de"
xdotool key Return Return Return # web address, notes, save
box=$(warten_auf_fenster '^Passw.+rter$' 20) || fehler "keine Meldung zur langen Emailadresse"
sleep 0.2
import -window root "$artefakte/email-zu-lang.png"
aktivieren "$box"
xdotool key Return
sleep 0.3
aktivieren "$editor"
xdotool key ctrl+a
tippen 'u@beisp.de'
xdotool key Return Return Return
zeilen_abwarten 3
aktivieren "$haupt"
xdotool key F4
bericht_abwarten "angemeldet=0" 10 || fehler "nach F4 nicht abgemeldet: $(cat "$arbeit/bericht")"
liste=$(printf 'geheim\n' | "$cli" ls "$datei" -u max 2>&1) || fehler "tresoria-cli ls: $liste"
for erwartet in 'Stadtwerke Nord' 'Lokal' 'Umbruch'; do
    grep -qF "$erwartet" <<<"$liste" || fehler "$erwartet fehlt in der Datei: $liste"
done
zeigen=$(printf 'geheim\n' | "$cli" show "$datei" 'Umbruch' -u max --json 2>&1) || fehler "Umbruch: $zeigen"
grep -qF '"u@beisp.de"' <<<"$zeigen" || fehler "Umbruch ohne die berichtigte Adresse: $zeigen"
echo "1 passed, 0 failed"
