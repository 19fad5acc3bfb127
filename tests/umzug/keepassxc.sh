#!/usr/bin/env bash
# Import and export against a real peer, KeePassXC's command-line tool: a Tresoria file exported
# as KeePass XML is imported into a new KeePassXC database and read back entry by entry; that
# database, exported by KeePassXC as CSV, imports into a new Tresoria file with the same entries;
# and a database KeePassXC built itself arrives with its groups, user names and passwords.
# Usage: keepassxc.sh CLI   (exit 77 when keepassxc-cli is missing)
set -euo pipefail
cli=$1
command -v keepassxc-cli >/dev/null 2>&1 || {
    echo "keepassxc-cli fehlt; Test übersprungen"
    exit 77
}
arbeit=$(mktemp -d)
trap 'rm -rf "$arbeit"' EXIT
cd "$arbeit"
export LC_ALL=C.UTF-8

fehler() {
    echo "FEHLER: $*" >&2
    exit 1
}
gleich() { # NAME IST SOLL
    [[ "$2" == "$3" ]] || fehler "$1: erhalten »$2«, erwartet »$3«"
}
tresoria() { printf 'pw\n' | "$cli" "$@" -u max; }
kx() { # keepassxc-cli with the database password on standard input
    local befehl=$1
    shift
    printf 'kx\n' | keepassxc-cli "$befehl" -q "$@"
}

# A Tresoria file with groups, quotes, commas, a two-line note, umlauts and a customer number.
printf 'pw\n' | "$cli" db-create a.passwort -u max --label Umzug 2>/dev/null
cat >quelle.csv <<'EOF'
"Group","Title","Username","Password","URL","Notes"
"Root/Bank","Sparkasse","max@beispiel.de","geh""eim,1","https://sparkasse.de","Zeile 1
Zeile 2"
"Root","Ohne Kategorie","moritz","pw2","",""
"Root/Privat","Grüße","erika","€uro","https://grüße.de","Kundennummer: K-17"
EOF
tresoria import a.passwort quelle.csv 2>/dev/null || fehler "Import der Quelle"
tresoria export a.passwort a.xml --format xml 2>/dev/null || fehler "XML-Export"
gleich "Rechte der Exportdatei" "$(stat -c %a a.xml)" 600

printf 'kx\nkx\n' | keepassxc-cli import -q -p a.xml k.kdbx >/dev/null 2>&1 || fehler "keepassxc-cli import"
gleich "Gruppen und Einträge" "$(kx ls -R k.kdbx | LC_ALL=C sort)" "$(printf '%s\n' '  Grüße' '  Sparkasse' \
    'Bank/' 'Ohne Kategorie' 'Privat/' | LC_ALL=C sort)"
gleich "Passwort" "$(kx show -s -a Password k.kdbx Bank/Sparkasse)" 'geh"eim,1'
gleich "Benutzername" "$(kx show -a UserName k.kdbx Bank/Sparkasse)" 'max@beispiel.de'
gleich "Notizen" "$(kx show -a Notes k.kdbx Bank/Sparkasse)" $'Zeile 1\nZeile 2'
gleich "Webseite" "$(kx show -a URL k.kdbx Privat/Grüße)" 'https://grüße.de'
gleich "Kundennummer" "$(kx show -a Kundennummer k.kdbx Privat/Grüße)" 'K-17'

# Back: KeePassXC's CSV export into a new Tresoria file gives the same entries. KeePassXC's CSV
# has no column for the extra attributes, so the customer number stays behind.
kx export -f csv k.kdbx >k.csv || fehler "keepassxc-cli export"
printf 'pw\n' | "$cli" db-create b.passwort -u max 2>/dev/null
tresoria import b.passwort k.csv 2>/dev/null || fehler "Import des KeePassXC-Exports"
tresoria ls a.passwort --json --show-protected | grep -v customer_number >a.json
tresoria ls b.passwort --json --show-protected | grep -v customer_number >b.json
gleich "Einträge der Datei" "$(grep -c '"row"' a.json)" 3
gleich "Einträge nach der Rundreise" "$(cat b.json)" "$(cat a.json)"

# A database KeePassXC built itself (root group "Passwords").
printf 'kx\nkx\n' | keepassxc-cli db-create -q -p eigen.kdbx >/dev/null 2>&1
kx mkdir eigen.kdbx Arbeit >/dev/null
printf 'kx\nsecret,"1\n' | keepassxc-cli add -q -u chef@firma.de --url https://mail.firma.de --notes 'Eine Notiz' \
    -p eigen.kdbx Arbeit/Mail >/dev/null
printf 'kx\npw2\n' | keepassxc-cli add -q -u oben -p eigen.kdbx Oben >/dev/null
kx export -f csv eigen.kdbx >eigen.csv
printf 'pw\n' | "$cli" db-create c.passwort -u max 2>/dev/null
tresoria import c.passwort eigen.csv 2>/dev/null || fehler "Import der KeePassXC-Datenbank"
gleich "Liste" "$(tresoria ls c.passwort --show-protected | cut -f1-5)" \
    "$(printf '1\tMail\tArbeit\tchef@firma.de\thttps://mail.firma.de\n2\tOben\t\toben\t')"
gleich "Mail" "$(tresoria show c.passwort Mail --show-protected --json | grep -E '"(password|email|notes)"' | tr -d ' ')" \
    "$(printf '%s\n' '"password":"secret,\"1",' '"email":"chef@firma.de",' '"notes":"EineNotiz",')"
# KeePassXC's XML export: blanks at the ends of a password and an attachment are listed, and
# nothing is imported without a choice.
printf 'kx\nkx\n' | keepassxc-cli db-create -q -p anhang.kdbx >/dev/null 2>&1
printf 'kx\n  mit Leer  \n' | keepassxc-cli add -q -u u -p anhang.kdbx Eintrag >/dev/null
echo hallo >anhang.txt
kx attachment-import anhang.kdbx Eintrag anhang.txt anhang.txt >/dev/null
kx export -f xml anhang.kdbx >anhang.xml
printf 'pw\n' | "$cli" db-create d.passwort -u max 2>/dev/null
liste=$(tresoria import d.passwort anhang.xml 2>/dev/null) && fehler "Import ohne Entscheidung"
gleich "Liste" "$liste" "$(printf '%s\n' \
    'Eintrag 1 „Eintrag“: Passwort beginnt oder endet mit Leerzeichen, die die Datei nicht speichert' \
    'Eintrag 1 „Eintrag“: der Anhang „anhang.txt“ kann nicht übernommen werden')"
echo ok
