// The viewer's model: copying each field, showing the password, and opening the web address.
#include "dialoge/betrachtermodell.h"
#include "skriptdialoge.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;
using dialoge::BetrachterModell;

namespace {

// The model holds references to the three members before it. Members are built in declaration
// order, so they must stay declared above the model.
struct Umgebung
{
    testhilfe::SkriptDialoge dialoge;
    testhilfe::MerkendeZwischenablage ablage;
    testhilfe::MerkenderOeffner oeffner;
    BetrachterModell modell{dialoge, ablage, oeffner};

    Umgebung()
    {
        modell.Info = {u"Bank"_s, u"Geld"_s,        u"max"_s,    u"Geheim 1!"_s,
                       u"K-42"_s, u"www.bank.de"_s, u"m@x.de"_s, u"Zeile 1\r\nZeile 2"_s};
    }
};

} // namespace

class TestBetrachterModell : public QObject
{
    Q_OBJECT

private slots:
    void kopieren_data();
    void kopieren();
    void passwortZeigenUndVerbergen();
    void webseite_data();
    void webseite();
    void schliessen();
};

void TestBetrachterModell::kopieren_data()
{
    // "knopf" is the field index passed to kopieren; "ablage" is what the recording clipboard must
    // hold afterwards.
    QTest::addColumn<int>("knopf");
    QTest::addColumn<QStringList>("ablage");

    QTest::addRow("Benutzername") << 2 << QStringList{u"max"_s};
    // The password is copied as plain text even though the test first asserts it is hidden.
    QTest::addRow("verdecktes Passwort im Klartext") << 3 << QStringList{u"Geheim 1!"_s};
    QTest::addRow("Kundennummer") << 4 << QStringList{u"K-42"_s};
    QTest::addRow("Webadresse unverändert") << 5 << QStringList{u"www.bank.de"_s};
    QTest::addRow("Emailadresse") << 6 << QStringList{u"m@x.de"_s};
    QTest::addRow("sonstiges mit Zeilenumbruch") << 7 << QStringList{u"Zeile 1\r\nZeile 2"_s};
    // Indices 0 and 1 have no copy button, and 8 and -1 lie outside the fields. In all four cases
    // the clipboard stays empty, with no error.
    QTest::addRow("Bezeichnung hat keinen Knopf") << 0 << QStringList();
    QTest::addRow("Kategorie hat keinen Knopf") << 1 << QStringList();
    QTest::addRow("hinter dem letzten Feld") << 8 << QStringList();
    QTest::addRow("negativ") << -1 << QStringList();
}

void TestBetrachterModell::kopieren()
{
    QFETCH(int, knopf);
    QFETCH(QStringList, ablage);
    Umgebung u;
    QVERIFY(!u.modell.passwortSichtbar);
    u.modell.kopieren(knopf);
    QCOMPARE(u.ablage.texte, ablage);
}

void TestBetrachterModell::passwortZeigenUndVerbergen()
{
    Umgebung u;
    QVERIFY(!u.modell.passwortSichtbar);
    // Each call to cmdCodieren flips passwortSichtbar: once to show the password, then once to
    // hide it again.
    u.modell.cmdCodieren();
    QVERIFY(u.modell.passwortSichtbar);
    u.modell.kopieren(BetrachterModell::PasswortFeld);
    u.modell.cmdCodieren();
    QVERIFY(!u.modell.passwortSichtbar);
    // Copying while the password is visible yields the same text as copying while it is hidden,
    // recorded once.
    QCOMPARE(u.ablage.texte, QStringList{u"Geheim 1!"_s});
}

void TestBetrachterModell::webseite_data()
{
    QTest::addColumn<QString>("adresse");
    // Each row gives the web field's text, the URL the opener must receive, and the one message
    // expected with its icon.
    QTest::addColumn<QString>("geoeffnet"); // empty: nothing opened
    QTest::addColumn<QString>("meldung");   // empty: no message
    QTest::addColumn<plattform::Symbol>("symbol");

    const QString keine = u"Es wurde keine Internetseite eingegeben."_s;
    QTest::addRow("keine Adresse") << QString() << QString() << keine << plattform::Symbol::Information;
    // Whitespace alone counts as no address, and gets the same information message as an empty
    // field.
    QTest::addRow("nur Leerzeichen") << u"   "_s << QString() << keine << plattform::Symbol::Information;
    QTest::addRow("ohne Schema wird http")
        << u"www.bank.de"_s << u"http://www.bank.de"_s << QString() << plattform::Symbol::Keins;
    QTest::addRow("https unverändert") << u"https://bank.de/login"_s << u"https://bank.de/login"_s << QString()
                                       << plattform::Symbol::Keins;
    // Schemes other than http, https, ftp and mailto are refused with an exclamation message
    // quoting the address, and nothing is opened.
    QTest::addRow("Datei wird abgelehnt")
        << u"file:///etc/passwd"_s << QString()
        << u"Die Adresse „file:///etc/passwd“ wird nicht geöffnet: nur Webseiten (http, https, ftp) und "
           u"E-Mail-Adressen (mailto) können geöffnet werden."_s
        << plattform::Symbol::Ausrufezeichen;
}

void TestBetrachterModell::webseite()
{
    QFETCH(QString, adresse);
    QFETCH(QString, geoeffnet);
    QFETCH(QString, meldung);
    QFETCH(plattform::Symbol, symbol);
    Umgebung u;
    u.modell.Info[BetrachterModell::WebadresseFeld] = adresse;
    // The scripted dialogs must be told each expected message before the command shows it.
    // erledigt() then reports whether every expectation was met, with bericht() as the failure
    // text.
    if (!meldung.isEmpty())
        u.dialoge.erwarten(meldung);
    u.modell.cmdWeb();
    QVERIFY2(u.dialoge.erledigt(), qPrintable(u.dialoge.bericht()));
    if (meldung.isEmpty()) {
        QVERIFY(u.dialoge.gezeigt.empty());
    } else {
        // The size is compared with an unsigned literal because QCOMPARE needs both sides of the
        // same type.
        QCOMPARE(u.dialoge.gezeigt.size(), 1u);
        const plattform::Meldung& m = u.dialoge.gezeigt.front();
        QCOMPARE(m.text, meldung);
        QVERIFY(m.titel.isEmpty()); // the application title
        QCOMPARE(m.symbol, symbol);
        QCOMPARE(m.knoepfe, plattform::Knoepfe::Ok);
    }
    QCOMPARE(u.oeffner.adressen.size(), geoeffnet.isEmpty() ? 0u : 1u);
    if (!geoeffnet.isEmpty())
        QCOMPARE(u.oeffner.adressen.front().toString(), geoeffnet);
    // Opening a page, or refusing one, leaves the viewer open.
    QVERIFY(!u.modell.geschlossen());
}

void TestBetrachterModell::schliessen()
{
    // Each way of closing gets a fresh Umgebung, so one path's closed state cannot make the other
    // pass.
    Umgebung ende;
    ende.modell.cmdEnde();
    QVERIFY(ende.modell.geschlossen());
    Umgebung schliessfeld;
    schliessfeld.modell.fensterGeschlossen();
    QVERIFY(schliessfeld.modell.geschlossen());
}

QTEST_APPLESS_MAIN(TestBetrachterModell)
#include "tst_betrachtermodell.moc"
