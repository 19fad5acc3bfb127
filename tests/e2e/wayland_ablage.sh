#!/usr/bin/env bash
# Desktop test of the clipboard on Wayland (sway, headless): a password copied in the viewer carries
# the hint x-kde-passwordManagerHint and is no longer handed out once the (shortened) time has
# passed, also when another program has the keyboard focus by then (a compositor ignores the
# emptying from a window without focus; the program then stops answering for it); text another
# program copied meanwhile stays.
# Usage: wayland_ablage.sh PROGRAM CLI FOREIGN-WINDOW-PROGRAM ARTIFACT-FOLDER
set -euo pipefail
programm=$1
cli=$2
fremd=$3
artefakte=$4
mkdir -p "$artefakte"
source "$(dirname "$0")/wayland.sh"

datei="$arbeit/daten/privat.passwort"
mkdir -p "$arbeit/daten" "$XDG_CONFIG_HOME/Tresoria"
printf 'geheim\n' | "$cli" db-create "$datei" -u Max --label "Privat" 2>/dev/null
printf 'geheim\nKto-Geheim-42\n' | "$cli" add "$datei" -u max --label "Bank" --username max --password 2>/dev/null
printf '[Setup]\nCheck_AutoLogin=1\nZwischenablage_Sekunden=3\n' >"$XDG_CONFIG_HOME/Tresoria/Tresoria.ini"
chown -R "$nutzer:$gruppe" "$arbeit/daten" "$XDG_CONFIG_HOME"

ablage() { wl-paste -n 2>/dev/null || true; }

programm_anmelden "$datei"
hid=${haupt%% *}
fokussieren "$hid"
tasten -M ctrl -k Tab -m ctrl # the tab "Übersicht"
sleep 0.3
tasten -M alt s -m alt
suche=$(warten_auf_fenster '^Eintrag suchen$' 20) || fehler "kein Suchdialog nach Alt+S"
fokussieren "${suche%% *}"
tasten Bank -k Return
sleep 0.5
fokussieren "$hid"
tasten -M alt b -m alt
betrachter=$(warten_auf_fenster '^letzte .+nderung am ' 20) || fehler "kein Betrachter nach Alt+B"
bid=${betrachter%% *}
# Without a pointer on the headless output the copy button is reached by keyboard: Tab onwards
# from "zurück" and Space, until the password is on the clipboard; the focus then stays there.
fokussieren "$bid"
for _ in $(seq 30); do
    tasten -k Tab -k space
    [ "$(wl-paste -n 2>/dev/null)" = 'Kto-Geheim-42' ] && break
done
kopieren() { fokussieren "$bid"; tasten -k space; sleep 0.3; }

# Copied with the hint.
[ "$(ablage)" = 'Kto-Geheim-42' ] || fehler "Zwischenablage nach dem Kopieren: „$(ablage)“"
wl-paste --list-types | grep -qx 'x-kde-passwordManagerHint' ||
    fehler "kein Hinweis für Verläufe unter $(wl-paste --list-types | tr '\n' ' ')"
[ "$(wl-paste -n -t x-kde-passwordManagerHint)" = secret ] || fehler "Hinweis ist nicht „secret“"

# Another program gets the keyboard focus; after three seconds nobody gets the password.
mkfifo "$arbeit/fremd.ein"
exec 6<>"$arbeit/fremd.ein"
"${als[@]}" "$fremd" Fremd <"$arbeit/fremd.ein" >/dev/null 2>&1 &
pids+=($!)
anderes=$(warten_auf_fenster 'Hotkey-Treiber' 30) || fehler "kein fremdes Fenster"
fokussieren "${anderes%% *}"
sleep 4
[ "$(ablage)" != 'Kto-Geheim-42' ] || fehler "nach 3 Sekunden ohne Fokus noch zu holen: „$(ablage)“"

# Another program's copy in the meantime stays.
kopieren
[ "$(ablage)" = 'Kto-Geheim-42' ] || fehler "Zwischenablage nach dem zweiten Kopieren: „$(ablage)“"
fokussieren "${anderes%% *}"
wl-copy --foreground 'etwas anderes' 2>/dev/null &
pids+=($!)
sleep 4
[ "$(ablage)" = 'etwas anderes' ] || fehler "fremder Text wurde ersetzt: „$(ablage)“"
echo "1 passed, 0 failed"
