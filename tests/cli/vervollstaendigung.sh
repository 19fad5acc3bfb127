#!/usr/bin/env bash
# The bash completion of tresoria-cli, sourced into bash and asked as the shell asks it: commands,
# each command's options as its help lists them, the field names of show -a, files for --wortliste.
# Usage: vervollstaendigung.sh TRESORIA-CLI COMPLETION-SCRIPT
set -euo pipefail
programm=$1
# shellcheck source=/dev/null
source "$2"
export ASAN_OPTIONS=detect_leaks=0
fehler() { echo "FEHLER: $*"; exit 1; }

# The completions for a command line whose last word is the one being completed.
angebot() {
    COMP_WORDS=("$programm" "$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _tresoria_cli
    [ ${#COMPREPLY[@]} -eq 0 ] || printf '%s\n' "${COMPREPLY[@]}" | sort
}
gleich() { # description, expected (lines), actual
    [ "$2" = "$3" ] || fehler "$1: erwartet <$2>, bekommen <$3>"
    echo "ok: $1"
}

gleich "sh<TAB>" show "$(angebot sh)"
englisch="label category username password customer-number url email notes"
felder=$(printf '%s\n' $englisch last-modified Bezeichnung Kategorie Benutzername Passwort Kundennummer Webseite \
    'hinterlegte\ Email' sonstiges 'letzte\ Änderung' | sort)
gleich "show f -a <TAB>" "$felder" "$(angebot show f -a '')"
gleich "show f --field p<TAB> (Groß/klein gleich)" "$(printf '%s\n' password Passwort | sort)" \
    "$(angebot show f --field p)"
gleich "show f --feld PASS<TAB> (früherer Name)" "$(printf '%s\n' password Passwort | sort)" \
    "$(angebot show f --feld PASS)"
gleich "show f -a h<TAB>" 'hinterlegte\ Email' "$(angebot show f -a h)"
gleich "show f -a customer_<TAB> (_ wie -)" customer-number "$(angebot show f -a customer_)"
gleich "show f -a LAST<TAB>" last-modified "$(angebot show f -a LAST)"
gleich "clip f b --field <TAB>" "$(printf '%s\n' $englisch | sort)" "$(angebot clip f b --field '')"
gleich "clip f b --field U<TAB>" "$(printf '%s\n' url username)" "$(angebot clip f b --field U)"
gleich "import f q --format <TAB>" "$(printf '%s\n' bitwarden chrome firefox keepassxc xml)" \
    "$(angebot import f q --format '')"
gleich "export f z --format <TAB>" "$(printf '%s\n' csv xml)" "$(angebot export f z --format '')"
gleich "export f z --format x<TAB>" xml "$(angebot export f z --format x)"
gleich "search f b --column <TAB>" "$(seq 0 8)" "$(angebot search f b --column '')"
gleich "search f b --column 7<TAB>" 7 "$(angebot search f b --column 7)"
gleich "merge z q --conflicts <TAB>" "$(printf '%s\n' both cancel newer)" "$(angebot merge z q --conflicts '')"
gleich "merge z q --conflicts n<TAB>" newer "$(angebot merge z q --conflicts n)"
gleich "show f --row <TAB> bietet nichts" "" "$(angebot show f --row '')"

# Every option that a command's help names is offered after "-".
arbeit=$(mktemp -d)
trap 'rm -rf "$arbeit"' EXIT
touch "$arbeit/woerter.txt" "$arbeit/konto.passwort" "$arbeit/notiz.md"
verben=$("$programm" --help | sed -n '/^Befehle:/,/^$/p' | awk 'NF && !/^Befehle:/ { print $1 }')
[ "$(wc -l <<<"$verben")" -ge 12 ] || fehler "zu wenige Befehle in der Hilfe: $verben"
for verb in $verben; do
    angeboten=$(angebot "$verb" -)
    optionen=$("$programm" "$verb" --help | grep -oE '^ +(-[a-zA-Z], )?--[a-z-]+' |
        grep -oE -- '-?-[a-z-]+$|^ +-[a-zA-Z]' | tr -d ' ')
    for option in $optionen; do
        grep -qxF -- "$option" <<<"$angeboten" || fehler "$verb: $option wird nicht angeboten"
    done
done
echo "ok: alle Optionen aller Befehle"
gleich "export f z --ov<TAB>" --overwrite "$(angebot export f z --ov)"
gleich "passphrase --wordlist <Datei>" "$arbeit/woerter.txt" "$(angebot passphrase --wordlist "$arbeit/w")"
gleich "ls <Passwortdatei>" "$arbeit/konto.passwort" "$(angebot ls "$arbeit/k")"
gleich "ls keine anderen Dateien" "" "$(angebot ls "$arbeit/n")"
gleich "import f <Quelle, jede Datei>" "$arbeit/notiz.md" "$(angebot import "$arbeit/konto.passwort" "$arbeit/n")"
gleich "import -u max f --format xml <Quelle>" "$arbeit/notiz.md" \
    "$(angebot import -u max "$arbeit/konto.passwort" --format xml "$arbeit/n")"
gleich "export f <Ziel, jede Datei>" "$arbeit/notiz.md" "$(angebot export "$arbeit/konto.passwort" "$arbeit/n")"
gleich "import <Passwortdatei>" "" "$(angebot import "$arbeit/n")"
gleich "import f q <keine dritte Datei>" "" "$(angebot import "$arbeit/konto.passwort" q "$arbeit/n")"
gleich "analyze in der Liste der Befehle" analyze "$(angebot an)"
