"""Reads the accessibility tree of one window of the program over AT-SPI, as a screen reader does.

Usage: bildschirmleser.py PROGRAM-NAME WINDOW-TITLE-REGEX [SECONDS]
Every control that is shown and takes the focus must have a name, the name must not be just the
control's value, and no two such controls of the window may share a name. Entries of the list
(cells of a table) are data, not controls, and are left out. Prints one line per fault; exit 1 when
there is one, 2 when the window is not found.
"""
import re
import sys
import time

import pyatspi

programm, titel = sys.argv[1], re.compile(sys.argv[2])
frist = time.monotonic() + float(sys.argv[3] if len(sys.argv) > 3 else 20)


def fenster_finden():
    for app in pyatspi.Registry.getDesktop(0):
        if app is None or app.name.lower() != programm.lower():
            continue
        for f in app:
            if f is not None and titel.search(f.name or ""):
                return f
    return None


def wert(acc):
    try:
        return str(acc.queryValue().currentValue)
    except NotImplementedError:
        pass
    try:
        t = acc.queryText()
        return t.getText(0, t.characterCount)
    except NotImplementedError:
        return ""


# Qt names a tab bar after its current tab; the tabs themselves, each a control, carry the names.
Behaelter = (pyatspi.ROLE_PAGE_TAB_LIST,)


def steuerelemente(acc, ergebnis):
    for kind in acc:
        if kind is None:
            continue
        rolle = kind.getRole()
        if rolle in (pyatspi.ROLE_TABLE, pyatspi.ROLE_TREE_TABLE, pyatspi.ROLE_LIST):
            ergebnis.append(kind)  # the list itself, not its entries
            continue
        ergebnis.append(kind)
        steuerelemente(kind, ergebnis)
    return ergebnis


fenster = None
while fenster is None and time.monotonic() < frist:
    fenster = fenster_finden()
    if fenster is None:
        time.sleep(0.2)
if fenster is None:
    print(f"Fenster {sys.argv[2]} nicht gefunden")
    sys.exit(2)

fehler = []
namen = {}
gezaehlt = 0
for acc in steuerelemente(fenster, []):
    zustand = acc.getState()
    if acc.getRole() in Behaelter:
        continue
    if not (zustand.contains(pyatspi.STATE_FOCUSABLE) and zustand.contains(pyatspi.STATE_SHOWING)):
        continue
    gezaehlt += 1
    name = (acc.name or "").strip()
    rolle = acc.getRoleName()
    if acc.parent is not None:
        rolle += f" in {acc.parent.getRoleName()} „{acc.parent.name or ''}“"
    if not name:
        fehler.append(f"{rolle}: ohne Namen")
        continue
    w = wert(acc).strip()
    if w and name == w:
        fehler.append(f"{rolle} „{name}“: nur der Wert als Name")
    # The text field of an editable combo box is part of it and is read by its name.
    teil = name in namen and acc.parent is not None and acc.parent.name == name and \
        acc.parent.getRole() == pyatspi.ROLE_COMBO_BOX
    if name in namen and not teil:
        fehler.append(f"{namen[name]} und {rolle} heißen beide „{name}“")
    namen.setdefault(name, rolle)

print(f"{fenster.name}: {gezaehlt} Steuerelemente: " + ", ".join(sorted(namen)))
for f in fehler:
    print("  " + f)
if gezaehlt == 0:
    print("  keine Steuerelemente gefunden")
    sys.exit(1)
sys.exit(1 if fehler else 0)
