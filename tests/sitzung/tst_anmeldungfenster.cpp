// The login dialog window (offscreen): what the user sees in its fields.
#include "skriptdialoge.h"

#include "gui/qtdialoge.h"
#include "gui/sitzung/anmeldungfenster.h"

#include <QApplication>
#include <QTimer>

#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

class TestAnmeldungFenster : public QObject
{
    Q_OBJECT

private slots:
    void kennwortZeigtSterne();
    void schliessenfeldGiltAlsAbbruch();
};

void TestAnmeldungFenster::kennwortZeigtSterne()
{
    QTemporaryDir dir;
    plattform::Einstellungen einstellungen(dir.filePath(u"Tresoria.ini"_s));
    testhilfe::SkriptDialoge dialoge;
    sitzung::AnmeldungModell modell(
        einstellungen, dialoge, dir.filePath(u"t.passwort"_s),
        [](const QString&, const QString&) { return std::optional<QString>(u"verweigert"_s); });
    sitzung::AnmeldungFenster fenster(modell);
    fenster.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fenster));
    auto* kennwort = fenster.findChild<QLineEdit*>(u"Text_LogInKennwort"_s);
    QVERIFY(kennwort);
    QTest::keyClicks(kennwort, u"Geheim 1!"_s);
    QCOMPARE(kennwort->displayText(), u"*********"_s);
    QCOMPARE(modell.Text_LogInKennwort, u"Geheim 1!"_s);
}

void TestAnmeldungFenster::schliessenfeldGiltAlsAbbruch()
{
    // Through the Qt side of the port: the register finds the window for the model, and closing
    // it with the window's close box cancels the login.
    QTemporaryDir dir;
    plattform::Einstellungen einstellungen(dir.filePath(u"Tresoria.ini"_s));
    plattform::QtDialoge dialoge;
    sitzung::AnmeldungModell modell(einstellungen, dialoge, dir.filePath(u"t.passwort"_s),
                                    [](const QString&, const QString&) { return std::optional<QString>(); });
    bool gesehen = false;
    QTimer::singleShot(0, this, [&gesehen] {
        auto* fenster = qobject_cast<sitzung::AnmeldungFenster*>(QApplication::activeModalWidget());
        gesehen = fenster != nullptr;
        if (QWidget* w = QApplication::activeModalWidget())
            w->close();
    });
    dialoge.zeigen(modell);
    QVERIFY(gesehen);
    QVERIFY(modell.geschlossen());
    QVERIFY(!modell.angemeldet());
}

QTEST_MAIN(TestAnmeldungFenster)
#include "tst_anmeldungfenster.moc"
