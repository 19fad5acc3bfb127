// Sizes of the entry list on screen, in pixels: the columns of the "Detail" view and the items of
// the "Liste", "Große Symbole" and "Kleine Symbole" views. The view measures what its texts need
// with its own font (the longest texts of ListenModell::laengsteZeilen); these rules decide the
// sizes from that, and the view applies them.
#pragma once

namespace sitzung {

// How many of the longest texts a view measures for one column or for the items.
inline constexpr int MessZeilen = 32;

// "Automatische Weite": a column as wide as its content, but at most a third of the list, so that
// a long label does not push the other columns out of view; never narrower than its header.
int automatischeSpaltenBreite(int inhalt, int kopf, int listenBreite);

// A column at the default width: that width, widened to its header where the header needs more.
int standardSpaltenBreite(int standard, int kopf);

} // namespace sitzung
