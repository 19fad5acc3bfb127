// Sizes of the entry list on screen, in pixels: the columns of the "Detail" view and the items of
// the "Liste", "Große Symbole" and "Kleine Symbole" views. The view measures what its texts need
// with its own font (the longest texts of ListenModell::laengsteZeilen); these rules decide the
// sizes from that, and the view applies them.
#pragma once

#include <QSize>

namespace sitzung {

// How many of the longest texts a view measures for one column or for the items.
inline constexpr int MessZeilen = 32;

// "Automatische Weite": a column as wide as its content, but at most a third of the list, so that
// a long label does not push the other columns out of view; never narrower than its header.
int automatischeSpaltenBreite(int inhalt, int kopf, int listenBreite);

// A column at the default width: that width, widened to its header where the header needs more.
int standardSpaltenBreite(int standard, int kopf);

// The widest an item of the symbol views gets: 50 average characters of the list's font (as many
// characters as a label holds), and never wider than the list; a longer label ends in "…".
int hoechsteEintragsBreite(int zeichenBreite, int listenBreite);

// "Liste" and "Kleine Symbole": every item as wide as the widest label needs (its icon included)
// plus abstand between neighbours, at most hoechstens.
QSize listenEintrag(QSize bedarf, int hoechstens, int abstand);

// "Große Symbole": the width of a cell, in which a label wraps at its blanks as in a file manager:
// 20 average characters, wider where a single word needs more, at most hoechstens.
int grosseSymboleBreite(int zeichenBreite, int laengstesWort, int hoechstens);

} // namespace sitzung
