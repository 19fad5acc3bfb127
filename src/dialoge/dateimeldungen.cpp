/*
 * Turns a passwortdatei::Ergebnis into the text the program shows. meldungText sends a success to
 * erfolgText and a failure to grundText, which picks the text by its reason and fills in the path,
 * system error, row, character or key cost the result carries; a failed creation is framed by a
 * sentence of its own. zeichenText and zuLangText tell a fault in an entry's cell, marked by a
 * column of 0 or more, from one in the access data.
 */
#include "dateimeldungen.h"

#include "beschriftungen.h"

#include "passwortdatei/format.h"

using namespace Qt::Literals::StringLiterals;

namespace dialoge {

using passwortdatei::Ergebnis;
using passwortdatei::Grund;
using passwortdatei::Vorgang;
using passwortdatei::Zugangsfeld;
namespace container = passwortdatei::container;

namespace meldung {
QString nichtGefunden(const QString& pfad)
{
    // Lines in these messages are separated by \r; the path is shown as passwortdatei::anzeigePfad
    // gives it.
    return u"Die Datenbank \"%1\" wurde nicht gefunden.\rWechseln Sie zu einer anderen Datenbank oder erstellen Sie eine neue."_s
        .arg(passwortdatei::anzeigePfad(pfad));
}
QString keinePasswortdatei()
{
    return u"Dies ist keine gültige Passwort Datei!"_s;
}
QString ohneKennwortNichtVerschluesselbar()
{
    return u"Eine Datei ohne Master-Passwort kann nicht verschlüsselt werden."_s;
}
QString hoheKostenFrage(const container::KdfKosten& kosten)
{
    // The memory is rounded up to whole MiB: 65536 KiB gives 64, 65537 KiB gives 65.
    return u"Diese Datei verlangt %1 MiB und %2 Durchgänge; das kann %3 dauern. Fortfahren?"_s
        .arg((kosten.speicherKiB + 1023) / 1024)
        .arg(kosten.durchgaenge)
        .arg(container::dauerText(kosten));
}
QString hoheKosten(const container::KdfKosten& kosten)
{
    // The file's memory is rounded up to whole MiB, the default's is divided down.
    return u"Die Schlüsselableitung dieser Datei verlangt %1 MiB und %2 Durchgänge, mehr als die Vorgabe (%3 MiB, "
           u"%4 Durchgänge); das kann %5 dauern. Es wurde nichts abgeleitet."_s.arg((kosten.speicherKiB + 1023) / 1024)
               .arg(kosten.durchgaenge)
               .arg(container::StandardKosten.speicherKiB / 1024)
               .arg(container::StandardKosten.durchgaenge)
               .arg(container::dauerText(kosten));
}
QString schwacheKosten(const container::KdfKosten& kosten)
{
    const container::KdfKosten min = container::interaktiveKosten();
    // The file's memory is given in KiB as it is, so a value below one MiB still shows a figure
    // other than 0; the minimum is in whole MiB, rounded down.
    return u"Warnung: Die Schlüsselableitung mit %1 KiB und %2 Durchgängen liegt unter dem Mindestmaß von "
           u"libsodium für Anmeldungen (%3 MiB, %4 Durchgänge); wer die Datei bekommt, kann Master-Passwörter "
           u"viel schneller durchprobieren."_s.arg(kosten.speicherKiB)
               .arg(kosten.durchgaenge)
               .arg(min.speicherKiB / 1024)
               .arg(min.durchgaenge);
}
QString zeichenNichtSpeicherbar(const QString& feld, char32_t zeichen)
{
    // A control or formatting character (a direction override, say) is named by its code only.
    const QString code = u"U+%1"_s.arg(uint(zeichen), 4, 16, QChar(u'0')).toUpper();
    const int art = QChar::category(zeichen);
    const bool sichtbar = art != QChar::Other_Control && art != QChar::Other_Format && art != QChar::Other_Surrogate &&
                          art != QChar::Separator_Line && art != QChar::Separator_Paragraph;
    // The code has at least four upper-case hex digits: U+E9 becomes U+00E9, U+1F600 keeps its
    // five; a visible character is quoted before it, as in „é“ (U+00E9).
    const QString zeichenText = sichtbar ? u"„%1“ (%2)"_s.arg(QString::fromUcs4(&zeichen, 1), code) : code;
    return u"Im Feld „%1“ steht das Zeichen %2, das eine Passwortdatei nicht speichern kann. Bitte ersetzen Sie es; "
           u"es wurde nichts gespeichert."_s.arg(feld, zeichenText);
}
QString schluesselAbleiten()
{
    return u"Schlüssel wird abgeleitet …"_s;
}
QString verschluesseltSpeichern()
{
    return u"Die verschlüsselte Datei wird gespeichert …"_s;
}
QString importLaeuft()
{
    return u"Import läuft …"_s;
}
QString exportLaeuft()
{
    return u"Export läuft …"_s;
}
QString satzAnfuegen(const QString& text, const QString& satz)
{
    QString t = text;
    // Only trailing white space is dropped, and an empty or blank text yields satz alone. "Zugriff
    // verweigert" and "Bitte erneut versuchen." give "Zugriff verweigert. Bitte erneut
    // versuchen."; after ".", "!", "?" or "…" only a blank is put.
    while (!t.isEmpty() && t.back().isSpace())
        t.chop(1);
    if (t.isEmpty())
        return satz;
    const QChar ende = t.back();
    return t + (ende == u'.' || ende == u'!' || ende == u'?' || ende == u'…' ? u" "_s : u". "_s) + satz;
}

} // namespace meldung

namespace {

QString zugangsfeldName(Zugangsfeld feld)
{
    // Keins, and any value not listed, falls through to the empty name.
    switch (feld) {
    case Zugangsfeld::Keins:
        break;
    case Zugangsfeld::Bezeichnung:
        return u"Bezeichnung"_s;
    case Zugangsfeld::Benutzername:
        return u"Benutzername"_s;
    case Zugangsfeld::Passwort:
        return u"Passwort"_s;
    case Zugangsfeld::NeuesPasswort:
        return u"neues Passwort"_s;
    }
    return {};
}

QString zeichenText(const Ergebnis& e)
{
    // A column of 0 or more means the character lies in an entry's cell, named with the entry and
    // the column header; otherwise it lies in one of the access-data fields.
    if (e.spalte >= 0)
        return u"Eintrag „%1“: "_s.arg(e.eintrag) +
               meldung::zeichenNichtSpeicherbar(spaltenUeberschrift(e.spalte), e.zeichen);
    return meldung::zeichenNichtSpeicherbar(zugangsfeldName(e.zugangsfeld), e.zeichen);
}

QString zuLangText(const Ergebnis& e)
{
    // For a cell the limit is the format's capacity of that column. For access data a failed
    // creation gets the short text, which meldungText then puts inside its creation frame; any
    // other operation gets the text with the limits.
    if (e.spalte >= 0)
        return u"Eintrag „%1“, Spalte „%2“: der Text ist länger als %3 Zeichen"_s.arg(
            e.eintrag, spaltenUeberschrift(e.spalte), QString::number(passwortdatei::format::zellKapazitaet(e.spalte)));
    if (e.vorgang == Vorgang::Anlegen)
        return u"Bezeichnung, Benutzername oder Passwort ist zu lang"_s;
    return u"Bezeichnung (bis zu 50 Zeichen), Benutzername oder Passwort (je bis zu 30 Zeichen) ist zu lang."_s;
}

// Why an operation failed, without the frame of a failed creation.
QString grundText(const Ergebnis& e)
{
    // Grund::Keiner, and any value not listed, gives an empty text.
    switch (e.grund) {
    case Grund::Keiner:
        break;
    case Grund::NichtGefunden:
        return meldung::nichtGefunden(e.pfad);
    case Grund::ZuKurz:
        return u"Datei enthält nicht die benötigten Daten.\rWechseln Sie die Datenbank oder erstellen Sie eine neue."_s;
    case Grund::Systemfehler:
        // A file that could not be read also gets the advice to change databases, with the system
        // text in brackets on a second line.
        if (e.status == passwortdatei::Status::NichtLesbar)
            return u"Wechseln Sie die Datenbank oder erstellen Sie eine neue.\r(%1)"_s.arg(e.fehler.meldung());
        return e.fehler.meldung();
    case Grund::KeinePasswortdatei:
        return meldung::keinePasswortdatei();
    case Grund::Verschluesselt:
        return u"Die Datei ist verschlüsselt; melden Sie sich mit ihrem Master-Passwort an."_s;
    case Grund::KopfAbgelehnt:
        return e.fehler.meldung();
    case Grund::NichtEntschluesselbar:
        return u"Die verschlüsselte Datei lässt sich nicht entschlüsseln: sie ist beschädigt, oder ihre Zugangsdaten "
               u"wurden inzwischen geändert. Es wurde nichts verändert."_s;
    case Grund::InhaltBeschaedigt:
        return u"Die verschlüsselte Datei ist beschädigt: das Master-Passwort stimmt, aber ihr Inhalt lässt sich nicht "
               u"entschlüsseln. Die Datei wird nicht geöffnet; nehmen Sie eine Sicherungskopie."_s;
    case Grund::HoheKosten:
        return meldung::hoheKosten(e.kosten);
    case Grund::KeinSpeicherFuerSchluessel:
        return u"Für die Schlüsselableitung fehlt der Speicher; es wurde nichts verändert."_s;
    case Grund::AltesKennwortFalsch:
        return u"Ihr altes Passwort stimmt nicht, Zugangsdaten wurden nicht verändert."_s;
    case Grund::Vorhanden:
        return u"Die Datei ist bereits vorhanden"_s;
    case Grund::ZeichenNichtSpeicherbar:
        return zeichenText(e);
    case Grund::ZuLang:
        return zuLangText(e);
    case Grund::KeinDatensatz:
        // zeile is 0-based and shown 1-based: zeile 0 reads "Eintrag 1".
        return u"Eintrag %1 ist kein vollständiger Datensatz"_s.arg(e.zeile + 1);
    case Grund::OhneKennwortNichtVerschluesselbar:
        return meldung::ohneKennwortNichtVerschluesselbar();
    case Grund::MinutenKeineZahl:
        return u"Typen unverträglich"_s;
    case Grund::MinutenUeberlauf:
        return u"Überlauf"_s;
    case Grund::ExportNichtGeschrieben:
        return u"Die Exportdatei %1 konnte nicht geschrieben werden: %2"_s.arg(passwortdatei::anzeigePfad(e.pfad),
                                                                               e.fehler.meldung());
    }
    return {};
}

QString erfolgText(const Ergebnis& e)
{
    // Only creation and changed access data have a success text; any other success stays empty
    // unless the weak-cost warning is due, which then stands alone, and otherwise follows on a new
    // line.
    QString text;
    if (e.vorgang == Vorgang::Anlegen)
        text = u"Eine neue Datenbank wurde erstellt."_s;
    else if (e.vorgang == Vorgang::Zugangsdaten)
        text = u"Geänderte Zugangsdaten wurden übernommen."_s;
    if (e.schwacheKosten)
        text += (text.isEmpty() ? QString() : u"\r"_s) + meldung::schwacheKosten(e.kosten);
    return text;
}

} // namespace

QString meldungText(const Ergebnis& ergebnis)
{
    // A success never reaches grundText, so its reason is not looked at.
    if (ergebnis.ok())
        return erfolgText(ergebnis);
    // A character the code page lacks is named as it is; every other refusal to create a file says so first.
    if (ergebnis.vorgang == Vorgang::Anlegen && ergebnis.grund != Grund::ZeichenNichtSpeicherbar)
        return u"Datenbank konnte nicht korrekt erstellt werden!\r(%1)"_s.arg(grundText(ergebnis));
    return grundText(ergebnis);
}

} // namespace dialoge
