#!/usr/bin/env bash
# Desktop test of the global hotkey and the topmost state under a real X server with a window
# manager, through a small driver program with the hotkey module (hotkeytreiber.cpp): Alt+F1
# brings the driver's window back while another program is in front, also from minimised; a
# second program that asks for Alt+F1 while the first holds it gets identifier 0; after removal
# Alt+F1 reaches the other program instead. The topmost switch sets and clears the window
# manager's "above" state without moving, resizing, hiding or activating the window.
# Usage: hotkey.sh DRIVER ARTIFACT-FOLDER
set -euo pipefail
treiber=$1
artefakte=$2
mkdir -p "$artefakte"
for werkzeug in xprop xmessage xwininfo; do
    command -v "$werkzeug" >/dev/null || { echo "SKIP: $werkzeug fehlt"; exit 77; }
done
source "$(dirname "$0")/desktop.sh" 1024x768

bedingung() { # seconds, command...: waits until the command succeeds
    local s=$1
    shift
    for _ in $(seq $((s * 10))); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}
zeile_da() { grep -qx "$2" "$arbeit/aus_$1"; }
anzahl_fokus() { grep -cx fokus "$arbeit/aus_$1" || true; }
aktiv_ist() { [ "$(xdotool getactivewindow 2>/dev/null || true)" = "$1" ]; }
oben_ist() { xprop -id "$1" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE; }
nicht_oben() { ! oben_ist "$1"; }
geometrie() { xwininfo -id "$1" | grep -E 'Absolute|Width|Height|Map State'; }

# Driver A on descriptor 7, driver B on descriptor 8; each answers into aus_NAME.
starten() { # name, descriptor
    mkfifo "$arbeit/ein_$1"
    "$treiber" "$1" <"$arbeit/ein_$1" >"$arbeit/aus_$1" 2>"$arbeit/fehler_$1" &
    pids+=($!)
    eval "exec $2>\"\$arbeit/ein_$1\""
    bedingung 30 zeile_da "$1" bereit || fehler "Treiber $1 startet nicht: $(cat "$arbeit/fehler_$1")"
}

starten A 7
fenster_a=$(warten_auf_fenster "Hotkey-Treiber A" 20) || fehler "kein Fenster des Treibers A"
echo registrieren >&7
bedingung 10 zeile_da A "id 1" || fehler "Alt+F1 nicht registriert: $(cat "$arbeit/aus_A")"

# A second program asking for the same combination fails cleanly.
starten B 8
fenster_b=$(warten_auf_fenster "Hotkey-Treiber B" 20) || fehler "kein Fenster des Treibers B"
echo registrieren >&8
bedingung 10 zeile_da B "id 0" || fehler "zweiter Griff nicht abgewiesen: $(cat "$arbeit/aus_B")"

# Another program in front; Alt+F1 brings A back.
xmessage -title Anderes -geometry +500+400 "anderes Programm" >/dev/null 2>&1 &
pids+=($!)
fenster_x=$(warten_auf_fenster Anderes 20) || fehler "kein xmessage-Fenster"
aktivieren "$fenster_x"
bedingung 10 aktiv_ist "$fenster_x" || fehler "xmessage nicht aktiv"
xdotool key alt+F1
bedingung 10 aktiv_ist "$fenster_a" || fehler "Alt+F1 holt A nicht nach vorn (aktiv: $(xdotool getactivewindow))"
[ "$(anzahl_fokus A)" = 1 ] || fehler "A meldet $(anzahl_fokus A) Fokusanfragen"
[ "$(anzahl_fokus B)" = 0 ] || fehler "B hat Alt+F1 erhalten"

# Also with NumLock on (a different modifier state of the same key).
aktivieren "$fenster_x"
bedingung 10 aktiv_ist "$fenster_x" || fehler "xmessage nicht aktiv"
xdotool key Num_Lock
xdotool key alt+F1
bedingung 10 aktiv_ist "$fenster_a" || fehler "Alt+F1 mit NumLock holt A nicht nach vorn"
xdotool key Num_Lock

# From minimised.
echo minimieren >&7
bedingung 10 zeile_da A minimiert
bedingung 10 bash -c "xprop -id $fenster_a _NET_WM_STATE | grep -q HIDDEN" || fehler "A nicht minimiert"
aktivieren "$fenster_x"
xdotool key alt+F1
bedingung 10 aktiv_ist "$fenster_a" || fehler "Alt+F1 holt das minimierte A nicht zurück"
bedingung 10 bash -c "! xprop -id $fenster_a _NET_WM_STATE | grep -q HIDDEN" || fehler "A bleibt minimiert"

# The topmost switch: "above" on and off, same place and size, still shown, not activated.
aktivieren "$fenster_x"
bedingung 10 aktiv_ist "$fenster_x" || fehler "xmessage nicht aktiv"
vorher=$(geometrie "$fenster_a")
echo "oben 1" >&7
bedingung 10 oben_ist "$fenster_a" || fehler "kein _NET_WM_STATE_ABOVE: $(xprop -id "$fenster_a" _NET_WM_STATE)"
sleep 0.3
[ "$(geometrie "$fenster_a")" = "$vorher" ] || fehler "Fenster verändert: $vorher / $(geometrie "$fenster_a")"
aktiv_ist "$fenster_x" || fehler "das Umschalten hat A aktiviert"
echo "oben 0" >&7
bedingung 10 nicht_oben "$fenster_a" || fehler "_NET_WM_STATE_ABOVE bleibt"
sleep 0.3
[ "$(geometrie "$fenster_a")" = "$vorher" ] || fehler "Fenster verändert: $vorher / $(geometrie "$fenster_a")"
aktiv_ist "$fenster_x" || fehler "das Umschalten hat A aktiviert"

# Removed, Alt+F1 reaches the other program (B registers it now, with its next identifier).
echo entfernen >&7
bedingung 10 zeile_da A "entfernt 1" || fehler "nicht entfernt"
echo registrieren >&8
bedingung 10 zeile_da B "id 2" || fehler "B bekommt Alt+F1 nicht: $(cat "$arbeit/aus_B")"
aktivieren "$fenster_x"
bedingung 10 aktiv_ist "$fenster_x" || fehler "xmessage nicht aktiv"
xdotool key alt+F1
bedingung 10 aktiv_ist "$fenster_b" || fehler "Alt+F1 holt B nicht nach vorn"
[ "$(anzahl_fokus A)" = 3 ] || fehler "A hat Alt+F1 nach dem Entfernen erhalten ($(anzahl_fokus A))"

# Registered again, A gets a new identifier and the key back.
echo entfernen >&8
bedingung 10 zeile_da B "entfernt 2"
echo registrieren >&7
bedingung 10 zeile_da A "id 2" || fehler "A registriert nicht erneut: $(cat "$arbeit/aus_A")"
aktivieren "$fenster_x"
xdotool key alt+F1
bedingung 10 aktiv_ist "$fenster_a" || fehler "Alt+F1 holt A nach erneuter Registrierung nicht"
echo "OK"
