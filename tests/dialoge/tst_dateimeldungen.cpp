// The text of every engine result the flows show, byte for byte: the reason and its data become
// the same message whichever flow shows it, including the ones no flow test reaches (a full
// memory, a tampered row without its bytes, the frame of a failed creation).
#include "dialoge/dateimeldungen.h"

#include "plattform/systemfehler.h"

#include <QTest>

#include <cerrno>

using namespace Qt::Literals::StringLiterals;
using namespace passwortdatei;

// QTest::addColumn and QFETCH need Ergebnis registered as a metatype.
Q_DECLARE_METATYPE(passwortdatei::Ergebnis)

class TestDateimeldungen : public QObject
{
    Q_OBJECT

private slots:
    void meldungText_data();
    void meldungText();
};

void TestDateimeldungen::meldungText_data()
{
    QTest::addColumn<Ergebnis>("ergebnis");
    QTest::addColumn<QString>("text");

    // "\r" separates the lines of a message. %1 receives the reason, so every failed creation
    // shows the same frame around it.
    const QString nichtErstellt = u"Datenbank konnte nicht korrekt erstellt werden!\r(%1)"_s;
    const QString nichtSpeicherbar = u"Im Feld „%1“ steht das Zeichen %2, das eine Passwortdatei nicht speichern kann. "
                                     u"Bitte ersetzen Sie es; es wurde nichts gespeichert."_s;
    // The warning text below reads these values as 1 pass and 8 KiB.
    const container::KdfKosten schwach{1, 8};
    const QString warnung = u"Warnung: Die Schlüsselableitung mit 8 KiB und 1 Durchgängen liegt unter dem Mindestmaß "
                            u"von libsodium für Anmeldungen (64 MiB, 2 Durchgänge); wer die Datei bekommt, kann "
                            u"Master-Passwörter viel schneller durchprobieren."_s;

    // A default Ergebnis, success with no operation, produces an empty text, so nothing is shown.
    QTest::addRow("Erfolg ohne Text") << Ergebnis{} << QString();
    QTest::addRow("angelegt") << Ergebnis{.vorgang = Vorgang::Anlegen} << u"Eine neue Datenbank wurde erstellt."_s;
    QTest::addRow("angelegt, schwacher Schlüssel")
        << Ergebnis{.vorgang = Vorgang::Anlegen, .kosten = schwach, .schwacheKosten = true}
        << u"Eine neue Datenbank wurde erstellt.\r"_s + warnung;
    QTest::addRow("Zugangsdaten übernommen, schwacher Schlüssel")
        << Ergebnis{.vorgang = Vorgang::Zugangsdaten, .kosten = schwach, .schwacheKosten = true}
        << u"Geänderte Zugangsdaten wurden übernommen.\r"_s + warnung;
    // A successful encryption has no success line of its own, so only the warning remains.
    QTest::addRow("verschlüsselt, schwacher Schlüssel")
        << Ergebnis{.vorgang = Vorgang::Verschluesselung, .kosten = schwach, .schwacheKosten = true} << warnung;
    QTest::addRow("zu kurz") << Ergebnis{.status = Status::ZuKurz, .grund = Grund::ZuKurz}
                             << u"Datei enthält nicht die benötigten Daten.\rWechseln Sie die Datenbank oder "
                                u"erstellen Sie eine neue."_s;
    // A system error code is turned into text by systemFehlerText and placed in parentheses after
    // the advice.
    QTest::addRow("nicht lesbar")
        << Ergebnis{.status = Status::NichtLesbar, .grund = Grund::Systemfehler, .fehler = {EACCES, {}}}
        << u"Wechseln Sie die Datenbank oder erstellen Sie eine neue.\r(%1)"_s.arg(plattform::systemFehlerText(EACCES));
    // With code 0 and a text from the platform, that text is shown as it stands, without any
    // advice.
    QTest::addRow("Schreibfehler mit Text der Plattform")
        << Ergebnis{.status = Status::SchreibFehler, .grund = Grund::Systemfehler, .fehler = {0, u"gesperrt"_s}}
        << u"gesperrt"_s;
    QTest::addRow("ohne Schlüssel") << Ergebnis{.status = Status::Verschluesselt, .grund = Grund::Verschluesselt}
                                    << u"Die Datei ist verschlüsselt; melden Sie sich mit ihrem Master-Passwort an."_s;
    QTest::addRow("Kopf abgelehnt") << Ergebnis{.status = Status::Beschaedigt,
                                                .grund = Grund::KopfAbgelehnt,
                                                .fehler = {0, u"Kopf kaputt"_s}}
                                    << u"Kopf kaputt"_s;
    // Outside creation the memory reason stands alone; the next row wraps the same sentence in the
    // creation frame.
    QTest::addRow("kein Speicher beim Entsperren")
        << Ergebnis{.status = Status::NichtLesbar, .grund = Grund::KeinSpeicherFuerSchluessel}
        << u"Für die Schlüsselableitung fehlt der Speicher; es wurde nichts verändert."_s;
    QTest::addRow("kein Speicher beim Anlegen")
        << Ergebnis{.status = Status::SchreibFehler,
                    .grund = Grund::KeinSpeicherFuerSchluessel,
                    .vorgang = Vorgang::Anlegen}
        << nichtErstellt.arg(u"Für die Schlüsselableitung fehlt der Speicher; es wurde nichts verändert."_s);
    QTest::addRow("vorhanden beim Anlegen")
        << Ergebnis{.status = Status::Vorhanden, .grund = Grund::Vorhanden, .vorgang = Vorgang::Anlegen}
        << nichtErstellt.arg(u"Die Datei ist bereits vorhanden"_s);
    // A system error during creation, here EEXIST, also goes into the creation frame, with the
    // system text as the reason.
    QTest::addRow("beim Umbenennen erschienen") << Ergebnis{.status = Status::Vorhanden,
                                                            .grund = Grund::Systemfehler,
                                                            .vorgang = Vorgang::Anlegen,
                                                            .fehler = {EEXIST, {}}}
                                                << nichtErstellt.arg(plattform::systemFehlerText(EEXIST));
    QTest::addRow("ohne Kennwort beim Anlegen")
        << Ergebnis{.status = Status::Ungueltig,
                    .grund = Grund::OhneKennwortNichtVerschluesselbar,
                    .vorgang = Vorgang::Anlegen}
        << nichtErstellt.arg(u"Eine Datei ohne Master-Passwort kann nicht verschlüsselt werden."_s);
    QTest::addRow("zu lang beim Anlegen")
        << Ergebnis{.status = Status::Ungueltig, .grund = Grund::ZuLang, .vorgang = Vorgang::Anlegen}
        << nichtErstellt.arg(u"Bezeichnung, Benutzername oder Passwort ist zu lang"_s);
    // The same reason, ZuLang, gives a longer text with the limits when credentials are changed
    // than it does inside the creation frame.
    QTest::addRow("zu lang beim Ändern der Zugangsdaten")
        << Ergebnis{.status = Status::Ungueltig, .grund = Grund::ZuLang, .vorgang = Vorgang::Zugangsdaten}
        << u"Bezeichnung (bis zu 50 Zeichen), Benutzername oder Passwort (je bis zu 30 Zeichen) ist zu lang."_s;
    // A character the code page lacks is named without the frame of a failed creation.
    QTest::addRow("Zeichen beim Anlegen") << Ergebnis{.status = Status::Ungueltig,
                                                      .grund = Grund::ZeichenNichtSpeicherbar,
                                                      .vorgang = Vorgang::Anlegen,
                                                      .zugangsfeld = Zugangsfeld::Benutzername,
                                                      .zeichen = U'Ж'}
                                          << nichtSpeicherbar.arg(u"Benutzername"_s, u"„Ж“ (U+0416)"_s);
    // This character is named only by its code point, whereas Ж is shown in quotes before its code
    // point.
    QTest::addRow("Zeichen im neuen Passwort") << Ergebnis{.status = Status::Ungueltig,
                                                           .grund = Grund::ZeichenNichtSpeicherbar,
                                                           .zugangsfeld = Zugangsfeld::NeuesPasswort,
                                                           .zeichen = U'\u202E'}
                                               << nichtSpeicherbar.arg(u"neues Passwort"_s, u"U+202E"_s);
    // With an entry set, the message is prefixed with the entry name. Column 7 is named
    // "sonstiges"; the row number does not appear.
    QTest::addRow("Zeichen in einer Zelle")
        << Ergebnis{.status = Status::Ungueltig,
                    .grund = Grund::ZeichenNichtSpeicherbar,
                    .eintrag = u"Bank"_s,
                    .zeile = 4,
                    .spalte = 7,
                    .zeichen = U'Ж'}
        << u"Eintrag „Bank“: "_s + nichtSpeicherbar.arg(u"sonstiges"_s, u"„Ж“ (U+0416)"_s);
    // Column 2 is named "Benutzername" in the text, and the limit given for a cell is 50
    // characters.
    QTest::addRow("Zelle zu lang")
        << Ergebnis{.status = Status::Ungueltig, .grund = Grund::ZuLang, .eintrag = u"Bank"_s, .zeile = 4, .spalte = 2}
        << u"Eintrag „Bank“, Spalte „Benutzername“: der Text ist länger als 50 Zeichen"_s;
    // The row is counted from zero and shown from one, so zeile 2 becomes "Eintrag 3".
    QTest::addRow("kein Datensatz") << Ergebnis{.status = Status::Ungueltig, .grund = Grund::KeinDatensatz, .zeile = 2}
                                    << u"Eintrag 3 ist kein vollständiger Datensatz"_s;
    // The two minute reasons under Status::Teilweise produce only the short texts "Typen
    // unverträglich" and "Überlauf".
    QTest::addRow("Minuten keine Zahl") << Ergebnis{.status = Status::Teilweise, .grund = Grund::MinutenKeineZahl}
                                        << u"Typen unverträglich"_s;
    QTest::addRow("Minuten zu groß") << Ergebnis{.status = Status::Teilweise, .grund = Grund::MinutenUeberlauf}
                                     << u"Überlauf"_s;
    // An export failure names the target path and appends the system text for the code.
    QTest::addRow("Export") << Ergebnis{.status = Status::SchreibFehler,
                                        .grund = Grund::ExportNichtGeschrieben,
                                        .fehler = {ENOSPC, {}},
                                        .pfad = u"/tmp/a.csv"_s}
                            << u"Die Exportdatei /tmp/a.csv konnte nicht geschrieben werden: %1"_s.arg(
                                   plattform::systemFehlerText(ENOSPC));
}

void TestDateimeldungen::meldungText()
{
    QFETCH(Ergebnis, ergebnis);
    QFETCH(QString, text);
    // The message depends only on the Ergebnis; no flow or dialog is involved.
    QCOMPARE(dialoge::meldungText(ergebnis), text);
}

// No widgets are needed, so a QCoreApplication-based main is enough.
QTEST_GUILESS_MAIN(TestDateimeldungen)
#include "tst_dateimeldungen.moc"
