// The login dialog window (offscreen): what the user sees in its fields.
#include "skriptdialoge.h"

#include "gui/sitzung/anmeldungfenster.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

class TestAnmeldungFenster : public QObject
{
    Q_OBJECT

private slots:
    void kennwortZeigtSterne();
};

void TestAnmeldungFenster::kennwortZeigtSterne()
{
    QTemporaryDir dir;
    plattform::Einstellungen einstellungen(dir.filePath(u"Tresoria.ini"_s));
    testhilfe::SkriptDialoge dialoge;
    sitzung::AnmeldungModell modell(einstellungen, dialoge, dir.filePath(u"t.passwort"_s),
                                    [](const QString&, const QString&) { return false; });
    sitzung::AnmeldungFenster fenster(modell);
    fenster.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fenster));
    auto* kennwort = fenster.findChild<QLineEdit*>(u"Text_LogInKennwort"_s);
    QVERIFY(kennwort);
    QTest::keyClicks(kennwort, u"Geheim 1!"_s);
    QCOMPARE(kennwort->displayText(), u"*********"_s);
    QCOMPARE(modell.Text_LogInKennwort, u"Geheim 1!"_s);
}

QTEST_MAIN(TestAnmeldungFenster)
#include "tst_anmeldungfenster.moc"
