#!/usr/bin/env bash
# Desktop test of the clipboard's hygiene. In the viewer: the copied password carries the hint
# x-kde-passwordManagerHint=secret and is gone once the (shortened) time has passed; text another
# program copied meanwhile stays; the logout empties it at once. tresoria-cli clip: the same hint,
# emptied after its seconds, and it gives way at once to another program's copy.
# Usage: ablage.sh PROGRAM CLI ARTIFACT-FOLDER
set -euo pipefail
programm=$1
cli=$2
artefakte=$3
mkdir -p "$artefakte"
command -v xclip >/dev/null || { echo "SKIP: xclip fehlt"; exit 77; }
source "$(dirname "$0")/desktop.sh" 1024x768

datei="$arbeit/daten/privat.passwort"
mkdir -p "$arbeit/daten" "$XDG_CONFIG_HOME/Tresoria"
printf 'geheim\n' | "$cli" db-create "$datei" -u Max --label "Privat" 2>/dev/null
printf 'geheim\nKto-Geheim-42\n' | "$cli" add "$datei" -u max --label "Bank" --username max --password 2>/dev/null
printf '[Setup]\nCheck_AutoLogin=1\nZwischenablage_Sekunden=3\n' >"$XDG_CONFIG_HOME/Tresoria/Tresoria.ini"

ablage() { xclip -o -selection clipboard "$@" 2>/dev/null || true; }
fremd_kopieren() { printf '%s' "$1" | xclip -selection clipboard -i; }
hinweis_pruefen() { # what
    ablage -t TARGETS | grep -qx 'x-kde-passwordManagerHint' ||
        fehler "$1: kein Hinweis für Verläufe unter $(ablage -t TARGETS | tr '\n' ' ')"
    [ "$(ablage -t x-kde-passwordManagerHint)" = secret ] || fehler "$1: Hinweis ist nicht „secret“"
}

programm_anmelden "$datei"
aktivieren "$haupt"
xdotool mousemove --window "$haupt" 130 33 click 1 # the tab "Übersicht"
sleep 0.3
# The search marks the entry; the viewer shows it.
xdotool key alt+s
suche=$(warten_auf_fenster '^Eintrag suchen$' 20) || fehler "kein Suchdialog nach Alt+S"
aktivieren "$suche"
xdotool type --delay 40 'Bank'
xdotool key Return
sleep 0.5
aktivieren "$haupt"
xdotool key alt+b
betrachter=$(warten_auf_fenster '^letzte .+nderung am ' 20) || fehler "kein Betrachter nach Alt+B"
aktivieren "$betrachter"
sleep 0.3
read -r kx ky < <(awk '$1 == "roCommand_3" { print $2, $3 }' "$arbeit/bericht.knoepfe")
[ -n "${kx:-}" ] || fehler "kein Knopf roCommand_3: $(cat "$arbeit/bericht.knoepfe")"
kopieren() { xdotool mousemove --window "$betrachter" "$kx" "$ky" click 1; sleep 0.3; }

# Copied with the hint, gone after three seconds.
kopieren
[ "$(ablage)" = 'Kto-Geheim-42' ] || fehler "Zwischenablage nach dem Kopieren: „$(ablage)“"
hinweis_pruefen Betrachter
sleep 4
[ -z "$(ablage)" ] || fehler "nach 3 Sekunden noch in der Zwischenablage: „$(ablage)“"

# Another program's copy in the meantime stays.
kopieren
fremd_kopieren 'etwas anderes'
sleep 4
[ "$(ablage)" = 'etwas anderes' ] || fehler "fremder Text wurde ersetzt: „$(ablage)“"

# The logout empties it at once.
kopieren
[ "$(ablage)" = 'Kto-Geheim-42' ] || fehler "Zwischenablage nach dem Kopieren: „$(ablage)“"
xdotool key Escape
sleep 0.3
aktivieren "$haupt"
xdotool key F4
sleep 0.5
[ -z "$(ablage)" ] || fehler "nach der Abmeldung noch in der Zwischenablage: „$(ablage)“"
# Without a session bus the screen lock's listener stays silent.
grep -qi 'dbus\|d-bus' "$arbeit/programm.log" && fehler "Ausgabe zum Bus: $(cat "$arbeit/programm.log")"
kill "${pids[-1]}"
wait "${pids[-1]}" 2>/dev/null || true
unset 'pids[-1]'

# tresoria-cli clip: the user name of the entry with the hint, emptied after two seconds. The login
# of a sanitizer build on a busy machine may take longer than five seconds: up to 30 are waited for.
printf 'geheim\n' | "$cli" clip "$datei" Bank -u max --field username --sekunden 2 2>"$arbeit/clip.log" &
clip=$!
for _ in $(seq 300); do [ -n "$(ablage)" ] && break; sleep 0.1; done
[ "$(ablage)" = 'max' ] || fehler "clip --field username: „$(ablage)“ $(cat "$arbeit/clip.log")"
hinweis_pruefen clip
wait "$clip" || fehler "clip endete mit Fehler: $(cat "$arbeit/clip.log")"
[ -z "$(ablage)" ] || fehler "clip hat nicht geleert: „$(ablage)“"

# clip gives way to another program's copy and ends at once.
printf 'geheim\n' | "$cli" clip "$datei" Bank -u max --sekunden 60 2>"$arbeit/clip.log" &
clip=$!
for _ in $(seq 300); do [ -n "$(ablage)" ] && break; sleep 0.1; done
[ "$(ablage)" = 'Kto-Geheim-42' ] || fehler "clip: „$(ablage)“ $(cat "$arbeit/clip.log")"
fremd_kopieren 'noch etwas'
for _ in $(seq 50); do kill -0 "$clip" 2>/dev/null || break; sleep 0.1; done
kill -0 "$clip" 2>/dev/null && fehler "clip läuft weiter, obwohl ein anderes Programm kopiert hat"
wait "$clip" || true
[ "$(ablage)" = 'noch etwas' ] || fehler "fremder Text nach clip: „$(ablage)“"
echo "1 passed, 0 failed"
