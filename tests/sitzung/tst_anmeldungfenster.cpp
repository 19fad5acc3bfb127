// The login dialog window (offscreen): what the user sees in its fields.
#include "skriptdialoge.h"

#include "gui/qtdialoge.h"
#include "gui/sitzung/anmeldungfenster.h"
#include "passwortdatei/offenedatei.h"
#include "plattform/qtzeitgeber.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <semaphore>
#include <thread>

using namespace Qt::Literals::StringLiterals;

class TestAnmeldungFenster : public QObject
{
    Q_OBJECT

private slots:
    void kennwortZeigtSterne();
    void schliessenfeldGiltAlsAbbruch();
    void ableitungImHintergrund();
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

void TestAnmeldungFenster::ableitungImHintergrund()
{
    // The key of an encrypted file is derived on another thread (held up here until the checks
    // are done): the dialog is drawn busy meanwhile, keys and its close box go nowhere, the
    // program's timers wait, and the login ends as before.
    namespace container = passwortdatei::container;
    QTemporaryDir dir;
    const QString pfad = dir.filePath(u"t.passwort"_s);
    {
        passwortdatei::NeueDatei neu{u"Tresor"_s, u"Max"_s, u"Geheim 1!"_s, QDateTime::currentDateTime(),
                                     container::kleinsteKosten()};
        QVERIFY(passwortdatei::OffeneDatei(pfad).anlegen(neu, true).ok());
    }
    plattform::Einstellungen einstellungen(dir.filePath(u"Tresoria.ini"_s));
    plattform::QtDialoge dialoge;
    passwortdatei::OffeneDatei datei(pfad);
    sitzung::AnmeldungModell modell(
        einstellungen, dialoge, pfad, [&](const QString&, const QString& kennwort) -> std::optional<QString> {
            passwortdatei::Ergebnis e;
            dialoge.beschaeftigt(u"Schlüssel wird abgeleitet …"_s,
                                 [&] { e = datei.entsperren(kennwort, container::kleinsteKosten()); });
            return e.ok() ? std::nullopt : std::optional(u"verweigert"_s);
        });

    std::binary_semaphore freigabe(0);
    std::atomic<bool> haelt{false};
    std::thread::id ableiter;
    container::ableitungsHakenSetzen([&] {
        ableiter = std::this_thread::get_id();
        haelt = true;
        freigabe.acquire();
    });
    plattform::QtZeitgeber zeitgeber;
    int takte = 0;
    zeitgeber.wiederholen(5, [&takte] { ++takte; });
    // Another window of the program, as the main window is: its button and its action (a menu
    // item, a shortcut) must not run while the key is derived, not even from a screen reader.
    QWidget anderes;
    auto* knopf = new QPushButton(u"Passwortdatei schließen"_s, &anderes);
    auto* aktion = new QAction(u"Abmelden"_s, &anderes);
    int ausgeloest = 0;
    QObject::connect(knopf, &QPushButton::clicked, knopf, [&ausgeloest] { ++ausgeloest; });
    QObject::connect(aktion, &QAction::triggered, aktion, [&ausgeloest] { ++ausgeloest; });
    anderes.show();

    struct Beobachtet
    {
        bool warteZeiger = false, knoepfeAus = false, zeileGezeigt = false, offenNachSchliessen = false;
        bool meldungBedienbar = false;
        int takteWaehrenddessen = -1;
        QString nameWaehrenddessen;
    } b;
    QTimer::singleShot(0, this, [&] {
        QWidget* fenster = QApplication::activeModalWidget();
        auto* name = fenster ? fenster->findChild<QLineEdit*>(u"Text_LogInName"_s) : nullptr;
        auto* kennwort = fenster ? fenster->findChild<QLineEdit*>(u"Text_LogInKennwort"_s) : nullptr;
        if (!name || !kennwort)
            return;
        QTest::keyClicks(name, u"Max"_s);
        QTest::keyClicks(kennwort, u"Geheim 1!"_s);
        // Checked from a timer of the waiting event loop once the derivation is held up.
        auto* pruefer = new QTimer(fenster);
        QObject::connect(pruefer, &QTimer::timeout, fenster, [&, fenster, name, pruefer] {
            if (!haelt)
                return;
            pruefer->stop();
            const QCursor* zeiger = QGuiApplication::overrideCursor();
            b.warteZeiger = zeiger && zeiger->shape() == Qt::WaitCursor;
            b.knoepfeAus = !fenster->findChild<QPushButton*>(u"cmd_Okay"_s)->isEnabled() &&
                           !fenster->findChild<QPushButton*>(u"cmd_Abbruch"_s)->isEnabled();
            const auto* zeile = fenster->findChild<QLabel*>(u"Label_Beschaeftigt"_s);
            b.zeileGezeigt = zeile && zeile->isVisible() && zeile->text() == u"Schlüssel wird abgeleitet …"_s;
            QTest::keyClicks(name, u"xyz"_s);
            QTest::keyClick(fenster, Qt::Key_Escape);
            QAccessibleInterface* zugang = QAccessible::queryAccessibleInterface(knopf);
            if (zugang && zugang->actionInterface())
                zugang->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            aktion->trigger();
            // A message that opens meanwhile (it could not wait) is answered as usual.
            QMessageBox meldung(QMessageBox::Information, u"Tresoria"_s, u"Meldung"_s, QMessageBox::Ok, fenster);
            meldung.open();
            QTest::keyClick(&meldung, Qt::Key_Return);
            b.meldungBedienbar = !meldung.isVisible();
            b.offenNachSchliessen = !fenster->close() && fenster->isVisible();
            QTest::qWait(50);
            b.takteWaehrenddessen = takte;
            b.nameWaehrenddessen = name->text();
            freigabe.release();
        });
        pruefer->start(5);
        QTest::keyClick(kennwort, Qt::Key_Return);
    });
    dialoge.zeigen(modell);
    container::ableitungsHakenSetzen({});

    QVERIFY(haelt);
    QVERIFY(ableiter != std::this_thread::get_id());
    QVERIFY(b.warteZeiger);
    QVERIFY(b.knoepfeAus);
    QVERIFY(b.zeileGezeigt);
    QVERIFY(b.offenNachSchliessen);
    QVERIFY(b.meldungBedienbar);
    QCOMPARE(ausgeloest, 0);
    QVERIFY(knopf->isEnabled() && aktion->isEnabled()); // given back afterwards
    QCOMPARE(b.takteWaehrenddessen, 0);
    QCOMPARE(b.nameWaehrenddessen, u"Max"_s);
    QVERIFY(modell.angemeldet());
    QCOMPARE(modell.Text_LogInName, u"Max"_s);
    QVERIFY(datei.hatSchluessel());
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    QTRY_VERIFY(takte > 0); // the postponed tick and the next ones run again
}

QTEST_MAIN(TestAnmeldungFenster)
#include "tst_anmeldungfenster.moc"
