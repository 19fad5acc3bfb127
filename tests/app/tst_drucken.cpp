// Printing the marked entries as the user goes through it: the questions with scripted answers,
// the document handed to a printer double, and the PDF offered when there is no printer or the
// printer refuses the job, written as a new 0600 file and never through a link at its name.
#include "skriptdialoge.h"

#include "app/drucken.h"

#include "dateibauer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using app::Drucken;
using plattform::Antwort;
using plattform::Druckdokument;
using plattform::DruckErgebnis;
using sitzung::Zeile;

namespace {

// Keeps every document it is given; answers as set.
class MerkenderDrucker final : public plattform::Drucker
{
public:
    // Setting vorhanden to false makes the flow find no printer, which leads straight to the PDF
    // offer.
    bool druckerVorhanden() override { return vorhanden; }
    // The document is recorded before the answer is given, so a refused job still counts in
    // gedruckt. An empty druckFehler means success.
    DruckErgebnis drucken(const Druckdokument& d) override
    {
        gedruckt.push_back(d);
        return druckFehler.isEmpty() ? DruckErgebnis{} : DruckErgebnis{false, druckFehler};
    }
    // The same fixed bytes are filled in even when a failure is reported. The test can therefore
    // tell from the file on disk whether the flow wrote them.
    DruckErgebnis pdfErzeugen(const Druckdokument& d, QByteArray& bytes) override
    {
        pdf.push_back(d);
        bytes = "%PDF-1.4 Seiten";
        return pdfFehler.isEmpty() ? DruckErgebnis{} : DruckErgebnis{false, pdfFehler};
    }

    bool vorhanden = true;
    QString druckFehler;
    QString pdfFehler;
    // One element per call, in call order. The tests count calls through the sizes of these
    // vectors.
    std::vector<Druckdokument> gedruckt;
    std::vector<Druckdokument> pdf;
};

// This question comes first on every print that has marked entries, and scripted answers are
// matched against it.
const QString passwoerterFrage = u"Möchten Sie die Passwörter mit ausdrucken?"_s;
const QString fertig = u"Druckauftrag fertig."_s;

// Reduces a document to its line texts, so that whole pages can be compared as string lists.
QStringList texte(const Druckdokument& d)
{
    QStringList t;
    for (const auto& z : d.zeilen)
        t << z.text;
    return t;
}

} // namespace

class TestDrucken : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void nichtsMarkiert();
    void abbrechenDrucktNichts();
    void markierteInListenfolge_data();
    void markierteInListenfolge();
    void ohneDruckerOderMitFehler_data();
    void ohneDruckerOderMitFehler();
    void frageMitAbbrechenAlsStandard();

private:
    // The last index passed becomes the current row. Callers must pass at least one index, because
    // back() on an empty vector is undefined.
    void markieren(const std::vector<int>& zeilen) { m_liste->markierungUebernehmen(zeilen, zeilen.back()); }
    // Each call builds a new Drucken over the shared doubles. The German locale matches the German
    // date texts that the expectations use.
    Drucken ablauf() { return Drucken(m_dialoge, m_uhr, m_drucker, *m_liste, QLocale(QLocale::German)); }

    testhilfe::SkriptDialoge m_dialoge;
    testhilfe::FesteUhr m_uhr;
    MerkenderDrucker m_drucker;
    std::unique_ptr<sitzung::ListenModell> m_liste;
    QTemporaryDir m_ordner; // where the PDF goes
};

// This runs before each test and each data row. The temporary folder lives as long as the test
// object, so a PDF or link left by an earlier row would otherwise already sit at the target.
void TestDrucken::init()
{
    m_dialoge = {};
    m_drucker = {};
    QVERIFY(m_ordner.isValid());
    for (const QString& name : QDir(m_ordner.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        QVERIFY(QFile::remove(m_ordner.filePath(name)));
    // arbeit.txt is the target of the symbolic link in one row. Its content is checked afterwards
    // to show that nothing was written through the link.
    QVERIFY(testhilfe::schreiben(m_ordner.filePath(u"arbeit.txt"_s), "Meine Arbeit"));
    m_liste = std::make_unique<sitzung::ListenModell>(QLocale(QLocale::German));
    // Added out of order: the list sorts them by label.
    m_liste->zeilenSetzen({
        Zeile{u"Gamma"_s, u"K"_s, u"gina"_s, u"pw-gamma"_s, {}, u"gamma.example"_s, {}, {}, u"03.Dez.2026"_s},
        Zeile{u"Alpha"_s, u"K"_s, u"anna"_s, u"pw-alpha"_s, u"A-1"_s, {}, {}, {}, u"01.Dez.2026"_s},
        Zeile{u"Beta"_s, u"K"_s, u"bert"_s, u"pw-beta"_s, {}, {}, {}, u"Notiz"_s, u"02.Dez.2026"_s},
    });
}

void TestDrucken::cleanup()
{
    // Fails with bericht as the message if any scripted dialog step is left over after the test.
    QVERIFY2(m_dialoge.erledigt(), qPrintable(m_dialoge.bericht()));
}

// With nothing marked, only an information message appears, and neither the printer nor the PDF
// path is used.
void TestDrucken::nichtsMarkiert()
{
    m_liste->markierungLeeren();
    m_dialoge.erwarten(u"Es sind keine Einträge markiert."_s);
    ablauf().listeDrucken();
    QVERIFY2(m_dialoge.erledigt(), qPrintable(m_dialoge.bericht()));
    QCOMPARE(m_dialoge.gezeigt.front().symbol, plattform::Symbol::Information);
    QVERIFY(m_drucker.gedruckt.empty());
    QVERIFY(m_drucker.pdf.empty());
}

// Cancelling the password question ends the flow at once: exactly one dialog is shown and nothing
// is printed.
void TestDrucken::abbrechenDrucktNichts()
{
    markieren({0});
    m_dialoge.erwarten(passwoerterFrage, Antwort::Abbrechen);
    ablauf().listeDrucken();
    QVERIFY2(m_dialoge.erledigt(), qPrintable(m_dialoge.bericht()));
    QCOMPARE(m_dialoge.gezeigt.size(), 1u);
    QVERIFY(m_drucker.gedruckt.empty());
}

// Checks the form of the question: Ja, Nein and Abbrechen buttons, Abbrechen as the default
// answer, and no title.
void TestDrucken::frageMitAbbrechenAlsStandard()
{
    markieren({1});
    m_dialoge.erwarten(passwoerterFrage, Antwort::Nein);
    m_dialoge.erwarten(fertig);
    ablauf().listeDrucken();
    QVERIFY2(m_dialoge.erledigt(), qPrintable(m_dialoge.bericht()));
    const plattform::Meldung& frage = m_dialoge.gezeigt.front();
    QCOMPARE(frage.knoepfe, plattform::Knoepfe::JaNeinAbbrechen);
    QCOMPARE(frage.standard, Antwort::Abbrechen);
    QVERIFY(frage.titel.isEmpty());
}

// Both rows mark Alpha and Gamma, leaving Beta out. A field that is empty gives no line: Alpha has
// no web page and Gamma no customer number. Each entry ends with its date line and an empty line.
// Ja only adds the Kennwort part after the user name.
void TestDrucken::markierteInListenfolge_data()
{
    QTest::addColumn<Antwort>("antwort");
    QTest::addColumn<QStringList>("erwartet");
    QTest::addRow("zwei von drei mit Passwörtern") << Antwort::Ja
                                                   << QStringList{u"  Alpha"_s,
                                                                  u" Benutzername: anna  Kennwort: pw-alpha"_s,
                                                                  u" Kundennummer: A-1"_s,
                                                                  u"  (Stand vom 01.Dez.2026)"_s,
                                                                  QString(),
                                                                  u"  Gamma"_s,
                                                                  u" Benutzername: gina  Kennwort: pw-gamma"_s,
                                                                  u" Webseite: gamma.example"_s,
                                                                  u"  (Stand vom 03.Dez.2026)"_s,
                                                                  QString()};
    QTest::addRow("zwei von drei ohne Passwörter") << Antwort::Nein << QStringList{u"  Alpha"_s,
                                                                                   u" Benutzername: anna"_s,
                                                                                   u" Kundennummer: A-1"_s,
                                                                                   u"  (Stand vom 01.Dez.2026)"_s,
                                                                                   QString(),
                                                                                   u"  Gamma"_s,
                                                                                   u" Benutzername: gina"_s,
                                                                                   u" Webseite: gamma.example"_s,
                                                                                   u"  (Stand vom 03.Dez.2026)"_s,
                                                                                   QString()};
}

void TestDrucken::markierteInListenfolge()
{
    QFETCH(Antwort, antwort);
    // Marked in the view's order of clicks, printed in list order.
    markieren({2, 0});
    m_dialoge.erwarten(passwoerterFrage, antwort);
    m_dialoge.erwarten(fertig);
    ablauf().listeDrucken();
    QVERIFY2(m_dialoge.erledigt(), qPrintable(m_dialoge.bericht()));
    // A successful print hands exactly one document to the printer.
    QCOMPARE(m_drucker.gedruckt.size(), 1u);
    QStringList gedruckt = texte(m_drucker.gedruckt.front());
    QVERIFY(!gedruckt.isEmpty());
    // One footer line at the end: date and time, then the maker's text with the web address.
    const QString fuss = gedruckt.takeLast();
    // The footer begins with m_uhr's time, 12.12.2026 at 09:05, in German format. Only its start
    // and the web address are checked.
    QVERIFY2(fuss.startsWith(u" 12.12.2026 / 09:05"_s), qPrintable(fuss));
    QVERIFY2(fuss.contains(u"https://tresoria.example"_s), qPrintable(fuss));
    QTEST(gedruckt, "erwartet");
    // No PDF is made when printing works.
    QVERIFY(m_drucker.pdf.empty());
}

void TestDrucken::ohneDruckerOderMitFehler_data()
{
    QTest::addColumn<bool>("vorhanden");
    QTest::addColumn<QString>("druckFehler");
    QTest::addColumn<Antwort>("pdfAntwort");
    QTest::addColumn<QString>("speicherort"); // empty: save dialog cancelled or not shown
    QTest::addColumn<QString>("amOrt");       // what is there already: "datei", "verweis" or nothing
    QTest::addColumn<int>("ersetzen");        // the answer to the question whether to replace it; -1: none
    QTest::addColumn<QString>("pdfFehler");
    QTest::addColumn<bool>("erzeugt");    // the printer was asked for the PDF
    QTest::addColumn<QString>("schluss"); // the last message; empty: none after the save dialog

    // Built from m_ordner, so these paths point into the same folder the test later inspects.
    const QString ort = m_ordner.filePath(u"liste.pdf"_s);
    // The message texts use \r to break lines, so the expected success message is the sentence and
    // the path on two lines.
    const QString gespeichert = u"Die Seiten wurden als PDF-Datei gespeichert:\r"_s + ort;
    const Antwort ja = Antwort::Ja;
    // The PDF offer is declined: only the two questions appear, and nothing is generated or
    // written.
    QTest::addRow("kein Drucker, PDF abgelehnt")
        << false << QString() << Antwort::Nein << QString() << QString() << -1 << QString() << false << QString();
    // Ja, but the save dialog returns no path: no PDF is generated and no closing message follows.
    QTest::addRow("kein Drucker, Speichern abgebrochen")
        << false << QString() << ja << QString() << QString() << -1 << QString() << false << QString();
    QTest::addRow("kein Drucker, PDF gespeichert")
        << false << QString() << ja << ort << QString() << -1 << QString() << true << gespeichert;
    // A path without an extension gets .pdf added. The file therefore lands at liste.pdf, and the
    // success message names ort.
    QTest::addRow("Dateiname ohne Endung bekommt .pdf") << false << QString() << ja << m_ordner.filePath(u"liste"_s)
                                                        << QString() << -1 << QString() << true << gespeichert;
    // The double's PDF error text appears in parentheses in the failure message, after the file
    // name.
    QTest::addRow("PDF nicht erzeugt: Meldung mit dem Text des Druckers")
        << false << QString() << ja << ort << QString() << -1 << u"Keine Berechtigung"_s << true
        << u"Die PDF-Datei %1 konnte nicht gespeichert werden.\r(Keine Berechtigung)"_s.arg(ort);
    // The printer is there but refuses the job. The attempt is still recorded, and then the PDF is
    // offered.
    QTest::addRow("Drucker lehnt ab, PDF gespeichert") << true << u"Drucker „PDF“ nimmt den Auftrag nicht an"_s << ja
                                                       << ort << QString() << -1 << QString() << true << gespeichert;
    // An existing file at the target brings up the replace question. Ja overwrites it.
    QTest::addRow("vorhandene Datei ersetzt")
        << false << QString() << ja << ort << u"datei"_s << int(Antwort::Ja) << QString() << true << gespeichert;
    // Nein keeps the old bytes, and the printer is never asked for a PDF.
    QTest::addRow("vorhandene Datei behalten")
        << false << QString() << ja << ort << u"datei"_s << int(Antwort::Nein) << QString() << false << QString();
    // A link at the target is refused without the replace question and before any PDF is
    // generated. The closing message is matched by part of its text.
    QTest::addRow("Verweis am Ziel") << false << QString() << ja << ort << u"verweis"_s << -1 << QString() << false
                                     << u"ist ein symbolischer Verweis"_s;
}

void TestDrucken::ohneDruckerOderMitFehler()
{
    QFETCH(bool, vorhanden);
    QFETCH(QString, druckFehler);
    QFETCH(Antwort, pdfAntwort);
    QFETCH(QString, speicherort);
    QFETCH(QString, amOrt);
    QFETCH(int, ersetzen);
    QFETCH(QString, pdfFehler);
    QFETCH(bool, erzeugt);
    QFETCH(QString, schluss);
    m_drucker.vorhanden = vorhanden;
    m_drucker.druckFehler = druckFehler;
    m_drucker.pdfFehler = pdfFehler;
    markieren({0, 1});
    const QString ort = m_ordner.filePath(u"liste.pdf"_s);
    const QString arbeit = m_ordner.filePath(u"arbeit.txt"_s);
    // Prepares the target: either a plain file with old content, or a link that points at
    // arbeit.txt.
    if (amOrt == u"datei"_s)
        QVERIFY(testhilfe::schreiben(ort, "alt"));
    else if (amOrt == u"verweis"_s)
        QVERIFY(QFile::link(arbeit, ort));

    // The passwords are declined, so the PDF check below can require that no Kennwort text
    // appears.
    m_dialoge.erwarten(passwoerterFrage, Antwort::Nein);
    const QString pdfStattdessen = u"Möchten Sie die Seiten stattdessen als PDF-Datei speichern?"_s;
    // The wording of the offer depends on the case. With a printer it quotes the printer's
    // complaint in parentheses; without one it says none is set up. Both end with the same PDF
    // question.
    m_dialoge.erwarten(
        vorhanden ? u"Der Druckauftrag konnte nicht ausgeführt werden.\r(%1)\r%2"_s.arg(druckFehler, pdfStattdessen)
                  : u"Es ist kein Drucker eingerichtet, auf dem gedruckt werden kann.\r"_s + pdfStattdessen,
        pdfAntwort);
    // The save dialog is scripted only after a Ja. An empty speicherort stands for cancelling that
    // dialog and is passed on as nullopt.
    if (pdfAntwort == Antwort::Ja)
        m_dialoge.speicherortWaehlen(speicherort.isEmpty() ? std::nullopt : std::optional<QString>(speicherort));
    // The column is an int so that -1 can mean that no replace question is expected. Any other
    // value is cast back to an Antwort.
    if (ersetzen >= 0)
        m_dialoge.erwarten(u"gibt es bereits.\rMöchten Sie sie ersetzen?"_s, Antwort(ersetzen));
    if (!schluss.isEmpty())
        m_dialoge.erwarten(schluss);
    ablauf().listeDrucken();
    QVERIFY2(m_dialoge.erledigt(), qPrintable(m_dialoge.bericht()));

    // gedruckt counts attempts, so a refused job still leaves exactly one entry.
    QCOMPARE(m_drucker.gedruckt.size(), vorhanden ? 1u : 0u);
    QCOMPARE(m_drucker.pdf.size(), erzeugt ? 1u : 0u);
    if (erzeugt) {
        QCOMPARE(m_dialoge.letzterFilter, u"PDF-Dateien (*.pdf)"_s);
        // The save dialog itself does not ask about existing files, so the only replace question
        // is the flow's own message scripted above.
        QVERIFY(!m_dialoge.letztesVorhandeneFragen);
        // The PDF holds the same pages the printer would have received, without passwords.
        const QStringList pdfTexte = texte(m_drucker.pdf.front());
        QCOMPARE(pdfTexte.front(), u"  Alpha"_s);
        QCOMPARE(pdfTexte.at(1), u" Benutzername: anna"_s);
        QVERIFY(!pdfTexte.join(u'\n').contains(u"Kennwort"_s));
    }
    // On success the target must be a plain file and not a link, and it must hold the bytes from
    // pdfErzeugen. Masking with 0x0FFF drops Qt's owner bits (0x1000 to 0x4000) and keeps the
    // user, group and other bits. Comparing with ReadUser|WriteUser therefore requires mode 0600.
    if (schluss.startsWith(u"Die Seiten wurden als PDF-Datei gespeichert"_s)) {
        QVERIFY(!QFileInfo(ort).isSymLink());
        QCOMPARE(testhilfe::lesen(ort), QByteArray("%PDF-1.4 Seiten"));
        QCOMPARE(QFileInfo(ort).permissions() & 0x0FFF, QFileDevice::ReadUser | QFileDevice::WriteUser);
    } else if (amOrt == u"datei"_s) {
        QCOMPARE(testhilfe::lesen(ort), QByteArray("alt"));
    } else if (amOrt.isEmpty()) {
        QVERIFY(!QFileInfo::exists(ort));
    }
    // The link target keeps its content in every row.
    QCOMPARE(testhilfe::lesen(arbeit), QByteArray("Meine Arbeit"));
    // The offer names the printer's own complaint.
    if (vorhanden)
        QVERIFY(m_dialoge.gezeigt.at(1).text.contains(u"(" + druckFehler + u")"));
    // No row ends with the message for a finished job, since each one either lacked a printer or
    // had its job refused.
    QCOMPARE(m_dialoge.gezeigt.back().text.contains(fertig), false);
}

QTEST_GUILESS_MAIN(TestDrucken)
#include "tst_drucken.moc"
