#!/usr/bin/env bash
# Installs a build into a temporary prefix and checks it the way the desktop and the package tools
# see it: every file in its freedesktop place, the menu entry and the AppStream description valid,
# a ".passwort" file (and a password file under another name, by its signature) recognised as the
# program's MIME type with the menu entry as its opener, the manual pages rendering without warnings,
# naming every command and option of tresoria-cli and tresoria and every key of tresoria-cli's JSON
# output, and, in a Release build, the Debian package with its dependencies, contents and lintian's
# verdict.
# Usage: installieren.sh BUILD-FOLDER [ARTEFACT-FOLDER]
# Exit 77 (skipped) when a tool is missing.
set -euo pipefail
bau=$(cd "$1" && pwd)
artefakte=${2:-$bau/artefakte/paket}
id=example.tresoria.Tresoria
typ=application/x-tresoria-passwort

for werkzeug in desktop-file-validate update-desktop-database appstreamcli update-mime-database xdg-mime mimetype \
    groff man gzip; do
    command -v "$werkzeug" >/dev/null || { echo "SKIP: $werkzeug fehlt"; exit 77; }
done
command -v jq >/dev/null || command -v python3 >/dev/null || { echo "SKIP: jq und python3 fehlen"; exit 77; }

arbeit=$(mktemp -d)
trap 'rm -rf "$arbeit"' EXIT
fehler() { echo "FEHLER: $*"; exit 1; }
trap 'echo "FEHLER: Zeile $LINENO: $BASH_COMMAND"' ERR
mkdir -p "$artefakte"
export ASAN_OPTIONS=detect_leaks=0 LC_ALL=C.UTF-8

ziel=$arbeit/usr
cmake --install "$bau" --prefix "$ziel" >"$arbeit/install.log" 2>&1 || { cat "$arbeit/install.log"; fehler "cmake --install"; }
(cd "$arbeit" && find usr -type f) | sort >"$arbeit/installiert" # before the caches below are built

echo "== Dateien an ihrem Platz"
# lib/tresoria/tresoria-dienste.so: printing and the update check, which the program loads from
# ../lib/tresoria beside its own folder on first use.
for datei in bin/tresoria bin/tresoria-cli lib/tresoria/tresoria-dienste.so \
    libexec/tresoria/tresoria-ablage \
    share/applications/$id.desktop share/metainfo/$id.metainfo.xml share/mime/packages/$id.xml \
    share/icons/hicolor/scalable/apps/$id.svg share/icons/hicolor/48x48/apps/$id.png \
    share/icons/hicolor/256x256/apps/$id.png share/man/man1/tresoria.1.gz share/man/man1/tresoria-cli.1.gz \
    share/doc/tresoria/copyright share/doc/tresoria/changelog.gz share/bash-completion/completions/tresoria-cli \
    share/zsh/vendor-completions/_tresoria-cli; do
    [ -f "$ziel/$datei" ] || fehler "$datei fehlt nach der Installation"
done
# Width and height from the PNG header (bytes 16 to 23, big-endian).
png_masse() { od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", $3 * 256 + $4, $7 * 256 + $8 }'; }
for groesse in 48 256; do
    masse=$(png_masse "$ziel/share/icons/hicolor/${groesse}x${groesse}/apps/$id.png")
    [ "$masse" = "${groesse}x${groesse}" ] || fehler "Symbol ${groesse}x${groesse} ist $masse groß"
done

# The scalable icon is drawn by hand after the painted one: both must still look alike.
if command -v rsvg-convert >/dev/null && command -v compare >/dev/null; then
    rsvg-convert -w 256 -h 256 -b white "$ziel/share/icons/hicolor/scalable/apps/$id.svg" -o "$arbeit/svg.png"
    convert "$ziel/share/icons/hicolor/256x256/apps/$id.png" -background white -flatten "$arbeit/png.png"
    abstand=$( (compare -metric RMSE "$arbeit/svg.png" "$arbeit/png.png" null: 2>&1 || true) | sed -n 's/.*(\(.*\))/\1/p')
    echo "SVG- und PNG-Symbol: mittlerer Abstand $abstand"
    awk -v a="$abstand" 'BEGIN { exit !(a != "" && a < 0.05) }' ||
        { cp "$arbeit/svg.png" "$arbeit/png.png" "$artefakte/"; fehler "das SVG-Symbol weicht vom gemalten ab"; }
else
    echo "SVG-Vergleich übersprungen: rsvg-convert oder compare fehlt"
fi

echo "== Installierte Programme und ihre Version"
version=$("$ziel/bin/tresoria" --version | sed -n 's/^tresoria //p')
[ -n "$version" ] || fehler "tresoria --version nennt keine Version"
[ "$("$ziel/bin/tresoria-cli" --version)" = "tresoria-cli $version" ] || fehler "tresoria-cli nennt eine andere Version"
grep -q "<release version=\"$version\"" "$ziel/share/metainfo/$id.metainfo.xml" ||
    fehler "die AppStream-Beschreibung hat keinen Eintrag für Version $version"
zcat "$ziel/share/doc/tresoria/changelog.gz" | head -n1 | grep -q "^tresoria ($version) " ||
    fehler "das Änderungsprotokoll beginnt nicht mit Version $version"
for seite in tresoria tresoria-cli; do
    zcat "$ziel/share/man/man1/$seite.1.gz" | grep -q "^\.TH .*\"Tresoria $version\"" ||
        fehler "die Handbuchseite $seite nennt nicht Version $version"
done

echo "== Menüeintrag"
desktop=$ziel/share/applications/$id.desktop
desktop-file-validate "$desktop" >"$arbeit/desktop.log" 2>&1 || true
cat "$arbeit/desktop.log"
if grep -E ': (error|warning):' "$arbeit/desktop.log"; then fehler "desktop-file-validate"; fi
wert() { sed -n "s/^$1=//p" "$desktop" | head -n1; }
programm=$(wert Exec | cut -d' ' -f1)
[ -x "$ziel/bin/$programm" ] || fehler "Exec nennt $programm, installiert ist es nicht"
[[ $(wert Exec) == *%f* ]] || fehler "Exec gibt die Datei nicht weiter: $(wert Exec)"
[ "$(wert Icon)" = "$id" ] || fehler "Icon=$(wert Icon)"
[[ ";$(wert MimeType)" == *";$typ;"* ]] || fehler "MimeType=$(wert MimeType)"

echo "== AppStream"
appstreamcli validate --no-net "$ziel/share/metainfo/$id.metainfo.xml" || fehler "appstreamcli validate"
# The tree check also follows the metainfo's launchable to the installed menu entry.
mkdir -p "$arbeit/baum"
ln -s "$ziel" "$arbeit/baum/usr"
appstreamcli validate-tree --no-net "$arbeit/baum" || fehler "appstreamcli validate-tree"

echo "== MIME-Typ und Öffner"
XDG_DATA_DIRS=$ziel/share update-mime-database "$ziel/share/mime"
update-desktop-database "$ziel/share/applications"
# No desktop environment named: xdg-mime asks shared-mime-info (through mimetype) and the
# menu entries' MIME cache, in the folders named here.
mime() { # DATA-DIRS xdg-mime-arguments...
    local dirs=$1
    shift
    env -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION -u KDE_FULL_SESSION -u GNOME_DESKTOP_SESSION_ID \
        HOME="$arbeit/home" XDG_CONFIG_HOME="$arbeit/home/.config" XDG_DATA_HOME="$arbeit/home/.local/share" \
        XDG_DATA_DIRS="$dirs" xdg-mime "$@"
}
mkdir -p "$arbeit/home" "$arbeit/dateien"
printf '\n' | "$ziel/bin/tresoria-cli" db-create "$arbeit/dateien/konto.passwort" -u max --label Test >/dev/null 2>&1
cp "$arbeit/dateien/konto.passwort" "$arbeit/dateien/KONTO.PASSWORT"
cp "$arbeit/dateien/konto.passwort" "$arbeit/dateien/konto-sicherung"
printf 'Nur eine Notiz.\n' >"$arbeit/dateien/notiz.txt"
head -c 400 /dev/zero | tr '\0' ' ' >"$arbeit/dateien/leer-ohne-signatur"
pruefe_typ() { # file, expected type, data dirs
    local ist
    ist=$(mime "$3" query filetype "$arbeit/dateien/$1")
    [ "$ist" = "$2" ] || fehler "$1: Typ $ist statt $2"
    echo "$1: $ist"
}
mit=$ziel/share:/usr/local/share:/usr/share
pruefe_typ konto.passwort "$typ" "$mit"
pruefe_typ KONTO.PASSWORT "$typ" "$mit"
pruefe_typ konto-sicherung "$typ" "$mit" # no extension: the signature at byte 308
pruefe_typ notiz.txt text/plain "$mit"
[ "$(mime "$mit" query filetype "$arbeit/dateien/leer-ohne-signatur")" != "$typ" ] ||
    fehler "eine Datei ohne Signatur gilt als Passwortdatei"
# Without the installed prefix the type is unknown: the installation is what makes it resolve.
[ "$(mime /usr/local/share:/usr/share query filetype "$arbeit/dateien/konto.passwort")" != "$typ" ] ||
    fehler "der MIME-Typ ist schon ohne die Installation bekannt"
oeffner=$(mime "$mit" query default "$typ")
[ "$oeffner" = "$id.desktop" ] || fehler "Passwortdateien öffnet \"$oeffner\" statt $id.desktop"

echo "== Handbuchseiten"
for seite in tresoria tresoria-cli; do
    datei=$ziel/share/man/man1/$seite.1.gz
    meldungen=$(man --warnings -E UTF-8 -l -Tutf8 -Z "$datei" 2>&1 >/dev/null)
    [ -z "$meldungen" ] || fehler "$seite.1: $meldungen"
    meldungen=$(zcat "$datei" | groff -k -man -Tutf8 -ww -z 2>&1)
    [ -z "$meldungen" ] || fehler "$seite.1: $meldungen"
    # Plain text, a paragraph a line: no line break or hyphen splits what is looked for below.
    zcat "$datei" | groff -k -man -Tutf8 -rLL=2000n -P-cbou >"$artefakte/$seite.txt"
done
# Every command of tresoria-cli and every option of each command is described.
text=$artefakte/tresoria-cli.txt
cli=$ziel/bin/tresoria-cli
verben=$("$cli" --help | sed -n '/^Befehle:/,/^$/p' | awk 'NF { print $1 }' | grep -v '^Befehle:')
[ -n "$verben" ] || fehler "tresoria-cli --help nennt keine Befehle"
for verb in $verben; do
    aufruf=$("$cli" "$verb" --help | sed -n 's/^Aufruf: tresoria-cli //p')
    grep -qF -- "$aufruf" "$text" || fehler "tresoria-cli.1 beschreibt \"$aufruf\" nicht"
    for option in $("$cli" "$verb" --help | grep -oE '^ +(-[a-zA-Z], )?--[a-z-]+' | grep -oE -- '--[a-z-]+'); do
        grep -qE -- "(^|[^a-z-])$option([^a-z-]|$)" "$text" || fehler "tresoria-cli.1 beschreibt $option ($verb) nicht"
    done
done
# Every option of the program itself.
optionen=$("$ziel/bin/tresoria" --help | grep -oE '^ +(-[a-zA-Z], )?--[a-z-]+' | grep -oE -- '--[a-z-]+')
[ -n "$optionen" ] || fehler "tresoria --help nennt keine Optionen"
for option in $optionen; do
    grep -qE -- "(^|[^a-z-])$option([^a-z-]|$)" "$artefakte/tresoria.txt" || fehler "tresoria.1 beschreibt $option nicht"
done
# Every key of the JSON output, as the commands write it, is described in the section on it: an
# entry with the password's strength, a file's header, an encrypted file's header without a login.
json_schluessel() { # every key in the JSON document on standard input, one a line
    if command -v jq >/dev/null; then
        jq -r '.. | objects | keys[]'
    else
        python3 -c 'import json, sys
def schluessel(w):
    if isinstance(w, dict):
        for k, v in w.items():
            print(k)
            schluessel(v)
    elif isinstance(w, list):
        for v in w:
            schluessel(v)
text, stelle = sys.stdin.read(), 0
while text[stelle:].strip():
    wert, stelle = json.JSONDecoder().raw_decode(text, len(text) - len(text[stelle:].lstrip()))
    schluessel(wert)'
    fi
}
d=$arbeit/dateien
printf 'geheim\n' | "$cli" db-create "$d/json.passwort" -u max --label Test -q
printf 'geheim\n' | "$cli" add "$d/json.passwort" -u max --label Bank --generate -q
printf 'geheim\n' | "$cli" db-create "$d/json-v.passwort" -u max --encrypt --kdf-memory 8 --kdf-iterations 1 -q 2>/dev/null
{
    printf 'geheim\n' | "$cli" ls "$d/json.passwort" -u max --json
    printf 'geheim\n' | "$cli" search "$d/json.passwort" bank -u max --json
    printf 'geheim\n' | "$cli" show "$d/json.passwort" Bank -u max --json --strength
    printf 'geheim\n' | "$cli" db-info "$d/json.passwort" -u max --json
    "$cli" db-info "$d/json-v.passwort" --json </dev/null
} >"$arbeit/ausgaben.json"
abschnitt=$(awk '/^JSON-AUSGABE/ { an = 1; next } an && /^[^[:space:]]/ { exit } an' "$text")
[ -n "$abschnitt" ] || fehler "tresoria-cli.1 hat keinen Abschnitt JSON-AUSGABE"
schluessel=$(json_schluessel <"$arbeit/ausgaben.json" | sort -u)
for s in strength_level kdf_memory_kib hide_every_15_seconds; do
    grep -qxF "$s" <<<"$schluessel" || fehler "die JSON-Ausgabe hat den Schlüssel $s nicht mehr: $schluessel"
done
for s in $schluessel; do
    grep -qE -- "(^|[^a-z_])$s([^a-z_]|$)" <<<"$abschnitt" || fehler "tresoria-cli.1 beschreibt den JSON-Schlüssel $s nicht"
done
echo "$(wc -l <<<"$schluessel") JSON-Schlüssel beschrieben"

echo "== Debian-Paket"
typ_des_baus=$(sed -n 's/^CMAKE_BUILD_TYPE:STRING=//p' "$bau/CMakeCache.txt")
if [ "$typ_des_baus" != Release ]; then
    echo "übersprungen: das Paket wird aus einem Release-Build gebaut (dieser: ${typ_des_baus:-ohne Typ})"
    exit 0
fi
for werkzeug in cpack dpkg-deb dpkg-shlibdeps file lintian; do
    command -v "$werkzeug" >/dev/null || { echo "SKIP: $werkzeug fehlt"; exit 77; }
done
(cd "$arbeit" && cpack -G DEB --config "$bau/CPackConfig.cmake" -B "$arbeit/deb" >"$arbeit/cpack.log" 2>&1) ||
    { cat "$arbeit/cpack.log"; fehler "cpack -G DEB"; }
deb=$arbeit/deb/tresoria_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || { ls "$arbeit/deb"; fehler "$(basename "$deb") fehlt"; }
dpkg-deb --info "$deb" | tee "$artefakte/deb-info.txt"
abhaengig=$(dpkg-deb --field "$deb" Depends)
# libwayland-client0: the holder of tresoria-cli clip speaks Wayland itself.
for bibliothek in libqt6core6 libqt6gui6 libqt6widgets6 libqt6printsupport6 libqt6network6 libwayland-client0 libc6 \
    libstdc++6 diceware; do
    tr ',' '\n' <<<"$abhaengig" | sed 's/^ *//; s/ .*//' | grep -qxF "$bibliothek" ||
        fehler "Depends ohne $bibliothek: $abhaengig"
done
empfohlen=$(dpkg-deb --field "$deb" Recommends)
tr ',' '\n' <<<"$empfohlen" | sed 's/^ *//; s/ .*//' | grep -qxF qt6-wayland || fehler "Recommends ohne qt6-wayland: $empfohlen"
[ "$(dpkg-deb --field "$deb" Package)" = tresoria ] || fehler "Paketname"
[ "$(dpkg-deb --field "$deb" Version)" = "$version" ] || fehler "Paketversion"
dpkg-deb --contents "$deb" | tee "$artefakte/deb-inhalt.txt" | awk '{ print $6 }' | sed 's|^\./||' >"$arbeit/inhalt"
fehlend=$(sort "$arbeit/inhalt" | comm -13 - "$arbeit/installiert")
[ -z "$fehlend" ] || fehler "im Paket fehlt, was cmake --install legt: $fehlend"
if dpkg-deb --contents "$deb" | awk '$1 !~ /^[d-]r[w-]xr-xr-x$|^-rw-r--r--$/ || $2 != "root/root"' | grep .; then
    fehler "Dateien mit anderem Besitzer oder anderen Rechten als root/root, 0755/0644"
fi
# Errors fail the test; warnings and hints are reported.
lintian --display-info "$deb" 2>&1 | tee "$artefakte/lintian.txt" || true
if grep -E '^E: ' "$artefakte/lintian.txt"; then fehler "lintian meldet Fehler"; fi
echo "OK"
