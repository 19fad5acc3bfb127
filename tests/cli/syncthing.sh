#!/usr/bin/env bash
# A real sync service's conflict copy, found and merged: two Syncthing instances on the loopback
# address (own home folders, GUI/REST API and sync port on loopback ports, no discovery, relays or
# NAT) share one folder with a password file. With the link paused, each side adds a different
# entry; after resuming, Syncthing keeps one version and puts the other beside it as a conflict
# copy. tresoria-cli db-info must name the copy, and merge must leave every entry of both sides in
# the file. Usage: syncthing.sh TRESORIA_CLI. Exit 77 (skipped) when syncthing is not installed.
set -euo pipefail

cli=$1
command -v syncthing >/dev/null || { echo "SKIP: syncthing ist nicht installiert (scripts/abhaengigkeiten.sh test)"; exit 77; }
command -v curl >/dev/null || { echo "SKIP: curl fehlt"; exit 77; }
command -v python3 >/dev/null || { echo "SKIP: python3 fehlt"; exit 77; }

arbeit=$(mktemp -d)
pids=()
aufraeumen() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    rm -rf "$arbeit"
}
trap aufraeumen EXIT
fehler() {
    echo "FEHLER: $*" >&2
    if [ -n "${STDEBUG:-}" ]; then
        for g in "$gui_a" "$gui_b"; do
            api "$g" GET "/rest/db/file?folder=tresor&file=tresor.passwort" >&2 || true
            api "$g" GET "/rest/db/status?folder=tresor" >&2 || true
            api "$g" GET "/rest/system/connections" >&2 || true
        done
    fi
    for s in a b; do
        ls -la "$arbeit/$s/ordner" >&2 || true
        [ -f "$arbeit/$s.log" ] && grep -v "INFO: \(Device\|Established\|Connected to already\)" "$arbeit/$s.log" | tail -n 15 >&2
    done
    exit 1
}

# Free loopback ports: GUI and sync port of each instance.
read -r gui_a gui_b sync_a sync_b < <(python3 -c '
import socket
s = [socket.socket() for _ in range(4)]
for x in s: x.bind(("127.0.0.1", 0))
print(*[x.getsockname()[1] for x in s])')
schluessel=tresoria-test-$$

export STNOUPGRADE=1 STNODEFAULTFOLDER=1
for s in a b; do
    mkdir -p "$arbeit/$s/ordner"
    syncthing generate --home="$arbeit/$s/home" --no-default-folder >/dev/null 2>&1 || fehler "syncthing generate ($s)"
done
id_a=$(syncthing serve --home="$arbeit/a/home" --device-id)
id_b=$(syncthing serve --home="$arbeit/b/home" --device-id)

# Each config: loopback only, the other device at its port, the shared folder rescanned every second.
konfigurieren() { # seite eigene_id andere_id gui sync andere_sync
    python3 - "$arbeit/$1/home/config.xml" "$arbeit/$1/ordner" "$2" "$3" "$4" "$5" "$6" "$schluessel" <<'PY'
import sys, xml.etree.ElementTree as ET
datei, ordner, eigen, andere, gui, sync, andererSync, schluessel = sys.argv[1:]
baum = ET.parse(datei)
wurzel = baum.getroot()
g = wurzel.find("gui")
g.set("enabled", "true"); g.set("tls", "false")
g.find("address").text = "127.0.0.1:" + gui
(g.find("apikey") if g.find("apikey") is not None else ET.SubElement(g, "apikey")).text = schluessel
o = wurzel.find("options")
def setzen(name, wert):
    for e in o.findall(name):
        o.remove(e)
    ET.SubElement(o, name).text = wert
setzen("listenAddress", "tcp://127.0.0.1:" + sync)
for name, wert in [("globalAnnounceEnabled", "false"), ("localAnnounceEnabled", "false"),
                   ("relaysEnabled", "false"), ("natEnabled", "false"), ("urAccepted", "-1"),
                   ("autoUpgradeIntervalH", "0"), ("crashReportingEnabled", "false"),
                   ("startBrowser", "false"), ("progressUpdateIntervalS", "1")]:
    setzen(name, wert)
d = ET.SubElement(wurzel, "device", id=andere, name="andere", compression="metadata", introducer="false")
ET.SubElement(d, "address").text = "tcp://127.0.0.1:" + andererSync
# The folder from the defaults the generated config carries (conflict copies kept, …).
import copy
f = copy.deepcopy(wurzel.find("defaults/folder"))
for e in f.findall("device"):
    f.remove(e)
for name, wert in [("id", "tresor"), ("label", "tresor"), ("path", ordner), ("rescanIntervalS", "1"),
                   ("fsWatcherEnabled", "false")]:
    f.set(name, wert)
for e in [ET.Element("device", id=eigen, introducedBy=""), ET.Element("device", id=andere, introducedBy="")]:
    f.insert(1, e)
wurzel.insert(0, f)
baum.write(datei)
PY
}
konfigurieren a "$id_a" "$id_b" "$gui_a" "$sync_a" "$sync_b"
konfigurieren b "$id_b" "$id_a" "$gui_b" "$sync_b" "$sync_a"

starten() { # seite
    syncthing serve --home="$arbeit/$1/home" --no-browser --no-restart >"$arbeit/$1.log" 2>&1 &
    pids+=($!)
}
api() { # gui-port method path
    curl -fsS -X "$2" -H "X-API-Key: $schluessel" "http://127.0.0.1:$1$3"
}
warten() { # sekunden beschreibung befehl...
    local bis=$((SECONDS + $1)) was=$2
    shift 2
    until "$@"; do
        [ $SECONDS -lt $bis ] || fehler "nach $((SECONDS)) s: $was"
        sleep 0.5
    done
}
verbunden() { # gui-port andere-id
    api "$1" GET /rest/system/connections 2>/dev/null |
        python3 -c 'import json,sys; sys.exit(0 if json.load(sys.stdin)["connections"][sys.argv[1]]["connected"] else 1)' "$2"
}
scannen() {
    api "$gui_a" POST "/rest/db/scan?folder=tresor" >/dev/null
    api "$gui_b" POST "/rest/db/scan?folder=tresor" >/dev/null
}

a=$arbeit/a/ordner
b=$arbeit/b/ordner
printf 'geheim\n' | "$cli" db-create "$a/tresor.passwort" -u max --label Tresor -q
printf 'geheim\n' | "$cli" add "$a/tresor.passwort" -u max --label Gemeinsam --username anna -q

starten a
starten b
erreichbar() { api "$1" GET /rest/system/ping >/dev/null 2>&1; }
warten 60 "die REST-API von a antwortet" erreichbar "$gui_a"
warten 60 "die REST-API von b antwortet" erreichbar "$gui_b"
warten 60 "die beiden Instanzen verbinden sich" verbunden "$gui_a" "$id_b"
angekommen() { scannen; cmp -s "$a/tresor.passwort" "$b/tresor.passwort"; }
warten 60 "die Datei kommt bei b an" angekommen

# Paused: both sides change the file, each adds an entry of its own.
api "$gui_a" POST "/rest/system/pause?device=$id_b" >/dev/null
api "$gui_b" POST "/rest/system/pause?device=$id_a" >/dev/null
getrennt() { ! verbunden "$gui_a" "$id_b" && ! verbunden "$gui_b" "$id_a"; }
warten 30 "die Verbindung ist getrennt" getrennt
printf 'geheim\n' | "$cli" add "$a/tresor.passwort" -u max --label Laptop --username anna -q
sleep 1 # another modification time on the other side
printf 'geheim\n' | "$cli" add "$b/tresor.passwort" -u max --label Desktop --username bert -q
scannen
sleep 2
scannen

api "$gui_a" POST "/rest/system/resume?device=$id_b" >/dev/null
api "$gui_b" POST "/rest/system/resume?device=$id_a" >/dev/null
kopie_da() {
    scannen
    local k
    k=$(find "$a" "$b" -maxdepth 1 -name 'tresor.sync-conflict-*.passwort' | head -n 1)
    [ -n "$k" ] && [ -f "$a/$(basename "$k")" ] && cmp -s "$a/tresor.passwort" "$b/tresor.passwort"
}
warten 90 "Syncthing legt die Konfliktkopie an und gleicht beide Seiten ab" kopie_da
kopie=$(find "$a" -maxdepth 1 -name 'tresor.sync-conflict-*.passwort' | head -n 1)
echo "Konfliktkopie: $(basename "$kopie") nach $SECONDS s"

# tresoria-cli finds it and merges it: every entry of both sides is in the file.
printf 'geheim\n' | "$cli" db-info "$a/tresor.passwort" -u max --json | grep -qF "$(basename "$kopie")" ||
    fehler "db-info nennt die Konfliktkopie nicht"
kopie_vorher=$(sha256sum <"$kopie")
printf 'geheim\n' | "$cli" merge "$a/tresor.passwort" "$kopie" -u max --mark-merged ||
    fehler "merge ist gescheitert"
[ "$(sha256sum <"$kopie.zusammengefuehrt")" = "$kopie_vorher" ] || fehler "die Konfliktkopie wurde verändert"
eintraege=$(printf 'geheim\n' | "$cli" ls "$a/tresor.passwort" -u max --json |
    python3 -c 'import json,sys; print(" ".join(sorted(e["label"] for e in json.load(sys.stdin)["entries"])))')
[ "$eintraege" = "Desktop Gemeinsam Laptop" ] || fehler "nach dem Zusammenführen: $eintraege"
echo "OK: $eintraege nach $SECONDS s"
