#!/usr/bin/env bash
# tresoria-cli clip on Wayland (sway, headless, with data-control, no X server): the field reaches
# the clipboard with the hint for clipboard histories and is gone after its seconds; another
# program's copy makes it give way at once; SIGTERM withdraws it. (Where no session answers, clip
# refuses before it reads the password: tests/cli/tst_cli_hygiene.)
# Usage: wayland_clip.sh CLI ARTIFACT-FOLDER
set -euo pipefail
cli=$1
artefakte=$2
mkdir -p "$artefakte"
source "$(dirname "$0")/wayland.sh"

datei="$arbeit/daten/privat.passwort"
mkdir -p "$arbeit/daten"
printf 'geheim\n' | "$cli" db-create "$datei" -u Max --label "Privat" 2>/dev/null
printf 'geheim\nKto-Geheim-42\n' | "$cli" add "$datei" -u max --label "Bank" --username max --password 2>/dev/null
chown -R "$nutzer:$gruppe" "$arbeit/daten"
ablage() { wl-paste -n 2>/dev/null || true; }
clip=("${als[@]}" "$cli" clip "$datei" Bank -u max) # the password follows on standard input

# The user name with the hint, emptied after two seconds. The login of a sanitizer build on a busy
# machine may take longer than five seconds: up to 30 are waited for.
"${clip[@]}" --field username --sekunden 2 <<<geheim 2>"$arbeit/clip.log" &
pid=$!
for _ in $(seq 300); do [ -n "$(ablage)" ] && break; sleep 0.1; done
[ "$(ablage)" = 'max' ] || fehler "clip --field username: „$(ablage)“ $(cat "$arbeit/clip.log")"
wl-paste --list-types | grep -qx 'x-kde-passwordManagerHint' ||
    fehler "kein Hinweis für Verläufe unter $(wl-paste --list-types | tr '\n' ' ')"
[ "$(wl-paste -n -t x-kde-passwordManagerHint)" = secret ] || fehler "Hinweis ist nicht „secret“"
wait "$pid" || fehler "clip endete mit Fehler: $(cat "$arbeit/clip.log")"
[ -z "$(ablage)" ] || fehler "clip hat nicht geleert: „$(ablage)“"

# clip gives way to another program's copy and ends at once, leaving that copy.
"${clip[@]}" --sekunden 60 <<<geheim 2>"$arbeit/clip.log" &
pid=$!
for _ in $(seq 300); do [ -n "$(ablage)" ] && break; sleep 0.1; done
[ "$(ablage)" = 'Kto-Geheim-42' ] || fehler "clip: „$(ablage)“ $(cat "$arbeit/clip.log")"
wl-copy --foreground 'noch etwas' 2>/dev/null &
pids+=($!)
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fehler "clip läuft weiter, obwohl ein anderes Programm kopiert hat"
wait "$pid" || true
[ "$(ablage)" = 'noch etwas' ] || fehler "fremder Text nach clip: „$(ablage)“"

# SIGTERM: it withdraws the secret at once.
"${clip[@]}" --sekunden 60 <<<geheim 2>"$arbeit/clip.log" &
pid=$!
for _ in $(seq 300); do [ "$(ablage)" = 'Kto-Geheim-42' ] && break; sleep 0.1; done
[ "$(ablage)" = 'Kto-Geheim-42' ] || fehler "clip: „$(ablage)“ $(cat "$arbeit/clip.log")"
kill -TERM "$pid" # tresoria-cli has become tresoria-ablage
wait "$pid" || true
for _ in $(seq 20); do [ -z "$(ablage)" ] && break; sleep 0.1; done
[ -z "$(ablage)" ] || fehler "nach SIGTERM noch in der Zwischenablage: „$(ablage)“"

echo "1 passed, 0 failed"
