/*
 * Implements the entry editor's model: setters that cut each text to its field limit, the mark
 * beside the web address, check boxes kept in the settings, the password generator, Enter moving
 * through the form, and saving. cmdSave checks label and category first, then every cell in the
 * form's order, then trims the fields and, where asked, confirms a duplicate label; only then are
 * m_gespeichert and m_geschlossen both set. A refused step shows a message and leaves fokus on the
 * field to mend.
 */
#include "editormodell.h"

#include "dialoge/eintragspruefung.h"
#include "dialoge/generatormodell.h"
#include "passwortdatei/kodierung.h"
#include "passwortdatei/zeichensatz.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace dialoge {

namespace {

// Cut to the limit of a text field; a character made of two UTF-16 units is not split.
QString abschneiden(const QString& text, qsizetype grenze)
{
    if (text.size() <= grenze)
        return text;
    // When the last unit kept would be the first half of a surrogate pair, one unit less is kept:
    // with a limit of 30 and a pair at positions 29 and 30, 29 units remain.
    if (text.at(grenze - 1).isHighSurrogate())
        --grenze;
    return text.left(grenze);
}

// Without the blanks (code 32) at its end, as the main window takes a field's text.
QStringView rechtsOhneBlanks(QStringView text)
{
    // Only U+0020 is removed; tabs and other white space stay and count.
    while (!text.isEmpty() && text.back() == u' ')
        text.chop(1);
    return text;
}

QString flagZiffer(bool an)
{
    // The settings hold the check boxes as "1" or "0", which aktivieren reads back as a number.
    return an ? u"1"_s : u"0"_s;
}

} // namespace

QStringList vorgabeKategorien()
{
    QStringList k = {u"Anbieter"_s,
                     u"Auto"_s,
                     u"Auktion"_s,
                     u"ab 18"_s,
                     u"Beruf"_s,
                     u"Bonus & Rabatt"_s,
                     u"Chat"_s,
                     u"Computer"_s,
                     u"Club"_s,
                     u"Dienstleistung"_s,
                     u"Email"_s,
                     u"Forum"_s,
                     u"Geld"_s,
                     u"Glück"_s,
                     u"Haus & Garten"_s,
                     u"Information"_s,
                     u"Internet"_s,
                     u"Kunst"_s,
                     u"Katalog"_s,
                     u"Lotto"_s,
                     u"Mieten"_s,
                     u"Nachschlagwerke"_s,
                     u"Privat"_s,
                     u"Planung"_s,
                     u"Reisen"_s,
                     u"Service"_s,
                     u"Spiel & Spaß"_s,
                     u"Sport & Fitness"_s,
                     u"Shop"_s,
                     u"Sicherheit"_s,
                     u"Software"_s,
                     u"sonstiges"_s,
                     u"Kids"_s,
                     u"Umfrage"_s,
                     u"Veranstaltungen"_s,
                     u"Verkehr"_s,
                     u"Wissen"_s,
                     u"Webseite"_s};
    // Without regard to letter case, but the same order in every locale.
    std::stable_sort(k.begin(), k.end(), [](const QString& a, const QString& b) {
        // The result begins "ab 18", "Anbieter", "Auktion", "Auto"; names equal apart from case
        // keep their listed order.
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    return k;
}

EditorModell::EditorModell(plattform::Einstellungen& einstellungen, plattform::Dialoge& dialoge,
                           plattform::Zufallsquelle& zufall, const std::vector<passwortdatei::Zeile>& zeilen,
                           std::function<bool(QStringView)> adressePruefen, plattform::Fenster* hauptfenster,
                           EditorUmgebung umgebung)
    : m_einstellungen(einstellungen), m_dialoge(dialoge), m_zufall(zufall), m_zeilen(zeilen),
      m_adressePruefen(std::move(adressePruefen)), m_hauptfenster(hauptfenster), m_umgebung(umgebung)
{}

const StaerkeAnzeige& EditorModell::staerke()
{
    QStringList woerter{Eingabe[0], Eingabe[1], Combo_Email};
    if (const qsizetype at = Combo_Email.indexOf(u'@'); at > 0)
        woerter << Combo_Email.left(at);
    return m_staerke.anzeige(Eingabe[2], woerter);
}

void EditorModell::eingabeSetzen(int i, const QString& text)
{
    if (i < 0 || i >= int(Eingabe.size()))
        return;
    // Field 6 is the notes field with its own length; any other index uses FeldLaenge, and one
    // outside the array is ignored.
    Eingabe[std::size_t(i)] = abschneiden(text, i == 6 ? NotizLaenge : FeldLaenge);
}

void EditorModell::kategorieSetzen(const QString& text)
{
    Combo_Kategorie = text;
    // The category is kept whole; a text longer than KategorieMaxLaenge, as
    // passwortdatei::cp1252::zeichenAnzahl counts it, only turns the field red.
    kategorieRot = passwortdatei::cp1252::zeichenAnzahl(text) > KategorieMaxLaenge;
}

void EditorModell::webseiteGeaendert(const QString& text)
{
    eingabeSetzen(4, text);
    // The mark judges the text after it is cut to the field length; an empty field shows no mark
    // and no tooltip.
    if (Eingabe[4].isEmpty()) {
        Image_Status = Marke::Keine;
        statusTooltip.clear();
    } else if (m_adressePruefen(Eingabe[4])) {
        Image_Status = Marke::Okay;
        statusTooltip = u"Eingabe Okay"_s;
    } else {
        Image_Status = Marke::Ungueltig;
        statusTooltip = u"Eingabe ungültig"_s;
    }
}

void EditorModell::aktivieren()
{
    // The main window is hidden only in the invisible mode and when one was given; the pointer may
    // be null.
    if (m_umgebung.unsichtbar && m_hauptfenster)
        m_hauptfenster->verstecken();
    // A missing setting counts as 0, so the box starts unticked.
    Check_New = m_einstellungen.ganzzahl(plattform::schluessel::CheckNew).value_or(0) != 0;
    Check_Passwort = m_einstellungen.ganzzahl(plattform::schluessel::CheckPasswort).value_or(0) != 0;
    // Unticked leaves the mask as it is: a password the user uncovered stays readable.
    if (Check_Passwort)
        passwortKlartext = true;
    obenHalten = m_umgebung.vordergrund;
    bezeichnungBlau = m_umgebung.bezeichnungFarbig;
    bezeichnungFett = m_umgebung.bezeichnungFett;
}

void EditorModell::checkNewGeklickt(bool an)
{
    Check_New = an;
    // Each click is written to the settings at once, so the next editor starts with the same
    // choice.
    m_einstellungen.schreiben(plattform::schluessel::CheckNew, flagZiffer(an));
}

void EditorModell::checkPasswortGeklickt(bool an)
{
    Check_Passwort = an;
    m_einstellungen.schreiben(plattform::schluessel::CheckPasswort, flagZiffer(an));
}

void EditorModell::cmdHttp()
{
    // Always in front, also before a scheme that is there already; the mark stays as it was.
    eingabeSetzen(4, u"http://www."_s + Eingabe[4]);
    // The prefixed text goes through eingabeSetzen, so a long address is cut at its end; the
    // cursor is put at the end of the field.
    fokusSetzen(Feld::Webseite, true);
}

void EditorModell::cmdGenerator()
{
    GeneratorModell generator(m_dialoge, m_zufall, true);
    // The generator starts from the current password, and only an accepted one replaces it, cut to
    // the field length like any other input.
    generator.passwortVorgeben(Eingabe[2]);
    generator.obenHalten = m_umgebung.vordergrund;
    m_dialoge.zeigen(generator);
    if (generator.uebernommen())
        eingabeSetzen(2, generator.txt_Passwort);
    // The settings and window flags are read again after the generator closes; a ticked
    // Check_Passwort uncovers the password again.
    aktivieren();
}

void EditorModell::enter(Feld in)
{
    switch (in) {
    case Feld::Bezeichnung:
        fokusSetzen(Feld::Kategorie);
        break;
    case Feld::Kategorie:
        fokusSetzen(Feld::Benutzer);
        break;
    case Feld::Benutzer:
        fokusSetzen(Feld::Passwort);
        break;
    case Feld::Passwort:
        fokusSetzen(Feld::Kundennummer);
        break;
    case Feld::Kundennummer:
        fokusSetzen(Feld::Email);
        break;
    case Feld::Email:
        fokusSetzen(Feld::Webseite);
        break;
    case Feld::Webseite:
        fokusSetzen(Feld::Notizen);
        break;
    case Feld::Notizen:
        // Enter in the notes field saves as the button does, with every check of cmdSave.
        cmdSave();
        break;
    case Feld::Keins:
        break;
    }
}

bool EditorModell::zellenPruefen()
{
    using passwortdatei::Spalte;
    struct Pruefling
    {
        QString name;
        const QString& text;
        Feld feld;
        Spalte spalte;
    };
    // In the order of the form, so the first field the user must mend gets the focus.
    const Pruefling felder[] = {{u"Bezeichnung"_s, Eingabe[0], Feld::Bezeichnung, Spalte::Bezeichnung},
                                {u"Kategorie"_s, Combo_Kategorie, Feld::Kategorie, Spalte::Kategorie},
                                {u"Benutzername"_s, Eingabe[1], Feld::Benutzer, Spalte::Benutzername},
                                {u"Passwort"_s, Eingabe[2], Feld::Passwort, Spalte::Passwort},
                                {u"Kundennummer"_s, Eingabe[3], Feld::Kundennummer, Spalte::Kundennummer},
                                {u"Emailadresse"_s, Combo_Email, Feld::Email, Spalte::Email},
                                {u"Webseite"_s, Eingabe[4], Feld::Webseite, Spalte::Webseite},
                                {u"sonstiges"_s, Eingabe[6], Feld::Notizen, Spalte::Sonstiges}};
    for (const Pruefling& p : felder) {
        // The cell as the main window will take it: blanks at the end do not count.
        if (const auto fehler = zellePruefen(passwortdatei::nr(p.spalte), p.name, rechtsOhneBlanks(p.text))) {
            // The first failing cell stops the check with its message; later cells are not looked
            // at.
            m_dialoge.zeigen({*fehler, {}, plattform::Symbol::Information});
            fokusSetzen(p.feld);
            return false;
        }
    }
    return true;
}

void EditorModell::cmdSave()
{
    if (const auto fehler = eintragPruefen(Eingabe[0], Combo_Kategorie)) {
        m_dialoge.zeigen({*fehler, {}, plattform::Symbol::Information});
        // The focus goes to the label when it is blank after trimming, otherwise to the category.
        fokusSetzen(passwortdatei::blankTrim(Eingabe[0]).isEmpty() ? Feld::Bezeichnung : Feld::Kategorie);
        return;
    }
    if (!zellenPruefen())
        return;
    // Category and e-mail keep their blanks here; the main window trims them when it reads them.
    for (QString& text : Eingabe)
        text = passwortdatei::blankTrim(text);
    // The duplicate question comes only when the duplicate check box is visible, and uses the
    // trimmed label, with "Ja" as the default button. Any other answer leaves the editor open,
    // with the fields already trimmed.
    if (Check_New_sichtbar && bezeichnungVorhanden(m_zeilen, Eingabe[0])) {
        const plattform::Antwort antwort = m_dialoge.zeigen({doppelteBezeichnungFrage(Eingabe[0]),
                                                             {},
                                                             plattform::Symbol::Frage,
                                                             plattform::Knoepfe::JaNein,
                                                             plattform::Antwort::Ja});
        if (antwort != plattform::Antwort::Ja)
            return;
    }
    m_gespeichert = true;
    m_geschlossen = true;
}

void EditorModell::cmdAbbruch()
{
    // Closes the editor with nothing to save.
    m_gespeichert = false;
    m_geschlossen = true;
}

void EditorModell::fokusSetzen(Feld feld, bool amEnde)
{
    fokus = feld;
    cursorAmEnde = amEnde;
}

} // namespace dialoge
