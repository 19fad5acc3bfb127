# Sourced by the desktop tests: checks the X tools (exit 77 = skipped), starts an X server of the
# given size with a window manager on a free display, and gives the test a temporary home with
# German settings. Sets arbeit (the temporary folder, removed at exit) and pids (killed at exit);
# defines fehler (report, screenshot into $artefakte, fail), warten_auf_fenster, aktivieren,
# bericht_abwarten and zeilen_abwarten (the program's control report), and programm_anmelden.
# Usage: source desktop.sh WIDTHxHEIGHT
for werkzeug in Xvfb openbox xdotool import; do
    command -v "$werkzeug" >/dev/null || { echo "SKIP: $werkzeug fehlt"; exit 77; }
done

arbeit=$(mktemp -d)
pids=()
aufraeumen() {
    # The program saves its settings when it is terminated: wait for it before removing them.
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    for p in "${pids[@]}"; do
        for _ in $(seq 50); do kill -0 "$p" 2>/dev/null || break; sleep 0.1; done
        kill -9 "$p" 2>/dev/null || true
        wait "$p" 2>/dev/null || true
    done
    rm -rf "$arbeit"
}
trap aufraeumen EXIT
export ASAN_OPTIONS=detect_leaks=0

# An X server on a free display, with a window manager.
exec 5> "$arbeit/display"
Xvfb -displayfd 5 -screen 0 "${1:-1280x1024}x24" -nolisten tcp >"$arbeit/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 50); do [ -s "$arbeit/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$arbeit/display")"
openbox >/dev/null 2>&1 &
pids+=($!)
sleep 0.5

export HOME="$arbeit/home" XDG_CONFIG_HOME="$arbeit/home/.config" XDG_RUNTIME_DIR="$arbeit/laufzeit"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
export LANG=de_DE.UTF-8 QT_QPA_PLATFORM=xcb TRESORIA_TESTBERICHT="$arbeit/bericht"

fehler() { echo "FEHLER: $*"; import -window root "$artefakte/fehler.png" 2>/dev/null || true; exit 1; }
warten_auf_fenster() { # title, seconds
    for _ in $(seq $(( $2 * 10 ))); do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1 || true)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}
aktivieren() { xdotool windowactivate --sync "$1" >/dev/null 2>&1 || true; } # window id
bericht_abwarten() { # exact line of the control report, seconds
    for _ in $(seq $(( $2 * 10 ))); do grep -qx "$1" "$arbeit/bericht" 2>/dev/null && return 0; sleep 0.1; done
    return 1
}
zeilen_abwarten() { # count: the list shows that many rows within 10 s
    bericht_abwarten "zeilen=$1" 10 || fehler "Liste hat nicht $1 Zeilen: $(cat "$arbeit/bericht" 2>/dev/null)"
}
# Starts $programm with the file, logs in as max with the password geheim and waits for the main
# window, whose id it leaves in haupt.
programm_anmelden() { # file
    "$programm" "$1" >>"$arbeit/programm.log" 2>&1 &
    pids+=($!)
    local dialog
    dialog=$(warten_auf_fenster '^Anmeldung$' 60) || fehler "kein Anmeldedialog"
    aktivieren "$dialog"
    xdotool type --delay 20 'max'
    xdotool key Return
    xdotool type --delay 20 'geheim'
    xdotool key Return
    haupt=$(warten_auf_fenster '^Derevar Passw.+rter$' 30) || fehler "kein Hauptfenster"
}
