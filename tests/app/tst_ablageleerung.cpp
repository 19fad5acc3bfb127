// The clipboard is emptied after a copy from the viewer once the seconds of the setting have passed,
// at logout and at the end of the program, and never when nothing was copied; the menu item
// switches the delay off and on.
#include "dateibauer.h"
#include "skriptdialoge.h"
#include "skriptzeitgeber.h"
#include "uebersichtaufbau.h"

#include "app/uebersichtmodell.h"
#include "dialoge/betrachtermodell.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using app::UebersichtModell;
using dialoge::BetrachterModell;
using sitzung::Befehl;
using sitzung::Option;
using testhilfe::EintragDaten;

// The private base provides m_modell, m_dialoge, m_einstellungen, m_uhr, m_liste and pfad().
// m_ablage counts texte and leerungen, so each test reads its effect from those two.
class TestAblageleerung : public QObject, private testhilfe::UebersichtAufbau
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void leerenNachSekunden_data();
    void leerenNachSekunden();
    void neueKopieStartetNeu();
    void leerenBeiAbmeldungUndEnde_data();
    void leerenBeiAbmeldungUndEnde();
    void menuepunktSchaltetUm();

private:
    void anmelden();
    void kopieren();
    // Lets the seconds pass on the clock and on the timer.
    void sekunden(int n)
    {
        // Stepping one second at a time keeps m_uhr and the scripted timer in step, so every timer
        // event sees the matching clock time.
        for (int i = 0; i < n; ++i) {
            m_uhr.zeit = m_uhr.zeit.addSecs(1);
            m_zeitgeber.vorruecken(1000);
        }
    }

    testhilfe::SkriptZeitgeber m_zeitgeber;
    testhilfe::MerkendeZwischenablage m_ablage;
    testhilfe::MerkenderOeffner m_oeffner;
};

void TestAblageleerung::init()
{
    // Fresh timer and clipboard for every test, so counts never carry over. The timer must be
    // reset before aufbauen takes its address.
    m_zeitgeber = {};
    m_ablage = {};
    aufbauen(&m_zeitgeber);
    m_modell->desktopSetzen({&m_ablage, &m_oeffner, nullptr});
}

void TestAblageleerung::cleanup()
{
    dialogeErledigt();
}

void TestAblageleerung::anmelden()
{
    // The model is loaded before the one-entry file is written and chosen as the last file, then
    // logged in with the scripted password.
    m_modell->formLoad(QString());
    EintragDaten e;
    e.felder = {{0, "a"}, {3, "pw-a"}};
    QVERIFY(testhilfe::schreiben(pfad(), testhilfe::datei({}, {e})));
    alsLetzteDatei();
    m_dialoge.anmelden(u"max"_s, u"Geheim"_s);
    m_modell->cmdLogInLast();
    QVERIFY(m_modell->angemeldet());
    // Row 0 is marked and announced, so that Betrachten opens this entry.
    m_liste->markierungUebernehmen({0}, 0);
    m_modell->markierungGeaendert();
}

void TestAblageleerung::kopieren()
{
    // The scripted viewer copies the password and closes. Exactly one text must reach the
    // clipboard, because the timing checks below count from this copy.
    m_dialoge.skript<BetrachterModell>([](BetrachterModell& b) {
        b.kopieren(BetrachterModell::PasswortFeld);
        b.cmdEnde();
    });
    m_modell->befehlGeklickt(Befehl::Betrachten);
    QCOMPARE(m_ablage.texte.size(), 1);
}

void TestAblageleerung::leerenNachSekunden_data()
{
    // A null string leaves the setting unwritten. The row "bald" expects an unreadable value to
    // act like the default of 30.
    QTest::addColumn<QString>("einstellung"); // empty: not written
    QTest::addColumn<int>("frist");           // 0: never
    QTest::addRow("Vorgabe 30") << QString() << 30;
    QTest::addRow("verkürzt auf 2") << u"2"_s << 2;
    QTest::addRow("aus") << u"0"_s << 0;
    QTest::addRow("unlesbar wie Vorgabe") << u"bald"_s << 30;
}

void TestAblageleerung::leerenNachSekunden()
{
    QFETCH(QString, einstellung);
    QFETCH(int, frist);
    if (!einstellung.isNull())
        QVERIFY(m_einstellungen->schreiben(plattform::schluessel::AblageSekunden, einstellung));
    anmelden();
    kopieren();
    // Delay 0: even ten minutes bring no emptying.
    if (frist == 0) {
        sekunden(600);
        QCOMPARE(m_ablage.leerungen, 0);
        return;
    }
    // The boundary: nothing one second before the delay ends, exactly one emptying when it ends.
    sekunden(frist - 1);
    QCOMPARE(m_ablage.leerungen, 0);
    sekunden(1);
    QCOMPARE(m_ablage.leerungen, 1);
    // Once emptied, the clipboard is left alone until the next copy.
    sekunden(100);
    QCOMPARE(m_ablage.leerungen, 1);
    QVERIFY(m_modell->angemeldet());
}

void TestAblageleerung::neueKopieStartetNeu()
{
    QVERIFY(m_einstellungen->schreiben(plattform::schluessel::AblageSekunden, u"10"_s));
    anmelden();
    kopieren();
    sekunden(8);
    // The list is cleared so that kopieren's check for one text holds again. The second copy at 8
    // s restarts the delay, so nothing happens at 16 s and the emptying comes at 18 s, not at 10
    // s.
    m_ablage.texte.clear();
    kopieren();
    sekunden(8);
    QCOMPARE(m_ablage.leerungen, 0);
    sekunden(2);
    QCOMPARE(m_ablage.leerungen, 1);
}

void TestAblageleerung::leerenBeiAbmeldungUndEnde_data()
{
    QTest::addColumn<QString>("weg");
    QTest::addColumn<bool>("kopiert");
    QTest::addRow("Abmeldung") << u"abmelden"_s << true;
    QTest::addRow("Ende") << u"ende"_s << true;
    QTest::addRow("sofortiges Ende") << u"sofort"_s << true;
    QTest::addRow("automatische Abmeldung") << u"minuten"_s << true;
    QTest::addRow("Abmeldung ohne Kopie") << u"abmelden"_s << false;
    QTest::addRow("Ende ohne Kopie") << u"ende"_s << false;
}

void TestAblageleerung::leerenBeiAbmeldungUndEnde()
{
    QFETCH(QString, weg);
    QFETCH(bool, kopiert);
    // With the delay off, only logout or exit can empty the clipboard.
    QVERIFY(m_einstellungen->schreiben(plattform::schluessel::AblageSekunden, u"0"_s));
    anmelden();
    if (kopiert)
        kopieren();
    if (weg == u"abmelden"_s) {
        m_modell->cmdLogout();
    } else if (weg == u"ende"_s) {
        m_modell->cmdEnde();
    } else if (weg == u"sofort"_s) {
        m_modell->sofortBeenden();
    } else {
        // The automatic path: a 5-minute logout elapses over five minute ticks.
        m_modell->comboAutoLogoutGewaehlt(u"5"_s);
        m_modell->optionGeklickt(Option::AutomatischSchliessen, true);
        m_zeitgeber.vorruecken(5 * qint64(app::Abmeldung::MinutenTakt));
        QVERIFY(!m_modell->angemeldet());
    }
    QCOMPARE(m_ablage.leerungen, kopiert ? 1 : 0);
}

void TestAblageleerung::menuepunktSchaltetUm()
{
    anmelden();
    // The item is on by default. Each click toggles it and writes 0 or 30 as the delay.
    QVERIFY(m_modell->zustand().Menue_Ablage);
    m_modell->ablageLeerenGeklickt();
    QVERIFY(!m_modell->zustand().Menue_Ablage);
    QCOMPARE(plattform::Einstellungen(m_einstellungen->pfad()).lesen(plattform::schluessel::AblageSekunden), u"0"_s);
    kopieren();
    sekunden(60);
    QCOMPARE(m_ablage.leerungen, 0);
    m_modell->ablageLeerenGeklickt();
    QVERIFY(m_modell->zustand().Menue_Ablage);
    QCOMPARE(plattform::Einstellungen(m_einstellungen->pfad()).lesen(plattform::schluessel::AblageSekunden), u"30"_s);
    // A new start reads the mark from the setting.
    m_modell->ablageLeerenGeklickt();
    // A fresh model over the same settings must show the mark off after the third click has
    // written 0.
    UebersichtModell neu(*m_einstellungen, m_dialoge, m_uhr, *m_liste);
    neu.formLoad(QString());
    QVERIFY(!neu.zustand().Menue_Ablage);
}

QTEST_GUILESS_MAIN(TestAblageleerung)
#include "tst_ablageleerung.moc"
