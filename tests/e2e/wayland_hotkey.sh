#!/usr/bin/env bash
# Alt+F1 on Wayland through the desktop portal's global shortcuts, with a stand-in portal on a
# private session bus (ersatzportal.py): the program binds one shortcut, Alt+F1 preferred, with a
# German description, and keeps the menu item ticked; when the portal reports the shortcut pressed
# while another program has the focus, the program's window comes to the front. A portal that refuses: the menu item loses
# its mark, the status bar says so, and the stored setting keeps the wish.
# Usage: wayland_hotkey.sh PROGRAM CLI OTHER-PROGRAM TOKEN-PROGRAM ARTIFACT-FOLDER
set -euo pipefail
programm=$1
cli=$2
fremd=$3
marke=$4
artefakte=$5
mkdir -p "$artefakte"
source "$(dirname "$0")/wayland.sh"
for werkzeug in dbus-daemon dbus-send; do
    command -v "$werkzeug" >/dev/null || { echo "SKIP: $werkzeug fehlt"; exit 77; }
done
/usr/bin/python3 -c 'import dbus, gi' 2>/dev/null || { echo "SKIP: python3-dbus fehlt"; exit 77; }

datei="$arbeit/daten/privat.passwort"
mkdir -p "$arbeit/daten" "$XDG_CONFIG_HOME/Tresoria"
printf 'geheim\n' | "$cli" db-create "$datei" -u Max --label "Privat" 2>/dev/null
ini="$XDG_CONFIG_HOME/Tresoria/Tresoria.ini"
printf '[Setup]\nCheck_AutoLogin=1\nForm_Focus=True\n' >"$ini"
chown -R "$nutzer:$gruppe" "$arbeit/daten" "$XDG_CONFIG_HOME"

# The session bus, as the user.
"${als[@]}" dbus-daemon --session --nofork --address="unix:path=$XDG_RUNTIME_DIR/bus" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 50); do [ -S "$XDG_RUNTIME_DIR/bus" ] && break; sleep 0.1; done
export DBUS_SESSION_BUS_ADDRESS="unix:path=$XDG_RUNTIME_DIR/bus"

portal_starten() { # mode
    : >"$arbeit/portal.log"
    chown "$nutzer" "$arbeit/portal.log"
    "${als[@]}" /usr/bin/python3 "$(dirname "$0")/ersatzportal.py" "$1" "$arbeit/portal.log" "$marke" \
        2>>"$arbeit/portal.err" &
    pids+=($!)
    portal_pid=$!
    for _ in $(seq 100); do grep -qx bereit "$arbeit/portal.log" && return 0; sleep 0.1; done
    fehler "das Ersatzportal startet nicht: $(cat "$arbeit/portal.err")"
}
beenden() { # the last started process
    kill "${pids[-1]}" 2>/dev/null || true
    wait "${pids[-1]}" 2>/dev/null || true
    unset 'pids[-1]'
}

# The portal binds: the program's one shortcut with its description and Alt+F1.
portal_starten binden
programm_anmelden "$datei"
for _ in $(seq 100); do grep -q '^kuerzel ' "$arbeit/portal.log" && break; sleep 0.1; done
grep -qx 'kuerzel vordergrund|Tresoria-Fenster in den Vordergrund holen|ALT+F1' "$arbeit/portal.log" ||
    fehler "gebunden wurde: $(cat "$arbeit/portal.log")"
sleep 1 # the portal's answer
bericht_abwarten 'alt_f1=1' 10 || fehler "Menüpunkt nicht angehakt: $(cat "$TRESORIA_TESTBERICHT")"
bericht_abwarten 'statusmeldung=' 1 || fehler "Statuszeile: $(cat "$TRESORIA_TESTBERICHT")"
# Pressed while another program's window has the focus: ours comes to the front.
fokussiert() { # window id
    swaymsg -t get_tree | jq -e --argjson id "$1" 'first(.. | objects | select(.id? == $id)) | .focused' >/dev/null
}
mkfifo "$arbeit/fremd.ein" # its input held open: at the end of its input it ends
exec 6<>"$arbeit/fremd.ein"
"${als[@]}" "$fremd" Fremd <"$arbeit/fremd.ein" >/dev/null 2>&1 &
pids+=($!)
anderes=$(warten_auf_fenster 'Hotkey-Treiber' 30) || fehler "kein fremdes Fenster"
fokussieren "${anderes%% *}"
fokussiert "${anderes%% *}" || fehler "das fremde Fenster hat den Fokus nicht"
kill -USR1 "$portal_pid"
for _ in $(seq 50); do fokussiert "${haupt%% *}" && break; sleep 0.1; done
fokussiert "${haupt%% *}" || fehler "Activated holt das Hauptfenster nicht nach vorn: $(cat "$arbeit/portal.log")"
grep -qx 'aktiviert vordergrund mit Marke' "$arbeit/portal.log" || fehler "ohne Aktivierungsmarke: $(cat "$arbeit/portal.log")"
beenden # the other program
beenden # the program
beenden # the portal

# A portal that refuses the shortcut: unticked, one line in the status bar, the wish kept.
portal_starten verweigern
rm -f "$TRESORIA_TESTBERICHT"
programm_anmelden "$datei"
bericht_abwarten 'alt_f1=0' 20 || fehler "Menüpunkt bleibt angehakt: $(cat "$TRESORIA_TESTBERICHT")"
grep -q '^statusmeldung=Alt+F1 bringt das Fenster nicht nach vorn' "$TRESORIA_TESTBERICHT" ||
    fehler "keine Zeile in der Statusleiste: $(cat "$TRESORIA_TESTBERICHT")"
grep -qx 'Form_Focus=True' "$ini" || fehler "der Wunsch ging verloren: $(cat "$ini")"
echo "1 passed, 0 failed"
