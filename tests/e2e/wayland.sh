# Sourced by the Wayland desktop tests: starts sway on its headless backend (a real wlroots
# compositor with data-control, no screen needed) and gives the test a temporary home with German
# settings. sway refuses to run as root: compositor and program run as the unprivileged user
# nobody (als, als_nutzer), in a work folder of their own with a private 0700 XDG_RUNTIME_DIR; the test's
# tools (swaymsg, wtype, wl-paste, wl-copy) connect as root. Checks the tools (exit 77 = skipped).
# Sets arbeit (removed at exit) and pids (killed at exit); defines fehler (report, screenshot into
# $artefakte, fail), als and als_nutzer, fenster_suchen, warten_auf_fenster, fokussieren, tasten,
# bericht_abwarten and programm_anmelden.
for werkzeug in sway swaymsg wtype wl-paste wl-copy jq setpriv; do
    command -v "$werkzeug" >/dev/null || { echo "SKIP: $werkzeug fehlt"; exit 77; }
done
[ -e /usr/lib/x86_64-linux-gnu/qt6/plugins/platforms/libqwayland-generic.so ] ||
    compgen -G '/usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so' >/dev/null ||
    { echo "SKIP: qt6-wayland fehlt"; exit 77; }

nutzer=nobody
gruppe=$(id -gn "$nutzer")
arbeit=$(mktemp -d)
chmod 755 "$arbeit"
pids=()
aufraeumen() {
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

export HOME="$arbeit/home" XDG_CONFIG_HOME="$arbeit/home/.config" XDG_RUNTIME_DIR="$arbeit/laufzeit"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
chown -R "$nutzer:$gruppe" "$HOME" "$XDG_RUNTIME_DIR"
unset DISPLAY DBUS_SESSION_BUS_ADDRESS
export LANG=de_DE.UTF-8 QT_QPA_PLATFORM=wayland TRESORIA_TESTBERICHT="$arbeit/home/bericht"
als=(setpriv --reuid="$nutzer" --regid="$gruppe" --clear-groups --) # "${als[@]}" program …: its pid is $!
als_nutzer() { "${als[@]}" "$@"; }

printf 'output HEADLESS-1 resolution 1024x768\ndefault_border none\ndefault_floating_border none\nfocus_on_window_activation focus\n' >"$arbeit/sway.conf"
WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman WAYLAND_DISPLAY= \
    "${als[@]}" sway -c "$arbeit/sway.conf" >"$arbeit/sway.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
    compgen -G "$XDG_RUNTIME_DIR/sway-ipc.*.sock" >/dev/null && [ -S "$XDG_RUNTIME_DIR/wayland-1" ] && break
    sleep 0.1
done
SWAYSOCK=$(compgen -G "$XDG_RUNTIME_DIR/sway-ipc.*.sock" | head -n1) ||
    { echo "FEHLER: sway startet nicht: $(cat "$arbeit/sway.log")"; exit 1; }
export SWAYSOCK WAYLAND_DISPLAY=wayland-1

fehler() {
    echo "FEHLER: $*"
    command -v grim >/dev/null && grim "$artefakte/fehler.png" 2>/dev/null
    swaymsg -t get_tree >"$artefakte/fenster.json" 2>/dev/null || true
    cp "$arbeit"/*.log "$artefakte/" 2>/dev/null || true
    exit 1
}
# The first window whose title matches: "id x y" (its content's place on the output).
fenster_suchen() { # title
    swaymsg -t get_tree 2>/dev/null | jq -r --arg t "$1" 'first(.. | objects
        | select((.type? == "con" or .type? == "floating_con") and .pid? != null and ((.name // "") | test($t)))
        | "\(.id) \(.rect.x + .window_rect.x) \(.rect.y + .window_rect.y)") // empty'
}
warten_auf_fenster() { # title, seconds; prints "id x y"
    local f
    for _ in $(seq $(( $2 * 10 ))); do
        f=$(fenster_suchen "$1")
        [ -n "$f" ] && { echo "$f"; return 0; }
        sleep 0.1
    done
    return 1
}
fokussieren() { swaymsg "[con_id=$1] focus" >/dev/null; sleep 0.2; } # window id
# A new virtual keyboard loses its first key while the compositor takes its keymap: wait first.
tasten() { wtype -s 300 "$@"; sleep 0.2; }
bericht_abwarten() { # exact line of the control report, seconds
    for _ in $(seq $(( $2 * 10 ))); do grep -qx "$1" "$TRESORIA_TESTBERICHT" 2>/dev/null && return 0; sleep 0.1; done
    return 1
}
# Starts $programm as the user with the file, logs in as max with the password geheim and waits
# for the main window, whose "id x y" it leaves in haupt.
programm_anmelden() { # file
    "${als[@]}" "$programm" "$1" >>"$arbeit/programm.log" 2>&1 &
    pids+=($!)
    local dialog
    dialog=$(warten_auf_fenster '^Anmeldung$' 60) || fehler "kein Anmeldedialog: $(cat "$arbeit/programm.log")"
    fokussieren "${dialog%% *}"
    tasten max -k Return
    tasten geheim -k Return
    haupt=$(warten_auf_fenster '^Derevar Passw.+rter$' 30) || fehler "kein Hauptfenster"
}
