# Bash completion for tresoria-cli: commands, each command's options (read from the program's own
# help, so they always match the installed version), the field names of show -a, and files.

_tresoria_cli_felder=(Bezeichnung Kategorie Benutzername Passwort Kundennummer Webseite "hinterlegte Email"
    sonstiges "letzte Änderung")

# The options of a command, one per line: "--name" or "--name WERT".
_tresoria_cli_optionen()
{
    "$1" "$2" --help 2>/dev/null |
        sed -n -E 's/^  (-[A-Za-z]), (--[a-z-]+)( ([A-Za-z]+))?  .*/\1 \4\n\2 \4/p; s/^      (--[a-z-]+)( ([A-Za-z]+))?  .*/\1 \3/p'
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
    if [ "$verb" = show ] && { [ "$vorher" = -a ] || [ "$vorher" = --field ] || [ "$vorher" = --feld ]; }; then
        local feld
        for feld in "${_tresoria_cli_felder[@]}"; do
            # Letter case aside, as the program compares them; escaped for the command line.
            if [[ ${feld,,} == "${aktuell,,}"* ]]; then
                COMPREPLY+=("${feld// /\\ }")
            fi
        done
        return
    fi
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
    COMPREPLY=($(compgen -f -X '!*.passwort' -- "$aktuell") $(compgen -d -- "$aktuell"))
}

complete -o filenames -F _tresoria_cli tresoria-cli
