#include "anzeigeschrift.h"

#include <QFontDatabase>
#include <QWidget>

#include <algorithm>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace gui {

namespace {

std::optional<plattform::Schrift>& gesetzt()
{
    static std::optional<plattform::Schrift> schrift;
    return schrift;
}

// The font a field had before the display font first reached it (for txt_Passwort).
constexpr char EntwurfsSchrift[] = "tresoria_entwurfsSchrift";

enum class Art {
    Keine,
    Normal,   // face, size, bold, italic
    Titel,    // two points larger, always bold
    Fett,     // always bold
    Passwort, // face, bold, italic; its own size; its own face behind the chosen one
};

// "Eingabe_3" is an element of the array "Eingabe".
bool element(const QString& name, QStringView reihe)
{
    if (name.size() <= reihe.size() + 1 || !name.startsWith(reihe) || name.at(reihe.size()) != u'_')
        return false;
    for (qsizetype i = reihe.size() + 1; i < name.size(); ++i) {
        if (!name.at(i).isDigit())
            return false;
    }
    return true;
}

Art art(const QString& name)
{
    if (name == u"Label_Anmeldung_6")
        return Art::Titel;
    if (name == u"Info_0")
        return Art::Fett;
    if (name == u"txt_Passwort")
        return Art::Passwort;
    if (name == u"roListBox" || name == u"txt_DatenbankName" || name == u"Combo_Kategorie" || name == u"Combo_Email" ||
        element(name, u"Label_Anmeldung") || element(name, u"Eingabe") || element(name, u"Info"))
        return Art::Normal;
    return Art::Keine;
}

// The face the font is drawn with first (a name like "Monospace" is only the desktop's alias for
// it and would not stop a fallback for a missing face before it), then the names it was asked by.
QStringList familien(const QFont& schrift)
{
    return QStringList{QFontInfo(schrift).family()} + schrift.families();
}

QStringList mitErsatz(const QString& familie, const QStringList& ersatz)
{
    QStringList liste{familie};
    for (const QString& e : ersatz) {
        if (!e.isEmpty() && !liste.contains(e, Qt::CaseInsensitive))
            liste << e;
    }
    return liste;
}

} // namespace

QFont qtSchrift(const plattform::Schrift& schrift)
{
    QFont f;
    // Liberation Sans and Arimo keep the widths of Arial, which Windows puts in for MS Sans Serif.
    f.setFamilies(mitErsatz(schrift.familie, {u"Liberation Sans"_s, u"Arimo"_s, u"Arial"_s,
                                              QFontDatabase::systemFont(QFontDatabase::GeneralFont).family()}));
    if (schrift.groesse > 0)
        f.setPointSize(schrift.groesse);
    f.setBold(schrift.fett);
    f.setItalic(schrift.kursiv);
    return f;
}

QStringList abErsterVorhandener(QStringList familien)
{
    const auto vorhanden = std::find_if(familien.cbegin(), familien.cend(),
                                        [](const QString& familie) { return QFontDatabase::hasFamily(familie); });
    if (vorhanden != familien.cend())
        familien.erase(familien.cbegin(), vorhanden);
    return familien;
}

void anzeigeSchriftSetzen(const plattform::Schrift& schrift)
{
    gesetzt() = schrift;
}

QFont anzeigeSchrift()
{
    return qtSchrift(gesetzt().value_or(plattform::Schrift{}));
}

void anzeigeSchriftAnwenden(QWidget& fenster)
{
    if (!gesetzt())
        return;
    const plattform::Schrift& s = *gesetzt();
    const QFont schrift = qtSchrift(s);
    for (QWidget* w : fenster.findChildren<QWidget*>()) {
        switch (art(w->objectName())) {
        case Art::Keine:
            break;
        case Art::Normal:
            w->setFont(schrift);
            break;
        case Art::Titel: {
            QFont f = schrift;
            f.setPointSize(s.groesse + 2);
            f.setBold(true);
            w->setFont(f);
            break;
        }
        case Art::Fett: {
            QFont f = schrift;
            f.setBold(true);
            w->setFont(f);
            break;
        }
        case Art::Passwort: {
            if (!w->property(EntwurfsSchrift).isValid())
                w->setProperty(EntwurfsSchrift, w->font());
            QFont f = w->property(EntwurfsSchrift).value<QFont>();
            f.setFamilies(mitErsatz(s.familie, familien(f)));
            f.setBold(s.fett);
            f.setItalic(s.kursiv);
            w->setFont(f);
            break;
        }
        }
    }
}

} // namespace gui
