#!/usr/bin/env bash
# The include check of the layers on small source trees: the arrows it allows pass, an include
# against them and a widget header below gui fail, each named with its file.
set -euo pipefail
pruefer=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

baum() { # a tree with one file per named folder; each file includes what follows "folder:"
    rm -rf "$tmp/src"
    local eintrag
    for eintrag in "$@"; do
        local ordner=${eintrag%%:*} einbindung=${eintrag#*:}
        mkdir -p "$tmp/src/$ordner"
        printf '#pragma once\n%s\n' "$einbindung" >>"$tmp/src/$ordner/datei.h"
    done
}
pruefen() { cmake -DQUELLEN="$tmp/src" -P "$pruefer" >"$tmp/ausgabe" 2>&1; }
fehler=0
soll_bestehen() {
    if ! pruefen; then
        echo "FAIL: abgelehnt, obwohl erlaubt: $*"; cat "$tmp/ausgabe"; fehler=1
    fi
}
soll_scheitern() { # the expected file name in the message
    local erwartet=$1
    if pruefen; then
        echo "FAIL: nicht bemerkt: $erwartet"; fehler=1
    elif ! grep -q "$erwartet" "$tmp/ausgabe"; then
        echo "FAIL: Meldung nennt $erwartet nicht:"; cat "$tmp/ausgabe"; fehler=1
    fi
}

baum 'sitzung:#include "passwortdatei/datei.h"' 'passwortdatei:#include "plattform/datei.h"' \
    'plattform:#include <QString>' 'gui:#include "app/datei.h"' 'app:#include "sitzung/datei.h"' \
    'cli:#include "sitzung/datei.h"' 'gui:#include <QtWidgets/QWidget>' 'sitzung:#include "datei.h"'
soll_bestehen "Einbindungen nach unten"

baum 'sitzung:#include "app/datei.h"' 'app:#include "sitzung/datei.h"'
soll_scheitern 'src/sitzung/datei.h: #include "app/datei.h"'

baum 'passwortdatei:#include "gui/datei.h"' 'gui:'
soll_scheitern 'src/passwortdatei/datei.h'

baum 'cli:#include "app/datei.h"' 'app:'
soll_scheitern 'src/cli/datei.h'

baum 'dialoge:#include <QtWidgets/QWidget>'
soll_scheitern 'src/dialoge/datei.h: #include <QtWidgets/QWidget>'

baum 'plattform:  #  include   "sitzung/datei.h"' 'sitzung:'
soll_scheitern 'src/plattform/datei.h'

baum 'neu:#include "plattform/datei.h"' 'plattform:'
soll_scheitern 'src/neu'

# The project's own sources keep the arrows.
if ! cmake -DQUELLEN="$(dirname "$pruefer")/../src" -P "$pruefer"; then
    echo "FAIL: die Quellen des Projekts verletzen die Ebenen"; fehler=1
fi
exit $fehler
