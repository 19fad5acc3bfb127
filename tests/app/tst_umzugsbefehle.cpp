// "Importieren …" and "Exportieren …" of the menu "Datei" with scripted dialogs on a real file:
// the user's choice about entries that would not survive, the one rewrite, and the export of
// the marked rows after the warning into a new file, never through a link or over a password file.
#include "dateibauer.h"
#include "skriptdialoge.h"

#include "app/umzugsbefehle.h"
#include "dialoge/importmodell.h"
#include "passwortdatei/offenedatei.h"
#include "passwortdatei/passwortdatei.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using namespace Qt::Literals::StringLiterals;
using namespace passwortdatei;
using dialoge::ImportModell;
using plattform::Antwort;

namespace {

testhilfe::EintragDaten eintrag(const QByteArray& bezeichnung, const QByteArray& adresse)
{
    testhilfe::EintragDaten e;
    e.felder = {{0, bezeichnung}, {2, "max"}, {3, "pw"}, {5, adresse}};
    return e;
}

} // namespace

class TestUmzugsbefehle : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void importieren_data();
    void importieren();
    void importAusGeraet();
    void exportMarkierterZeilen();
    void exportNachWarnungAbgelehnt();
    void exportFormatNachDateityp_data();
    void exportFormatNachDateityp();
    void exportZiel_data();
    void exportZiel();
    void abmeldungImDateidialog();

private:
    QString pfad(const QString& name = u"test.passwort"_s) const { return m_dir.filePath(name); }
    QStringList bezeichnungenImFile() const;

    // Created once with the test object, so every test function and data row shares this
    // directory; init rewrites test.passwort each time, but other files stay until a row removes
    // them.
    QTemporaryDir m_dir;
    testhilfe::SkriptDialoge m_dialoge;
    std::unique_ptr<sitzung::ListenModell> m_liste;
    std::unique_ptr<OffeneDatei> m_datei;
    std::unique_ptr<sitzung::Eintragsspeicher> m_speicher;
    std::unique_ptr<app::Umzugsbefehle> m_befehle;
    // Read by the predicate given to Umzugsbefehle in init; abmeldungImDateidialog sets it to
    // false from inside a dialog callback to end the session.
    bool m_sitzungLaeuft = true;
};

void TestUmzugsbefehle::init()
{
    QVERIFY(m_dir.isValid());
    // Clears every scripted answer, expectation and record left by the previous row before new
    // ones are queued.
    m_dialoge = {};
    QVERIFY(testhilfe::schreiben(
        pfad(), testhilfe::datei({}, {eintrag("Bank", "https://bank.de"), eintrag("Amazon", "https://amazon.de")})));
    // A temporary OffeneDatei only reads the freshly written file for its rows and stand; the
    // store below writes through its own instance.
    const Ladung ladung = OffeneDatei(pfad()).laden();
    QVERIFY(ladung.ergebnis.ok());
    m_liste = std::make_unique<sitzung::ListenModell>();
    m_liste->zeilenSetzen(ladung.zeilen);
    m_speicher = std::make_unique<sitzung::Eintragsspeicher>(*m_liste, m_dialoge);
    m_datei = std::make_unique<OffeneDatei>(pfad());
    // The instance the store uses is given the stand just loaded, so it starts from the same state
    // the list was filled from.
    m_datei->standMerken(ladung.stand);
    m_speicher->dateiSetzen(m_datei.get(), 4711);
    m_sitzungLaeuft = true;
    // The command object only sees the dialogs and the list; new entries reach the file through
    // the store's mehrereHinzufuegen, and it checks the session through the second callback.
    m_befehle = std::make_unique<app::Umzugsbefehle>(
        m_dialoge, *m_liste, [this](const auto& erzeugen) { return m_speicher->mehrereHinzufuegen(erzeugen); },
        [this] { return m_sitzungLaeuft; });
}

void TestUmzugsbefehle::cleanup()
{
    // Fails the test if any queued expectation or scripted choice was never used, and reports
    // which ones.
    QVERIFY2(m_dialoge.erledigt(), qPrintable(m_dialoge.bericht()));
}

QStringList TestUmzugsbefehle::bezeichnungenImFile() const
{
    QStringList b;
    // Reloads the file from disk each time, so the result shows what was really written, not what
    // the in-memory list holds.
    for (const Zeile& z : OffeneDatei(pfad()).laden().zeilen)
        b << z[Spalte::Bezeichnung];
    return b;
}

void TestUmzugsbefehle::importieren_data()
{
    QTest::addColumn<QByteArray>("quelle");
    QTest::addColumn<int>("wahl"); // -1: no dialog expected
    QTest::addColumn<QStringList>("bezeichnungen");
    QTest::addColumn<QString>("meldung"); // empty: none

    const QByteArray mitLanger = "name,url,username,password\nNeu,https://neu.de,u,p\nLang,https://lang.de/" +
                                 QByteArray(60, 'x') + ",u,p\nBank,https://bank.de,max,anders\n";
    // Skipping drops both findings, so only "Neu" is added. Wherever the file was written, the
    // expected lists are in sorted order, while unchanged rows keep the original Bank, Amazon
    // order.
    QTest::newRow("überspringen") << mitLanger << int(ImportModell::Wahl::Ueberspringen)
                                  << QStringList{u"Amazon"_s, u"Bank"_s, u"Neu"_s}
                                  << u"1 Eintrag importiert, 2 übersprungen"_s;
    // Kürzen keeps all three rows, the duplicate Bank included, and counts the shortened address
    // as the one adjusted entry.
    QTest::newRow("kürzen") << mitLanger << int(ImportModell::Wahl::Kuerzen)
                            << QStringList{u"Amazon"_s, u"Bank"_s, u"Bank"_s, u"Lang"_s, u"Neu"_s}
                            << u"3 Einträge importiert, 0 übersprungen, 1 gekürzt oder angepasst."_s;
    // Cancelling shows no message and leaves the file in its original order.
    QTest::newRow("abbrechen") << mitLanger << int(ImportModell::Wahl::Abbrechen) << QStringList{u"Bank"_s, u"Amazon"_s}
                               << QString();
    // Without findings the choice window must not appear; the -1 also skips the check of the
    // findings list.
    QTest::newRow("alles passt") << QByteArray("name,url,username,password\nNeu,https://neu.de,u,p\n") << -1
                                 << QStringList{u"Amazon"_s, u"Bank"_s, u"Neu"_s}
                                 << u"1 Eintrag importiert, 0 übersprungen"_s;
    QTest::newRow("fehlerhafte Datei") << QByteArray("name,url,username,password\n\"Neu,https://neu.de,u,p\n") << -1
                                       << QStringList{u"Bank"_s, u"Amazon"_s}
                                       << u"Zeile 2: Das Anführungszeichen am Anfang eines Feldes"_s;
}

void TestUmzugsbefehle::importieren()
{
    QFETCH(QByteArray, quelle);
    QFETCH(int, wahl);
    QFETCH(QStringList, bezeichnungen);
    QFETCH(QString, meldung);
    QVERIFY(testhilfe::schreiben(pfad(u"quelle.csv"_s), quelle));
    m_dialoge.dateiWaehlen(pfad(u"quelle.csv"_s));
    QStringList liste;
    // A choice window is scripted only for rows that expect one; if it appeared in another row, it
    // would be recorded in m_dialoge.fehler.
    if (wahl >= 0) {
        m_dialoge.skript<ImportModell>([wahl, &liste](ImportModell& m) {
            // The findings are copied before any choice is made, so all three choice rows compare
            // the same two lines.
            liste = m.List_Befunde;
            if (ImportModell::Wahl(wahl) == ImportModell::Wahl::Kuerzen)
                m.cmdKuerzen();
            else if (ImportModell::Wahl(wahl) == ImportModell::Wahl::Ueberspringen)
                m.cmdUeberspringen();
            // Abbrechen: the window is closed.
        });
    }
    if (!meldung.isEmpty())
        m_dialoge.erwarten(meldung);
    m_befehle->importieren(m_dir.path(), QDate(2026, 12, 13), false);
    QVERIFY2(m_dialoge.fehler.isEmpty(), qPrintable(m_dialoge.fehler.join(u'\n')));
    if (wahl >= 0)
        QCOMPARE(liste, QStringList({u"Eintrag 2 „Lang“: Webseite zu lang (76 statt höchstens 50 Zeichen)"_s,
                                     u"Eintrag 3 „Bank“: gleicht einem vorhandenen Eintrag (Bezeichnung, "
                                     u"Benutzername und Webseite)"_s}));
    QCOMPARE(bezeichnungenImFile(), bezeichnungen);
    // The in-memory list must grow by exactly the number of rows added to the file.
    QCOMPARE(int(m_liste->zeilen().size()), int(bezeichnungen.size()));
}

// A device is refused before anything is read (reading /dev/zero would never end).
void TestUmzugsbefehle::importAusGeraet()
{
    m_dialoge.dateiWaehlen(u"/dev/zero"_s);
    m_dialoge.erwarten(u"/dev/zero ist keine gewöhnliche Datei, sondern ein Gerät"_s);
    m_befehle->importieren(m_dir.path(), QDate(2026, 12, 13), false);
    QVERIFY2(m_dialoge.fehler.isEmpty(), qPrintable(m_dialoge.fehler.join(u'\n')));
    // The file is untouched, so the original order Bank, Amazon remains.
    QCOMPARE(bezeichnungenImFile(), QStringList({u"Bank"_s, u"Amazon"_s}));
}

void TestUmzugsbefehle::exportMarkierterZeilen()
{
    const int amazon = m_liste->finden(u"Amazon", 1);
    QVERIFY(amazon >= 0);
    // Only the Amazon row is marked, which is why the warning speaks of the single marked entry
    // rather than all entries.
    m_liste->markierungUebernehmen({amazon}, amazon);
    m_dialoge.erwarten(u"Der markierte Eintrag wird exportiert. Fortfahren?"_s, Antwort::Ja);
    m_dialoge.speicherortWaehlen(pfad(u"export.xml"_s));
    m_dialoge.erwarten(u"1 Eintrag wurde nach "_s + pfad(u"export.xml"_s) + u" exportiert."_s);
    m_befehle->exportieren(u"Test"_s, m_dir.path());
    QVERIFY2(m_dialoge.fehler.isEmpty(), qPrintable(m_dialoge.fehler.join(u'\n')));
    QFile f(pfad(u"export.xml"_s));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray xml = f.readAll();
    QVERIFY(xml.contains("<Value>Amazon</Value>"));
    // Confirms that only the marked row was written, not the whole list.
    QVERIFY(!xml.contains("<Value>Bank</Value>"));
    // Read and write for the owner only (the user bits mirror the owner's).
    QCOMPARE(f.permissions() & 0x0FFF, QFileDevice::ReadUser | QFileDevice::WriteUser);
}

void TestUmzugsbefehle::exportFormatNachDateityp_data()
{
    QTest::addColumn<QString>("name");      // as typed in the save dialog
    QTest::addColumn<QString>("typ");       // the file type chosen there
    QTest::addColumn<QString>("datei");     // the file written
    QTest::addColumn<QByteArray>("anfang"); // how it starts
    const QString csv = u"KeePassXC-CSV (*.csv)"_s;
    const QString xml = u"KeePass-XML (*.xml)"_s;
    // Without an extension, the extension of the chosen type is appended. A .txt name keeps its
    // name but takes the chosen format. A .xml or .csv extension in any case decides the format
    // over the chosen type.
    QTest::addRow("ohne Endung, XML gewählt") << u"ausgabe"_s << xml << u"ausgabe.xml"_s << QByteArray("<?xml");
    QTest::addRow("ohne Endung, CSV gewählt") << u"ausgabe"_s << csv << u"ausgabe.csv"_s << QByteArray("\"Group\"");
    QTest::addRow("andere Endung, XML gewählt") << u"ausgabe.txt"_s << xml << u"ausgabe.txt"_s << QByteArray("<?xml");
    QTest::addRow("Endung .XML, CSV gewählt") << u"ausgabe.XML"_s << csv << u"ausgabe.XML"_s << QByteArray("<?xml");
    QTest::addRow("Endung .csv, XML gewählt") << u"ausgabe.csv"_s << xml << u"ausgabe.csv"_s << QByteArray("\"Group\"");
}

void TestUmzugsbefehle::exportFormatNachDateityp()
{
    QFETCH(QString, name);
    QFETCH(QString, typ);
    QFETCH(QString, datei);
    QFETCH(QByteArray, anfang);
    // With no row marked, the warning covers all entries of the list, here two.
    m_dialoge.erwarten(u"Alle 2 Einträge werden exportiert. Fortfahren?"_s, Antwort::Ja);
    m_dialoge.speicherortWaehlen(pfad(name), typ);
    m_dialoge.erwarten(u"2 Einträge wurden nach "_s + pfad(datei) + u" exportiert."_s);
    m_befehle->exportieren(u"Test"_s, m_dir.path());
    QVERIFY2(m_dialoge.fehler.isEmpty(), qPrintable(m_dialoge.fehler.join(u'\n')));
    QVERIFY2(testhilfe::lesen(pfad(datei)).startsWith(anfang), testhilfe::lesen(pfad(datei)).left(40).constData());
    // When an extension was appended, nothing may also have been created under the name as typed.
    if (datei != name)
        QVERIFY(!QFileInfo::exists(pfad(name)));
    // The output is removed so the next row starts without a file at that name.
    QVERIFY(QFile::remove(pfad(datei)));
}

void TestUmzugsbefehle::exportNachWarnungAbgelehnt()
{
    m_dialoge.erwarten(u"Alle 2 Einträge werden exportiert."_s, Antwort::Nein);
    m_befehle->exportieren(u"Test"_s, m_dir.path());
    // No save dialog followed (an unexpected one would be noted).
    QVERIFY2(m_dialoge.fehler.isEmpty(), qPrintable(m_dialoge.fehler.join(u'\n')));
    // Only the plaintext warning was shown; refusing it ends the command before any save dialog.
    QCOMPARE(m_dialoge.gezeigt.size(), std::size_t(1));
    QVERIFY(m_dialoge.gezeigt.front().text.contains(u"im Klartext"_s));
}

void TestUmzugsbefehle::exportZiel_data()
{
    QTest::addColumn<QString>("falle");   // what is at the chosen place
    QTest::addColumn<int>("antwort");     // to the question whether to replace it; -1: no question
    QTest::addColumn<QString>("meldung"); // the last message
    QTest::addColumn<bool>("geschrieben");

    // Each row puts something at the target. "datei" makes export.csv a second hard link to
    // arbeit.txt. "verweis" makes it a symbolic link. The last two rows choose the password file
    // itself or its lock file.
    QTest::newRow("frei") << u""_s << -1 << u"2 Einträge wurden nach"_s << true;
    QTest::newRow("eigene Datei ersetzt") << u"datei"_s << int(Antwort::Ja) << u"2 Einträge wurden nach"_s << true;
    QTest::newRow("eigene Datei behalten") << u"datei"_s << int(Antwort::Nein) << QString() << false;
    QTest::newRow("Verweis") << u"verweis"_s << -1 << u"ist ein symbolischer Verweis"_s << false;
    QTest::newRow("die Passwortdatei") << u"passwortdatei"_s << -1 << u"ist eine Passwortdatei"_s << false;
    QTest::newRow("ihre Sperrdatei") << u"sperrdatei"_s << -1 << u"Sperrdatei"_s << false;
}

void TestUmzugsbefehle::exportZiel()
{
    QFETCH(QString, falle);
    QFETCH(int, antwort);
    QFETCH(QString, meldung);
    QFETCH(bool, geschrieben);
    // An own file with a second name, and a file a link points to.
    const QString arbeit = pfad(u"arbeit.txt"_s);
    // arbeit.txt is rewritten in every row, and its content is checked at the end to prove no
    // export wrote through a link to it.
    QVERIFY(testhilfe::schreiben(arbeit, "Meine Arbeit"));
    QString ziel = pfad(u"export.csv"_s);
    ::unlink(QFile::encodeName(ziel).constData()); // left by the row before
    if (falle == u"datei"_s)
        QVERIFY(::link(QFile::encodeName(arbeit).constData(), QFile::encodeName(ziel).constData()) == 0);
    else if (falle == u"verweis"_s)
        QVERIFY(QFile::link(arbeit, ziel));
    else if (falle == u"passwortdatei"_s)
        ziel = pfad();
    else if (falle == u"sperrdatei"_s)
        ziel = pfad(u".test.passwort.lock"_s);
    const QByteArray passwortdatei = testhilfe::lesen(pfad());
    // Captures ziel by reference, so it describes the final target after the reassignments above:
    // the link target, the file's bytes, or "fehlt" when nothing is there.
    const auto zustand = [&ziel] {
        const QFileInfo info(ziel);
        return info.isSymLink() ? u"-> "_s + info.symLinkTarget()
               : info.exists()  ? QString::fromLatin1(testhilfe::lesen(ziel))
                                : u"fehlt"_s;
    };
    const QString vorher = zustand();

    m_dialoge.erwarten(u"Alle 2 Einträge werden exportiert."_s, Antwort::Ja);
    m_dialoge.speicherortWaehlen(ziel);
    // The replace question is expected only when a plain file already sits at the target; links
    // and password files are refused with a message instead.
    if (antwort >= 0)
        m_dialoge.erwarten(u"gibt es bereits.\rMöchten Sie sie ersetzen?"_s, Antwort(antwort));
    if (!meldung.isEmpty())
        m_dialoge.erwarten(meldung);
    m_befehle->exportieren(u"Test"_s, m_dir.path());
    QVERIFY2(m_dialoge.fehler.isEmpty(), qPrintable(m_dialoge.fehler.join(u'\n')));
    // The desktop's dialog leaves the question to the export, which asks against what is there.
    QVERIFY(!m_dialoge.letztesVorhandeneFragen);
    // The last message reports that nothing was exported exactly in the refused rows. When the
    // user keeps the existing file, no message is expected, and the replace question is the last
    // dialog shown.
    QCOMPARE(m_dialoge.gezeigt.back().text.contains(u"Es wurde nichts exportiert."_s),
             !meldung.isEmpty() && !geschrieben);

    QCOMPARE(testhilfe::lesen(arbeit), QByteArray("Meine Arbeit"));
    // The password file must stay byte-for-byte the same in every row, including the rows that
    // target it or its lock file.
    QCOMPARE(testhilfe::lesen(pfad()), passwortdatei);
    if (geschrieben) {
        const QFileInfo info(ziel);
        // Replacing a hard-linked name must leave a new, separate file there; arbeit.txt keeping
        // "Meine Arbeit" shows the old inode was not overwritten.
        QVERIFY(!info.isSymLink());
        // Masking with 0x0FFF removes the owner bits and keeps the user, group and other bits, so
        // group and other must have no rights.
        QCOMPARE(info.permissions() & 0x0FFF, QFileDevice::ReadUser | QFileDevice::WriteUser);
        QVERIFY(testhilfe::lesen(ziel).startsWith("\"Group\""));
        QVERIFY(m_dialoge.gezeigt.back().text.contains(ziel));
    } else {
        // Refused or declined targets must look exactly as before: the same link, the same bytes,
        // or still absent.
        QCOMPARE(zustand(), vorher);
    }
}

// The screen lock or the auto-logout ends the session while the file dialog is open: the command
// ends there, the export writes nothing and the import adds nothing.
void TestUmzugsbefehle::abmeldungImDateidialog()
{
    const auto abmelden = [this] {
        m_sitzungLaeuft = false;
    };
    m_dialoge.erwarten(u"Alle 2 Einträge werden exportiert. Fortfahren?"_s, Antwort::Ja);
    // The third argument runs while the save dialog is open and ends the session before the export
    // could write.
    m_dialoge.speicherortWaehlen(pfad(u"export.csv"_s), {}, abmelden);
    m_befehle->exportieren(u"Test"_s, m_dir.path());
    QVERIFY(!QFile::exists(pfad(u"export.csv"_s)));

    // The snapshot is taken after the export attempt, so the import is checked against the file
    // exactly as it stood when the import began.
    const QByteArray vorher = testhilfe::lesen(pfad());
    QVERIFY(testhilfe::schreiben(pfad(u"neu.csv"_s), "Title,Username,Password,URL,Notes\nNeu,u,p,,\n"));
    // The session is restored so the import starts normally; it is ended again inside its own file
    // dialog.
    m_sitzungLaeuft = true;
    m_dialoge.dateiWaehlen(pfad(u"neu.csv"_s), abmelden);
    m_befehle->importieren(m_dir.path(), QDate(2026, 12, 13), false);
    QVERIFY2(m_dialoge.fehler.isEmpty(), qPrintable(m_dialoge.fehler.join(u'\n')));
    QCOMPARE(testhilfe::lesen(pfad()), vorher);
}

// Qt Test runs the slots without a GUI application; the dialogs are all scripted through
// m_dialoge.
QTEST_GUILESS_MAIN(TestUmzugsbefehle)
#include "tst_umzugsbefehle.moc"
