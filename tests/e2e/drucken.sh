#!/usr/bin/env bash
# Printing against the real printing system: without a printer the program says so and offers
# the same pages as a PDF file, whose text (read back with pdftotext) holds the two marked entries
# of three in list order, with or without their passwords, and the footer; with a private CUPS
# daemon whose default printer is a PDF queue (cups-pdf), the job of two marked rows reaches the
# spooler and is completed. The print flow runs in druckprobe with the program's own printer code,
# loaded from its module as the program loads it.
# Usage: drucken.sh DRUCKPROBE CLI ARTIFACT-FOLDER
set -euo pipefail
probe=$1
cli=$2
artefakte=$3
mkdir -p "$artefakte"
for werkzeug in pdftotext cupsd lpadmin lpstat; do
    command -v "$werkzeug" >/dev/null || { echo "SKIP: $werkzeug fehlt"; exit 77; }
done

arbeit=$(mktemp -d)
cups_pid=
aufraeumen() {
    if [ -n "$cups_pid" ]; then
        kill "$cups_pid" 2>/dev/null || true
        wait "$cups_pid" 2>/dev/null || true
    fi
    rm -rf "$arbeit"
}
trap aufraeumen EXIT
unset LC_ALL LC_TIME LANGUAGE
export ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen LANG=de_DE.UTF-8
export HOME="$arbeit/home" XDG_RUNTIME_DIR="$arbeit/laufzeit"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
fehler() {
    echo "FEHLER: $*"
    cp "$arbeit"/*.pdf "$arbeit"/*.txt "$artefakte"/ 2>/dev/null || true
    exit 1
}

datei="$arbeit/liste.passwort"
printf 'geheim\n' | "$cli" db-create "$datei" -u Max --label "Drucktest" >/dev/null 2>&1
printf 'geheim\npw-gamma\n' | "$cli" add "$datei" -u Max --label Gamma --username gina -p --url gamma.example \
    >/dev/null 2>&1
printf 'geheim\npw-alpha\n' | "$cli" add "$datei" -u Max --label Alpha --username anna -p --customer-number A-1 \
    >/dev/null 2>&1
printf 'geheim\npw-beta\n' | "$cli" add "$datei" -u Max --label Beta --username bert -p >/dev/null 2>&1

# No printing system at all: the message, then the PDF.
export CUPS_SERVER="$arbeit/kein-cups.sock"
"$probe" "$datei" --passwoerter nein --pdf "$arbeit/ohne.pdf" Gamma Alpha >"$arbeit/ohne.txt" 2>&1 ||
    fehler "druckprobe: $(cat "$arbeit/ohne.txt")"
grep -q '^MELDUNG: Es ist kein Drucker eingerichtet' "$arbeit/ohne.txt" || fehler "keine Meldung: $(cat "$arbeit/ohne.txt")"
grep -qF 'SPEICHERN: Einträge als PDF-Datei speichern [PDF-Dateien (*.pdf)]' "$arbeit/ohne.txt" ||
    fehler "kein Speichern-Dialog: $(cat "$arbeit/ohne.txt")"
grep -q '^MELDUNG: Die Seiten wurden als PDF-Datei gespeichert' "$arbeit/ohne.txt" ||
    fehler "nicht gespeichert: $(cat "$arbeit/ohne.txt")"
grep -q 'Druckauftrag fertig' "$arbeit/ohne.txt" && fehler "ohne Drucker „Druckauftrag fertig.“ gemeldet"
pdftotext -layout "$arbeit/ohne.pdf" "$arbeit/ohne-pdf.txt" || fehler "pdftotext liest die PDF-Datei nicht"
text=$(grep -v '^\s*$' "$arbeit/ohne-pdf.txt" | sed 's/^ *//')
heute=$(date +%d)
erwartet="Alpha
Benutzername: anna
Kundennummer: A-1
(Stand vom $heute.
Gamma
Benutzername: gina
Webseite: gamma.example
(Stand vom $heute."
# Entries in list order, line by line; the date cells are compared up to the day.
vergleich=$(printf '%s\n' "$text" | head -n 8 | sed -E 's/^(\(Stand vom [0-9]{2}\.).*/\1/')
[ "$vergleich" = "$erwartet" ] || fehler "Zeilen der PDF-Datei:
$text"
grep -q 'Beta\|bert' <<<"$text" && fehler "nicht markierter Eintrag gedruckt"
grep -q 'Kennwort\|pw-' <<<"$text" && fehler "Passwort ohne Nachfrage gedruckt"
fuss=$(printf '%s\n' "$text" | tail -n 1)
grep -qF "$(date +%d.%m.%Y) / " <<<"$fuss" && grep -q 'tresoria.example' <<<"$fuss" || fehler "Fußzeile: $fuss"

# With the passwords asked for.
"$probe" "$datei" --passwoerter ja --pdf "$arbeit/mit.pdf" Alpha Gamma >"$arbeit/mit.txt" 2>&1 ||
    fehler "druckprobe: $(cat "$arbeit/mit.txt")"
pdftotext -layout "$arbeit/mit.pdf" "$arbeit/mit-pdf.txt"
grep -q 'Benutzername: anna  *Kennwort: pw-alpha' "$arbeit/mit-pdf.txt" || fehler "Passwort fehlt: $(cat "$arbeit/mit-pdf.txt")"
grep -q 'Kennwort: pw-gamma' "$arbeit/mit-pdf.txt" || fehler "Passwort fehlt: $(cat "$arbeit/mit-pdf.txt")"
cp "$arbeit/mit.pdf" "$artefakte/liste.pdf"

# The PDF offer declined: nothing written.
"$probe" "$datei" --passwoerter nein Alpha >"$arbeit/abgelehnt.txt" 2>&1 || fehler "druckprobe: $(cat "$arbeit/abgelehnt.txt")"
grep -q '^MELDUNG: Es ist kein Drucker eingerichtet' "$arbeit/abgelehnt.txt" || fehler "keine Meldung"
grep -q '^SPEICHERN' "$arbeit/abgelehnt.txt" && fehler "Speichern-Dialog nach Nein"

# A private CUPS daemon with the PDF queue as default printer. Its backend runs only as root.
if [ "$(id -u)" -ne 0 ]; then
    echo "SKIP: CUPS-Teil braucht root"
    exit 77
fi
[ -f /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd ] || { echo "SKIP: printer-driver-cups-pdf fehlt"; exit 77; }
cups=$(mktemp -d "$arbeit/cups.XXXXXX")
chmod 755 "$arbeit" "$cups"
mkdir -p "$cups/etc/ppd" "$cups/spool" "$cups/tmp" "$cups/cache" "$cups/state" "$cups/log"
chown root:lp "$cups/spool" "$cups/tmp" "$cups/cache"
chmod 1770 "$cups/spool" "$cups/tmp"
cat >"$cups/etc/cupsd.conf" <<KONF
Listen $cups/cups.sock
LogLevel warn
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order allow,deny
    Allow all
  </Limit>
</Policy>
KONF
cat >"$cups/etc/cups-files.conf" <<KONF
ServerRoot $cups/etc
RequestRoot $cups/spool
TempDir $cups/tmp
CacheDir $cups/cache
StateDir $cups/state
ServerBin /usr/lib/cups
DataDir /usr/share/cups
AccessLog $cups/log/access_log
ErrorLog $cups/log/error_log
PageLog $cups/log/page_log
User lp
Group lp
SystemGroup root
KONF
cupsd -f -c "$cups/etc/cupsd.conf" -s "$cups/etc/cups-files.conf" >"$cups/log/cupsd.out" 2>&1 &
cups_pid=$!
export CUPS_SERVER="$cups/cups.sock"
for _ in $(seq 100); do lpstat -r >/dev/null 2>&1 && break; sleep 0.1; done
lpstat -r >/dev/null 2>&1 || fehler "cupsd startet nicht: $(cat "$cups"/log/* 2>/dev/null)"
lpadmin -p PDF -v cups-pdf:/ -m lsb/usr/cups-pdf/CUPS-PDF_opt.ppd -E 2>/dev/null
lpadmin -d PDF
lpstat -d | grep -q PDF || fehler "kein Standarddrucker PDF"

# cups-pdf writes the job's PDF into the PDF folder of the submitting user's home (from the user
# database, not $HOME): note what is there, so only this test's file is removed afterwards.
ausgabe="$(getent passwd "$(id -un)" | cut -d: -f6)/PDF"
ausgabe_neu=0
[ -d "$ausgabe" ] || ausgabe_neu=1
vorher=$(ls "$ausgabe" 2>/dev/null || true)
"$probe" "$datei" --passwoerter nein Alpha Gamma >"$arbeit/cups.txt" 2>&1 || fehler "druckprobe: $(cat "$arbeit/cups.txt")"
grep -qx 'MELDUNG: Druckauftrag fertig.' "$arbeit/cups.txt" || fehler "kein „Druckauftrag fertig.“: $(cat "$arbeit/cups.txt")"
grep -q 'kein Drucker' "$arbeit/cups.txt" && fehler "Drucker nicht erkannt: $(cat "$arbeit/cups.txt")"
# The job reached the spooler and went through the PDF queue.
for _ in $(seq 300); do lpstat -W completed -o PDF 2>/dev/null | grep -q '^PDF-' && break; sleep 0.1; done
lpstat -W completed -o PDF | grep -q '^PDF-' ||
    fehler "kein abgeschlossener Auftrag: $(lpstat -o 2>&1; cat "$cups/log/error_log" 2>/dev/null)"
[ "$(lpstat -W completed -o PDF | grep -c '^PDF-')" -eq 1 ] || fehler "mehr als ein Auftrag: $(lpstat -W completed -o PDF)"
# The queue's backend wrote the job out as a PDF.
neu=()
for _ in $(seq 100); do
    mapfile -t neu < <(comm -13 <(printf '%s\n' "$vorher" | sort) <(ls "$ausgabe" 2>/dev/null | sort))
    [ ${#neu[@]} -gt 0 ] && break
    sleep 0.1
done
[ ${#neu[@]} -eq 1 ] || fehler "cups-pdf hat keine Datei geschrieben: $(ls "$ausgabe" 2>&1)"
rm -f "$ausgabe/${neu[0]}"
[ "$ausgabe_neu" -eq 1 ] && rmdir "$ausgabe" 2>/dev/null
echo "1 passed, 0 failed"
