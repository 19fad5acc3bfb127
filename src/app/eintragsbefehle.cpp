/*
 * Carries out the entry commands of the main window. Each command reads the current or marked rows
 * from the list model and fills a dialog model. It shows that model through the Dialoge port and
 * hands the outcome to the EintragsFenster, which changes the file and the list. Desktop services
 * arrive later through desktopSetzen. Until then printing does nothing, the viewer gets clipboard
 * and opener objects that do nothing, and the random source falls back to the system's. Typing an
 * entry goes to the Eintippen member, and the search model is kept from one search to the next
 * until suchdialogVerwerfen drops it.
 */
#include "eintragsbefehle.h"

#include "drucken.h"

#include "dialoge/adresspruefung.h"
#include "dialoge/betrachtermodell.h"
#include "dialoge/editormodell.h"
#include "dialoge/eintragswahlmodell.h"
#include "dialoge/fenstertitel.h"
#include "dialoge/generatormodell.h"
#include "dialoge/suchmodell.h"
#include "dialoge/webadresse.h"
#include "passwortdatei/spalte.h"

using namespace Qt::Literals::StringLiterals;
using passwortdatei::Spalte;
using plattform::Antwort;
using plattform::Knoepfe;
using plattform::Symbol;
using sitzung::Option;

namespace app {

namespace {

// Stand-ins while the program has not handed in the desktop's services.
class KeineZwischenablage final : public plattform::Zwischenablage
{
public:
    // Drops the text, so the viewer's copy action has no effect while no clipboard has been handed
    // in.
    void setzen(const QString&) override {}
};
class KeinOeffner final : public plattform::Oeffner
{
public:
    void oeffnen(const QUrl&) override {}
};

// Passed to the editor model as its address check; it only forwards to dialoge::adresseGueltig.
bool adressePruefen(QStringView adresse)
{
    return dialoge::adresseGueltig(adresse);
}

// Blanks (code 32) removed at the end, or at both ends; other white space, such as the no-break
// space a generated password may end with, is part of the text.
QString rechtsGekuerzt(const QString& text)
{
    // Walks back from the end over code-32 characters only: for "ab  " ende stops at 2 and the
    // result is "ab"; a text of blanks alone gives an empty string.
    qsizetype ende = text.size();
    while (ende > 0 && text.at(ende - 1) == u' ')
        --ende;
    return text.left(ende);
}

QString gekuerzt(const QString& text)
{
    // Trims the right end first, then counts leading blanks: "  x " becomes "  x" and then "x".
    const QString rechts = rechtsGekuerzt(text);
    qsizetype anfang = 0;
    while (anfang < rechts.size() && rechts.at(anfang) == u' ')
        ++anfang;
    return rechts.mid(anfang);
}

// The row the editor's fields describe, without its date.
sitzung::Zeile zeileAusEditor(const dialoge::EditorModell& e)
{
    // Only the category is trimmed on both sides; the other fields lose trailing blanks only.
    // Eingabe[5] is not read: the e-mail comes from Combo_Email instead.
    sitzung::Zeile z;
    z[Spalte::Bezeichnung] = rechtsGekuerzt(e.Eingabe[0]);
    z[Spalte::Kategorie] = gekuerzt(e.Combo_Kategorie);
    z[Spalte::Benutzername] = rechtsGekuerzt(e.Eingabe[1]);
    z[Spalte::Passwort] = rechtsGekuerzt(e.Eingabe[2]);
    z[Spalte::Kundennummer] = rechtsGekuerzt(e.Eingabe[3]);
    z[Spalte::Webseite] = rechtsGekuerzt(e.Eingabe[4]);
    z[Spalte::Email] = rechtsGekuerzt(e.Combo_Email);
    z[Spalte::Sonstiges] = rechtsGekuerzt(e.Eingabe[6]);
    return z;
}

} // namespace

// Holds references to every object passed in, so each must outlive this object; m_eintippen gets
// the same settings and dialogs.
Eintragsbefehle::Eintragsbefehle(const sitzung::UebersichtZustand& zustand, EintragsFenster& fenster,
                                 plattform::Einstellungen& einstellungen, plattform::Dialoge& dialoge,
                                 plattform::Uhr& uhr, sitzung::ListenModell& liste)
    : m_z(zustand), m_fenster(fenster), m_einstellungen(einstellungen), m_dialoge(dialoge), m_uhr(uhr), m_liste(liste),
      m_eintippen(einstellungen, dialoge)
{}

Eintragsbefehle::~Eintragsbefehle() = default;

void Eintragsbefehle::desktopSetzen(const Desktop& desktop)
{
    m_desktop = desktop;
}

QString Eintragsbefehle::keinEintragMarkiertMeldung()
{
    return u"Es wurde kein Eintrag markiert."_s;
}

QString Eintragsbefehle::mehrereLoeschenFrage()
{
    return u"Es sind mehrere Einträge markiert.\r\nSollen alle markierten Einträge gelöscht werden?"_s;
}

QString Eintragsbefehle::einenLoeschenFrage(const QString& bezeichnung)
{
    return u"Wollen Sie den Eintrag \""_s + bezeichnung + u"\" löschen?"_s;
}

QString Eintragsbefehle::nichtGefundenMeldung()
{
    return u"Konnte den gesuchten Begriff nicht finden."_s;
}

QString Eintragsbefehle::keineWebseiteMeldung()
{
    return u"Sie haben bei den Eintrag keine Webseite angegeben."_s;
}

QString Eintragsbefehle::datumMitAlter(const sitzung::Zeile& zeile, QDate heute,
                                       const passwortdatei::DatumsFormat& format)
{
    // The text comes back unchanged when it is empty, or when neither the stored value nor the
    // text yields a day.
    const QString& text = zeile[Spalte::Datum];
    // A row without a date (a record of another file) has no age.
    if (text.isEmpty())
        return text;
    // The stored day; a cell whose day value is none is read from its text.
    std::optional<QDate> tag = passwortdatei::tagAusWert(zeile.datum);
    // The text is parsed when the stored value gives no day or when the row's roh is not empty; a
    // parsed day then replaces the stored one.
    if (!tag || !zeile.roh.isEmpty())
        tag = format.lesen(text);
    if (!tag)
        return text;
    // The age is daysTo from that day to today: a day ten days back gives the text plus " (10
    // Tage)", and a day in the future gives a negative count.
    return text + u" ("_s + QString::number(tag->daysTo(heute)) + u" Tage)"_s;
}

void Eintragsbefehle::befehl(sitzung::Befehl befehl)
{
    using sitzung::Befehl;
    // After any command, including Schutz, which does nothing here, the list is coloured again
    // below the switch.
    switch (befehl) {
    case Befehl::NeuerEintrag:
        hinzufuegen();
        break;
    case Befehl::Aendern:
        aendern();
        break;
    case Befehl::Loeschen:
        loeschen();
        break;
    case Befehl::Suchen:
        suchen();
        break;
    case Befehl::Webseite:
        webseiteOeffnen();
        break;
    case Befehl::Drucken:
        drucken();
        break;
    case Befehl::Betrachten:
        betrachten();
        break;
    case Befehl::Schutz: // the privacy screen is the logout flow's
        break;
    }
    m_fenster.listeFaerben();
}

void Eintragsbefehle::doppelklick()
{
    // An empty list ignores the double click; when doppelklickBefehl yields no command, nothing
    // happens either.
    if (m_liste.anzahl() < 1)
        return;
    if (const auto gewaehlt = sitzung::doppelklickBefehl(m_z.RoList_Doppelklick))
        befehl(*gewaehlt);
}

int Eintragsbefehle::aktuelleZeile() const
{
    // Keeps the result inside the list: a current row outside 0..anzahl-1, such as -1 when none is
    // current, becomes -1, which each command treats as nothing to do.
    const int c = m_liste.aktuelleZeile();
    return c >= 0 && c < m_liste.anzahl() ? c : -1;
}

QStringList Eintragsbefehle::emailAuswahl() const
{
    // Collects each non-empty address once, in row order, for the editor's choice list; duplicates
    // are found by exact text, so variants that differ only in case stay separate.
    QStringList auswahl;
    QSet<QString> gesehen;
    for (const sitzung::Zeile& z : m_liste.zeilen()) {
        const QString& mail = z[Spalte::Email];
        if (!mail.isEmpty() && !gesehen.contains(mail)) {
            gesehen.insert(mail);
            auswahl << mail;
        }
    }
    return auswahl;
}

plattform::Zufallsquelle& Eintragsbefehle::zufall()
{
    // The desktop's source once desktopSetzen handed one in, otherwise the member SystemZufall.
    return m_desktop.zufall ? *m_desktop.zufall : m_systemZufall;
}

dialoge::EditorUmgebung Eintragsbefehle::editorUmgebung() const
{
    return {m_z.Menue_Minimize, m_z.Vordergrund, m_z.gesetzt(Option::Andersfarbig), m_z.gesetzt(Option::Fettschrift)};
}

void Eintragsbefehle::hauptfensterVerstecken()
{
    // Hides the window only when the minimise setting is on; hauptfensterZeigen shows it without
    // that check, so it can follow every dialog.
    if (m_z.Menue_Minimize && m_fenster.hauptfenster())
        m_fenster.hauptfenster()->verstecken();
}

void Eintragsbefehle::hauptfensterZeigen()
{
    if (m_fenster.hauptfenster())
        m_fenster.hauptfenster()->zeigen();
}

// Loops while einmalHinzufuegen reports a save and Setup/Check_New is true; a missing setting
// counts as false, so by default one add is done.
void Eintragsbefehle::hinzufuegen()
{
    // With "weitere Eingaben vornehmen" ticked every saved entry opens the editor again.
    while (einmalHinzufuegen() && m_einstellungen.flag(u"Setup", u"Check_New").value_or(false)) {
    }
}

bool Eintragsbefehle::einmalHinzufuegen()
{
    // A fresh editor model for each add, given the current rows, the address check and the main
    // window.
    dialoge::EditorModell editor(m_einstellungen, m_dialoge, zufall(), m_liste.zeilen(), adressePruefen,
                                 m_fenster.hauptfenster(), editorUmgebung());
    const passwortdatei::DatumsFormat& format = m_liste.liste().datumsFormat();
    // Only the add dialog shows the "weitere Eingaben" box; its date line starts at today in the
    // file's cell form.
    editor.Check_New_sichtbar = true;
    editor.txt_Datum = format.zelle(heute());
    editor.titel = u"Eintrag hinzufügen"_s;
    editor.emailAuswahl = emailAuswahl();
    m_dialoge.zeigen(editor);
    // Adding does not hide the main window first, yet it is shown after the dialog whether or not
    // the user saved.
    hauptfensterZeigen();

    const bool gespeichert = editor.gespeichert();
    bool gespeichertUndWeiter = gespeichert;
    if (gespeichert) {
        sitzung::Zeile neu = zeileAusEditor(editor);
        // The day of the date line, written in the short date form until the next login.
        const QDate tag = format.lesen(editor.txt_Datum).value_or(heute());
        // A date line the format cannot read falls back to today, so the new row always gets a
        // day.
        neu.datumSetzen(tag, format.kurz(tag));
        const EintragsFenster::Aenderung ausgang = m_fenster.hinzufuegen(std::move(neu));
        // The new row is the marked one, also when another row has the same label. An entry the
        // file did not take is not in the list either, and the marking stays as it was.
        if (ausgang.gespeichert) {
            // Other marks are cleared so the new row is the only one marked; a negative row index
            // leaves no row current.
            m_liste.markierungLeeren();
            if (ausgang.zeile >= 0)
                m_liste.aktuelleZeileSetzen(ausgang.zeile);
        }
        m_fenster.befehleAktualisieren();
        // After a failed save the chain of "weitere Eingaben vornehmen" ends: the user reads why.
        gespeichertUndWeiter = ausgang.gespeichert;
    }
    m_fenster.listeFokussieren();
    m_fenster.anzahlAnzeigen();
    // False when the user cancelled or the file did not take the entry; either ends the loop in
    // hinzufuegen.
    return gespeichertUndWeiter;
}

void Eintragsbefehle::aendern()
{
    const int r = aktuelleZeile();
    if (r < 0)
        return;
    // A copy of the row as it was; ersetzen gets it together with the new row after the dialog.
    const sitzung::Zeile alt = m_liste.zeile(r);
    hauptfensterVerstecken();
    dialoge::EditorModell editor(m_einstellungen, m_dialoge, zufall(), m_liste.zeilen(), adressePruefen,
                                 m_fenster.hauptfenster(), editorUmgebung());
    const passwortdatei::DatumsFormat& format = m_liste.liste().datumsFormat();
    editor.titel = u"Eintrag bearbeiten"_s;
    editor.eingabeSetzen(0, alt[Spalte::Bezeichnung]);
    editor.kategorieSetzen(alt[Spalte::Kategorie]);
    editor.eingabeSetzen(1, alt[Spalte::Benutzername]);
    editor.eingabeSetzen(2, alt[Spalte::Passwort]);
    editor.eingabeSetzen(3, alt[Spalte::Kundennummer]);
    editor.eingabeSetzen(4, alt[Spalte::Webseite]);
    editor.eingabeSetzen(5, alt[Spalte::Email]);
    editor.eingabeSetzen(6, alt[Spalte::Sonstiges]);
    editor.emailAuswahl = emailAuswahl();
    editor.emailSetzen(alt[Spalte::Email]);
    // Shows the stored date with its age; this line is not read back on save, because the new row
    // always gets today.
    editor.txt_Datum = datumMitAlter(alt, heute(), format);
    m_dialoge.zeigen(editor);
    hauptfensterZeigen();

    if (editor.gespeichert()) {
        // Editing always makes today the date of the last change.
        sitzung::Zeile neu = zeileAusEditor(editor);
        neu.datumSetzen(heute(), format.zelle(heute()));
        // Marks are cleared only when the file took the change; the buttons are updated either
        // way.
        if (m_fenster.ersetzen(alt, std::move(neu)).gespeichert)
            m_liste.markierungLeeren();
        m_fenster.befehleAktualisieren();
    }
    m_fenster.listeFokussieren();
}

void Eintragsbefehle::loeschen()
{
    // Three cases: nothing marked gives a message, several marked are confirmed with one question
    // for all, and one marked is confirmed by its label. Both questions default to Nein.
    const int m = m_liste.markierteAnzahl();
    if (m == 0) {
        m_dialoge.zeigen({keinEintragMarkiertMeldung(), {}});
        return;
    }
    if (m > 1) {
        if (m_dialoge.zeigen({mehrereLoeschenFrage(), u"Löschen"_s, Symbol::Frage, Knoepfe::JaNein, Antwort::Nein}) ==
            Antwort::Ja) {
            std::vector<sitzung::Zeile> alte;
            alte.reserve(std::size_t(m));
            // Copies of all marked rows are collected first, then entfernen gets them in one call.
            for (int i = 0; i < m_liste.anzahl(); ++i) {
                if (m_liste.markiert(i))
                    alte.push_back(m_liste.zeile(i));
            }
            m_fenster.entfernen(alte);
            m_fenster.befehleAktualisieren();
        }
    } else {
        // The one marked row (the current row is the marked one when the list marks by itself).
        int r = aktuelleZeile();
        // When the current row is not the marked one, the first marked row in list order is used;
        // with m equal to 1 that is the only one.
        if (r < 0 || !m_liste.markiert(r)) {
            for (int i = 0; i < m_liste.anzahl(); ++i) {
                if (m_liste.markiert(i)) {
                    r = i;
                    break;
                }
            }
        }
        // Still -1 only when no row reports a mark; then nothing happens.
        if (r < 0)
            return;
        const sitzung::Zeile alt = m_liste.zeile(r);
        if (m_dialoge.zeigen({einenLoeschenFrage(alt[Spalte::Bezeichnung]), u"Löschen"_s, Symbol::Frage,
                              Knoepfe::JaNein, Antwort::Nein}) != Antwort::Ja)
            return;
        m_fenster.entfernen({alt});
        m_fenster.befehleAktualisieren();
    }
    // Reached after the several-rows question even when it was answered Nein, but not after a
    // declined single delete or the empty-mark message.
    m_fenster.listeFokussieren();
    m_fenster.anzahlAnzeigen();
}

void Eintragsbefehle::suchen()
{
    // Created on first use; later searches reuse the same model.
    if (!m_suche)
        m_suche = std::make_unique<dialoge::SuchModell>();
    m_suche->obenHalten = m_z.Vordergrund;
    m_suche->oeffnen();
    m_suche->aktivieren(); // every search starts with "alle Spalten durchsuchen"
    m_dialoge.zeigen(*m_suche);
    const QString begriff = m_suche->ergebnis();
    // The model reports a cancel by returning abbruchText as its result; any other text is
    // searched for.
    if (begriff != dialoge::SuchModell::abbruchText()) {
        m_liste.markierungLeeren();
        // Marks are cleared before the search, so a miss leaves no row marked and a hit becomes
        // the current row.
        const int r = m_liste.finden(begriff, m_suche->ergebnisSpalte());
        if (r < 0)
            m_dialoge.zeigen({nichtGefundenMeldung(), u"Suchen"_s, Symbol::Information});
        else
            m_liste.aktuelleZeileSetzen(r);
        m_fenster.befehleAktualisieren();
    }
    // The list gets the focus back after a cancel too.
    m_fenster.listeFokussieren();
}

void Eintragsbefehle::suchdialogVerwerfen()
{
    m_suche.reset();
}

void Eintragsbefehle::webseiteOeffnen()
{
    const int r = aktuelleZeile();
    if (r < 0)
        return;
    const QString& adresse = m_liste.zelle(r, passwortdatei::nr(Spalte::Webseite));
    if (adresse.isEmpty()) {
        m_dialoge.zeigen({keineWebseiteMeldung(), {}});
        return;
    }
    // Only web and mail addresses reach the desktop's opener; anything else is refused with a
    // message instead of being run as a program or opened as a file.
    const dialoge::ZuOeffnen ziel = dialoge::webadresseZumOeffnen(adresse);
    // When ok() is false, ziel carries the message to show. Otherwise the address is opened only
    // if an opener was handed in, and silently not at all without one.
    if (!ziel.ok()) {
        m_dialoge.zeigen({ziel.meldung, {}, Symbol::Ausrufezeichen});
        return;
    }
    if (m_desktop.oeffner)
        m_desktop.oeffner->oeffnen(ziel.adresse);
}

void Eintragsbefehle::betrachten()
{
    const int r = aktuelleZeile();
    if (r < 0)
        return;
    hauptfensterVerstecken();
    // Used only when the desktop lacks a clipboard or an opener. Both are declared before the
    // viewer, so they outlive it.
    KeineZwischenablage keineAblage;
    KeinOeffner keinOeffner;
    dialoge::BetrachterModell betrachter(m_dialoge, m_desktop.zwischenablage ? *m_desktop.zwischenablage : keineAblage,
                                         m_desktop.oeffner ? *m_desktop.oeffner : keinOeffner);
    const sitzung::Zeile& zeile = m_liste.zeile(r);
    // Copies the row's cells by index into Info, as many as Info holds.
    for (std::size_t i = 0; i < betrachter.Info.size(); ++i)
        betrachter.Info[i] = zeile[i];
    betrachter.titel = u"letzte Änderung am "_s + zeile[Spalte::Datum];
    betrachter.obenHalten = m_z.Vordergrund;
    m_dialoge.zeigen(betrachter);
    hauptfensterZeigen();
    m_fenster.listeFokussieren();
    // Typing starts only after the viewer has closed and the main window is shown again.
    if (betrachter.eintippenGewaehlt())
        eintippen();
}

void Eintragsbefehle::eintippen()
{
    const int r = aktuelleZeile();
    // Needs a current row and exactly one marked row; otherwise nothing happens and no status is
    // shown.
    if (r < 0 || m_liste.markierteAnzahl() != 1)
        return;
    const QString status =
        m_eintippen.eintippen(m_desktop.eintipper, m_liste.zeile(r),
                              m_z.offeneDatei ? m_z.offeneDatei->pfad() : QString(), m_fenster.hauptfenster());
    // An empty status line leaves the status bar as it is.
    if (!status.isEmpty())
        m_fenster.statusMelden(status);
}

void Eintragsbefehle::eintippenNachTitel()
{
    plattform::Eintipper* eintipper = m_desktop.eintipper;
    // This path checks the typer itself and shows the message when the desktop has none or cannot
    // type.
    if (!eintipper || !eintipper->moeglich()) {
        m_dialoge.zeigen({Eintippen::nichtMoeglichMeldung(), {}, plattform::Symbol::Ausrufezeichen});
        return;
    }
    std::uint64_t fenster = eintipper->fokusFenster();
    // When the focus is in no window or in one of the program's own, the last foreign window is
    // used; if that handle is also zero, the title stays empty.
    if (!fenster || eintipper->eigenesFenster(fenster))
        fenster = eintipper->letztesFremdesFenster();
    const QString titel = fenster ? eintipper->fensterTitel(fenster) : QString();
    std::vector<int> passende;
    for (int r = 0; r < m_liste.anzahl(); ++r) {
        const sitzung::Zeile& zeile = m_liste.zeile(r);
        // Each row is matched against the title by its label and web address; the matches keep
        // list order.
        if (dialoge::passtZuTitel(titel, zeile[Spalte::Bezeichnung], zeile[Spalte::Webseite]))
            passende.push_back(r);
    }
    if (passende.empty()) {
        m_fenster.statusMelden(Eintippen::keinTrefferText(titel));
        return;
    }
    // One match is typed without a question. With several, the choice lists "label (user)", or the
    // label alone when the user name is empty.
    int r = passende.front();
    if (passende.size() > 1) {
        QStringList eintraege;
        for (int p : passende) {
            const sitzung::Zeile& zeile = m_liste.zeile(p);
            eintraege << (zeile[Spalte::Benutzername].isEmpty()
                              ? zeile[Spalte::Bezeichnung]
                              : u"%1 (%2)"_s.arg(zeile[Spalte::Bezeichnung], zeile[Spalte::Benutzername]));
        }
        dialoge::EintragswahlModell wahl(eintraege);
        m_dialoge.zeigen(wahl);
        // Closing the choice without a pick types nothing. The chosen index maps back through
        // passende: with matches {2, 5, 9}, choice 1 gives row 5.
        if (!wahl.gewaehlt())
            return;
        r = passende[std::size_t(*wahl.gewaehlt())];
    }
    // The program's main window is not where the keys go: it stays as it is.
    const QString status = m_eintippen.eintippen(eintipper, m_liste.zeile(r),
                                                 m_z.offeneDatei ? m_z.offeneDatei->pfad() : QString(), nullptr);
    if (!status.isEmpty())
        m_fenster.statusMelden(status);
}

void Eintragsbefehle::drucken()
{
    // Without a printer from the desktop the command does nothing.
    if (!m_desktop.drucker)
        return;
    // A temporary Drucken object prints the whole list model.
    app::Drucken(m_dialoge, m_uhr, *m_desktop.drucker, m_liste).listeDrucken();
}

void Eintragsbefehle::generatorZeigen()
{
    // Ownership is shared with the Dialoge port through the shared pointer, so the model lives on
    // after this method returns.
    auto generator = std::make_shared<dialoge::GeneratorModell>(m_dialoge, zufall(), false);
    generator->obenHalten = m_z.Vordergrund;
    m_dialoge.nebenherZeigen(std::move(generator));
}

} // namespace app
