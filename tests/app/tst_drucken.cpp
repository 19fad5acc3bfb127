// Printing the marked entries as the user goes through it: the questions with scripted answers,
// the document handed to a printer double, and the PDF offered when there is no printer or the
// printer refuses the job.
#include "skriptdialoge.h"

#include "app/drucken.h"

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
    bool druckerVorhanden() override { return vorhanden; }
    DruckErgebnis drucken(const Druckdokument& d) override
    {
        gedruckt.push_back(d);
        return druckFehler.isEmpty() ? DruckErgebnis{} : DruckErgebnis{false, druckFehler};
    }
    DruckErgebnis alsPdf(const Druckdokument& d, const QString& pfad) override
    {
        pdf.push_back(d);
        pdfPfade << pfad;
        return pdfFehler.isEmpty() ? DruckErgebnis{} : DruckErgebnis{false, pdfFehler};
    }

    bool vorhanden = true;
    QString druckFehler;
    QString pdfFehler;
    std::vector<Druckdokument> gedruckt;
    std::vector<Druckdokument> pdf;
    QStringList pdfPfade;
};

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
    void nichtsMarkiert();
    void abbrechenDrucktNichts();
    void markierteInListenfolge_data();
    void markierteInListenfolge();
    void ohneDruckerOderMitFehler_data();
    void ohneDruckerOderMitFehler();
    void frageMitAbbrechenAlsStandard();

private:
    void markieren(const std::vector<int>& zeilen) { m_liste->markierungUebernehmen(zeilen, zeilen.back()); }
    Drucken ablauf() { return Drucken(m_dialoge, m_uhr, m_drucker, *m_liste, QLocale(QLocale::German)); }

    testhilfe::SkriptDialoge m_dialoge;
    testhilfe::FesteUhr m_uhr;
    MerkenderDrucker m_drucker;
    std::unique_ptr<sitzung::ListenModell> m_liste;
};

void TestDrucken::init()
{
    m_dialoge = {};
    m_drucker = {};
    m_liste = std::make_unique<sitzung::ListenModell>(QLocale(QLocale::German));
    // Added out of order: the list sorts them by label.
    m_liste->zeilenSetzen({
        Zeile{u"Gamma"_s, u"K"_s, u"gina"_s, u"pw-gamma"_s, {}, u"gamma.example"_s, {}, {}, u"03.Dez.2026"_s},
        Zeile{u"Alpha"_s, u"K"_s, u"anna"_s, u"pw-alpha"_s, u"A-1"_s, {}, {}, {}, u"01.Dez.2026"_s},
        Zeile{u"Beta"_s, u"K"_s, u"bert"_s, u"pw-beta"_s, {}, {}, {}, u"Notiz"_s, u"02.Dez.2026"_s},
    });
}

void TestDrucken::nichtsMarkiert()
{
    m_liste->markierungLeeren();
    m_dialoge.erwarten(Drucken::keinEintragMarkiertMeldung());
    ablauf().listeDrucken();
    QVERIFY2(m_dialoge.erledigt(), qPrintable(m_dialoge.bericht()));
    QCOMPARE(m_dialoge.gezeigt.front().symbol, plattform::Symbol::Information);
    QVERIFY(m_drucker.gedruckt.empty());
    QVERIFY(m_drucker.pdf.empty());
}

void TestDrucken::abbrechenDrucktNichts()
{
    markieren({0});
    m_dialoge.erwarten(Drucken::passwoerterFrage(), Antwort::Abbrechen);
    ablauf().listeDrucken();
    QVERIFY2(m_dialoge.erledigt(), qPrintable(m_dialoge.bericht()));
    QCOMPARE(m_dialoge.gezeigt.size(), 1u);
    QVERIFY(m_drucker.gedruckt.empty());
}

void TestDrucken::frageMitAbbrechenAlsStandard()
{
    markieren({1});
    m_dialoge.erwarten(Drucken::passwoerterFrage(), Antwort::Nein);
    m_dialoge.erwarten(Drucken::fertigMeldung());
    ablauf().listeDrucken();
    QVERIFY2(m_dialoge.erledigt(), qPrintable(m_dialoge.bericht()));
    const plattform::Meldung& frage = m_dialoge.gezeigt.front();
    QCOMPARE(frage.knoepfe, plattform::Knoepfe::JaNeinAbbrechen);
    QCOMPARE(frage.standard, Antwort::Abbrechen);
    QVERIFY(frage.titel.isEmpty());
}

void TestDrucken::markierteInListenfolge_data()
{
    QTest::addColumn<Antwort>("antwort");
    QTest::addColumn<QStringList>("erwartet");
    const QString fuss = u" 12.12.2026 / 09:05"_s + Drucken::herstellerText();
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
                                                                  QString(),
                                                                  fuss};
    QTest::addRow("zwei von drei ohne Passwörter") << Antwort::Nein << QStringList{u"  Alpha"_s,
                                                                                   u" Benutzername: anna"_s,
                                                                                   u" Kundennummer: A-1"_s,
                                                                                   u"  (Stand vom 01.Dez.2026)"_s,
                                                                                   QString(),
                                                                                   u"  Gamma"_s,
                                                                                   u" Benutzername: gina"_s,
                                                                                   u" Webseite: gamma.example"_s,
                                                                                   u"  (Stand vom 03.Dez.2026)"_s,
                                                                                   QString(),
                                                                                   fuss};
}

void TestDrucken::markierteInListenfolge()
{
    QFETCH(Antwort, antwort);
    // Marked in the view's order of clicks, printed in list order.
    markieren({2, 0});
    m_dialoge.erwarten(Drucken::passwoerterFrage(), antwort);
    m_dialoge.erwarten(Drucken::fertigMeldung());
    ablauf().listeDrucken();
    QVERIFY2(m_dialoge.erledigt(), qPrintable(m_dialoge.bericht()));
    QCOMPARE(m_drucker.gedruckt.size(), 1u);
    QTEST(texte(m_drucker.gedruckt.front()), "erwartet");
    QVERIFY(m_drucker.pdf.empty());
    const QString alles = texte(m_drucker.gedruckt.front()).join(u'\n');
    QCOMPARE(alles.contains(u"pw-"_s), antwort == Antwort::Ja);
    QVERIFY(!alles.contains(u"Beta"_s));
    QVERIFY(Drucken::herstellerText().contains(u"https://tresoria.example"_s));
}

void TestDrucken::ohneDruckerOderMitFehler_data()
{
    QTest::addColumn<bool>("vorhanden");
    QTest::addColumn<QString>("druckFehler");
    QTest::addColumn<Antwort>("pdfAntwort");
    QTest::addColumn<QString>("speicherort"); // empty: save dialog cancelled or not shown
    QTest::addColumn<QString>("pdfFehler");
    QTest::addColumn<QString>("pdfPfad"); // where the PDF is written; empty: none
    QTest::addColumn<QString>("schluss"); // the last message; empty: none after the save dialog

    const QString frage = Drucken::keinDruckerFrage();
    const QString ort = u"/tmp/liste.pdf"_s;
    QTest::addRow("kein Drucker, PDF abgelehnt")
        << false << QString() << Antwort::Nein << QString() << QString() << QString() << QString();
    QTest::addRow("kein Drucker, Speichern abgebrochen")
        << false << QString() << Antwort::Ja << QString() << QString() << QString() << QString();
    QTest::addRow("kein Drucker, PDF gespeichert")
        << false << QString() << Antwort::Ja << ort << QString() << ort << Drucken::pdfGespeichertMeldung(ort);
    QTest::addRow("Dateiname ohne Endung bekommt .pdf") << false << QString() << Antwort::Ja << u"/tmp/liste"_s
                                                        << QString() << ort << Drucken::pdfGespeichertMeldung(ort);
    QTest::addRow("PDF nicht schreibbar: Meldung mit Systemtext")
        << false << QString() << Antwort::Ja << ort << u"Keine Berechtigung"_s << ort
        << Drucken::pdfFehlerMeldung(ort, u"Keine Berechtigung"_s);
    QTest::addRow("Drucker lehnt ab, PDF gespeichert")
        << true << u"Drucker „PDF“ nimmt den Auftrag nicht an"_s << Antwort::Ja << ort << QString() << ort
        << Drucken::pdfGespeichertMeldung(ort);
}

void TestDrucken::ohneDruckerOderMitFehler()
{
    QFETCH(bool, vorhanden);
    QFETCH(QString, druckFehler);
    QFETCH(Antwort, pdfAntwort);
    QFETCH(QString, speicherort);
    QFETCH(QString, pdfFehler);
    QFETCH(QString, pdfPfad);
    QFETCH(QString, schluss);
    m_drucker.vorhanden = vorhanden;
    m_drucker.druckFehler = druckFehler;
    m_drucker.pdfFehler = pdfFehler;
    markieren({0, 1});

    m_dialoge.erwarten(Drucken::passwoerterFrage(), Antwort::Nein);
    m_dialoge.erwarten(vorhanden ? Drucken::druckFehlerFrage(druckFehler) : Drucken::keinDruckerFrage(), pdfAntwort);
    if (pdfAntwort == Antwort::Ja)
        m_dialoge.speicherortWaehlen(speicherort.isEmpty() ? std::nullopt : std::optional<QString>(speicherort));
    if (!schluss.isEmpty())
        m_dialoge.erwarten(schluss);
    ablauf().listeDrucken();
    QVERIFY2(m_dialoge.erledigt(), qPrintable(m_dialoge.bericht()));

    QCOMPARE(m_drucker.gedruckt.size(), vorhanden ? 1u : 0u);
    QCOMPARE(m_drucker.pdfPfade, pdfPfad.isEmpty() ? QStringList() : QStringList{pdfPfad});
    if (!pdfPfad.isEmpty()) {
        QCOMPARE(m_dialoge.letzterFilter, Drucken::pdfFilter());
        // The PDF holds the same pages the printer would have received, without passwords.
        const QStringList pdfTexte = texte(m_drucker.pdf.front());
        QCOMPARE(pdfTexte.front(), u"  Alpha"_s);
        QCOMPARE(pdfTexte.at(1), u" Benutzername: anna"_s);
        QVERIFY(!pdfTexte.join(u'\n').contains(u"Kennwort"_s));
    }
    // The offer names the printer's own complaint.
    if (vorhanden)
        QVERIFY(m_dialoge.gezeigt.at(1).text.contains(u"(" + druckFehler + u")"));
    QCOMPARE(m_dialoge.gezeigt.back().text.contains(u"Druckauftrag fertig."_s), false);
}

QTEST_GUILESS_MAIN(TestDrucken)
#include "tst_drucken.moc"
