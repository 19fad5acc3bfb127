// Which entries fit the title of a window: those whose label or the host of whose web address
// occurs in the title, without regard to letter case. A label or host of fewer than three
// characters must stand as a word of its own (not inside a longer word), so that an entry "a"
// does not fit every title; an empty one fits none. The title is whatever another program set:
// control characters count as word breaks, and titles over 4096 characters are cut there.
#pragma once

#include <QString>
#include <QStringView>

namespace dialoge {

// The host of a web address as a title shows it: lower case, without "www." in front; empty
// where the text has no host.
QString titelHost(const QString& webadresse);

bool passtZuTitel(QStringView titel, const QString& bezeichnung, const QString& webadresse);

} // namespace dialoge
