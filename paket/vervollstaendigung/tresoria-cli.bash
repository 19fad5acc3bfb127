# Bash completion for tresoria-cli: commands, each command's options (read from the program's own
# help, so they always match the installed version), the values of --field, --format, --column and
# --conflicts, and files.

# The field names of show -a: the English ones, then the column headers of the program.
_tresoria_cli_felder=(label category username password customer-number url email notes last-modified
    Bezeichnung Kategorie Benutzername Passwort Kundennummer Webseite "hinterlegte Email" sonstiges
    "letzte Änderung")
# clip --field: the eight English names (the date is no value to copy).
_tresoria_cli_ablagefelder=(label category username password customer-number url email notes)

# The options of a command, one per line: "--name" or "--name WERT".
_tresoria_cli_optionen()
{
    "$1" "$2" --help 2>/dev/null |
        sed -n -E 's/^  (-[A-Za-z]), (--[a-z-]+)( ([A-Za-z]+))?  .*/\1 \4\n\2 \4/p; s/^      (--[a-z-]+)( ([A-Za-z]+))?  .*/\1 \3/p'
}

# The values a command's help lists for --format ("Format der Quelle: a, b oder c"), one per line.
_tresoria_cli_formate()
{
    "$1" "$2" --help 2>/dev/null | sed -n -E 's/^ +--format [A-Z]+ +(.*: )?//p' | sed -E 's/,? oder |, /\n/g'
}

# The words of the list (array name) that begin with the word being completed, letter case aside
# and "_" for "-", as the program compares them; escaped for the command line.
_tresoria_cli_auswahl()
{
    local -n liste=$1
    local wort anfang=${2,,}
    anfang=${anfang//_/-}
    for wort in "${liste[@]}"; do
        if [[ ${wort,,} == "$anfang"* ]]; then
            COMPREPLY+=("${wort// /\\ }")
        fi
    done
}

_tresoria_cli()
{
    local programm=${COMP_WORDS[0]} aktuell=${COMP_WORDS[COMP_CWORD]} vorher=${COMP_WORDS[COMP_CWORD - 1]}
    local IFS=$'\n'
    COMPREPLY=()
    if [ "$COMP_CWORD" -eq 1 ]; then
        local verben
        verben=$("$programm" --help 2>/dev/null | sed -n '/^Befehle:/,/^$/p' | awk 'NF && !/^Befehle:/ { print $1 }')
        COMPREPLY=($(compgen -W "$verben"$'\n'"--help"$'\n'"--version" -- "$aktuell"))
        return
    fi
    local verb=${COMP_WORDS[1]}
    case "$verb $vorher" in
        "show -a" | "show --field" | "show --feld")
            _tresoria_cli_auswahl _tresoria_cli_felder "$aktuell"
            return
            ;;
        "clip --field")
            _tresoria_cli_auswahl _tresoria_cli_ablagefelder "$aktuell"
            return
            ;;
        "import --format" | "export --format")
            COMPREPLY=($(compgen -W "$(_tresoria_cli_formate "$programm" "$verb")" -- "$aktuell"))
            return
            ;;
        "search --column")
            COMPREPLY=($(compgen -W "$(seq 0 8)" -- "$aktuell"))
            return
            ;;
        "merge --conflicts" | "merge --konflikte")
            COMPREPLY=($(compgen -W $'both\nnewer\ncancel' -- "$aktuell"))
            return
            ;;
    esac
    local optionen wert
    optionen=$(_tresoria_cli_optionen "$programm" "$verb")
    # The value of an option: a file where it asks for one, otherwise nothing to offer.
    wert=$(printf '%s\n' "$optionen" | awk -v o="$vorher" '$1 == o && NF > 1 { print $2 }')
    if [ -n "$wert" ]; then
        [ "$wert" = DATEI ] && COMPREPLY=($(compgen -f -- "$aktuell"))
        return
    fi
    if [[ $aktuell == -* ]]; then
        COMPREPLY=($(compgen -W "$(printf '%s\n' "$optionen" | awk '{ print $1 }')"$'\n'"--quiet"$'\n'"--help" \
            -- "$aktuell"))
        return
    fi
    # Which argument this is: the words before it that are neither options nor their values.
    local i position=0 mitWert
    mitWert=$(printf '%s\n' "$optionen" | awk 'NF > 1 { print $1 }')
    for ((i = 2; i < COMP_CWORD; ++i)); do
        if [[ ${COMP_WORDS[i]} == -* ]]; then
            grep -qxF -- "${COMP_WORDS[i]}" <<<"$mitWert" && ((++i))
        elif [ "${COMP_WORDS[i]}" != = ] && [ "${COMP_WORDS[i - 1]}" != = ]; then
            ((++position))
        fi
    done
    # The source of import and the target of export: any file (a CSV or XML export, or -).
    if [ "$position" -eq 1 ] && { [ "$verb" = import ] || [ "$verb" = export ]; }; then
        COMPREPLY=($(compgen -f -- "$aktuell"))
        return
    fi
    COMPREPLY=($(compgen -f -X '!*.passwort' -- "$aktuell") $(compgen -d -- "$aktuell"))
}

complete -o filenames -F _tresoria_cli tresoria-cli
