// The version check of "Update suchen" as plain functions: the version text from the update
// server is read by fixed character positions (major, minor and revision, each ended by a "."),
// and compared with the program's own version. No network here; the flow in updatepruefung.h
// fetches the text and shows the answer.
#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <cstdint>

namespace app {

struct Version
{
    std::int16_t haupt = 0;
    std::int16_t neben = 0;
    std::int16_t revision = 0;
    bool operator==(const Version&) const = default;
};

// The program's own version (from the build's project version).
Version eigeneVersion();

// Reads the version at the start of the text, positions counted from 1:
// major = the characters before the first "." within positions 1 to 5 (none there: major stays 0
// and the search for the minor starts at position 7); minor = the characters up to the next "."
// within positions ..10; revision = the characters up to the last "." within positions ..15, so a
// revision without a "." after it stays 0. A part that is not a 16-bit whole number (blanks around
// it allowed) is not taken: the number keeps what it had, 0 at the start.
Version versionLesen(QStringView text);

// Whether the server's version is newer than the own one: a greater major, or a greater minor with
// the same major, or a greater revision with the same major and minor (signed comparisons).
bool istNeuer(const Version& server, const Version& eigene);

// What a message shows of a text from the network: at most zeilen lines (further ones become a
// last line "…") of at most zeichen characters (a longer line ends in "…"), so that no answer makes
// the box taller or wider than the screen. A tab becomes a blank; every other control or format
// character (bidirectional overrides, zero-width characters) and a lone surrogate becomes "�", so
// that nothing in the answer is hidden or turned around; more than two combining marks on one
// character are dropped (they pile up above and below it).
QString anzeigeText(QStringView text, int zeilen, int zeichen);

// The fetched bytes as text: UTF-8 when they are valid UTF-8 (a byte order mark dropped), else
// Windows-1252, the program's code page.
QString versionstextDekodieren(QByteArrayView bytes);

} // namespace app
