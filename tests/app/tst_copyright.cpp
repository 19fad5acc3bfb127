// The about box's model: the version text from the version numbers, and texts that are filled
// anew each time the box becomes active, so the copyright year follows the clock.
#include "skriptdialoge.h"

#include "app/copyrightmodell.h"
#include "app/hersteller.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

class TestCopyright : public QObject
{
    Q_OBJECT

private slots:
    void versionsText_data();
    void versionsText();
    void texteBeimAktivieren();
    void jahrFolgtDerUhr();
};

void TestCopyright::versionsText_data()
{
    QTest::addColumn<int>("haupt");
    QTest::addColumn<int>("neben");
    QTest::addColumn<int>("revision");
    QTest::addColumn<QString>("text");
    QTest::addRow("einstellige Nebennummer, zweistellige Revision") << 1 << 3 << 12 << u" Version 1.03.012"_s;
    QTest::addRow("zweistellige Nebennummer behält die feste Null") << 2 << 12 << 5 << u" Version 2.012.05"_s;
    QTest::addRow("alles null") << 1 << 0 << 0 << u" Version 1.00.00"_s;
    QTest::addRow("zweistellige Hauptnummer, dreistellige Revision") << 10 << 3 << 100 << u" Version 10.03.0100"_s;
}

void TestCopyright::versionsText()
{
    QFETCH(int, haupt);
    QFETCH(int, neben);
    QFETCH(int, revision);
    QFETCH(QString, text);
    QCOMPARE(app::versionsText(haupt, neben, revision), text);
}

void TestCopyright::texteBeimAktivieren()
{
    testhilfe::FesteUhr uhr;
    app::CopyrightModell modell(uhr);
    QVERIFY(modell.roLabel.isEmpty());
    modell.aktivieren();
    QVERIFY(modell.roLabel.startsWith(u" Version "_s));
    QCOMPARE(modell.txt_Titel[0], u"Passwörter"_s);
    QCOMPARE(modell.txt_Titel[1], u"Passwörter"_s);
    QCOMPARE(modell.roLabel1[0], app::hersteller::Webadresse.toString());
    QCOMPARE(modell.roLabel1[1], app::hersteller::Email.toString());
    QVERIFY(!modell.geschlossen());
    modell.cmdOK();
    QVERIFY(modell.geschlossen());
}

void TestCopyright::jahrFolgtDerUhr()
{
    testhilfe::FesteUhr uhr;
    uhr.zeit = QDateTime(QDate(2026, 12, 31), QTime(23, 59));
    app::CopyrightModell modell(uhr);
    modell.aktivieren();
    QCOMPARE(modell.copyright, u"Copyright © 2003–2026 Tresoria"_s);
    // Still open across the turn of the year: the next activation shows the new year.
    uhr.zeit = QDateTime(QDate(2027, 1, 1), QTime(0, 1));
    QCOMPARE(modell.copyright, u"Copyright © 2003–2026 Tresoria"_s);
    modell.aktivieren();
    QCOMPARE(modell.copyright, u"Copyright © 2003–2027 Tresoria"_s);
}

QTEST_MAIN(TestCopyright)
#include "tst_copyright.moc"
