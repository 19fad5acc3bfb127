// Logout, settings lock, privacy screen, the minute counter with the automatic logout, the
// password-column guard and the exit routine, on the main window's model with scripted dialogs
// and a scripted timer.
#include "dateibauer.h"
#include "skriptdialoge.h"
#include "skriptzeitgeber.h"
#include "uebersichtaufbau.h"

#include "app/uebersichtmodell.h"
#include "dialoge/generatormodell.h"

#include "passwortdatei/offenedatei.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using app::UebersichtModell;
using plattform::Antwort;
using sitzung::Befehl;
using sitzung::Option;
using testhilfe::EintragDaten;
using testhilfe::KopfDaten;

// Shares its setup with the clipboard tests. Every test starts from a loaded model and drives time
// only through the scripted timer, in ticks of app::Abmeldung::MinutenTakt or SpaltenTakt.
class TestAbmeldung : public QObject, private testhilfe::UebersichtAufbau
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void countdownBisZurAbmeldung();
    void kleinereWahlNachZehnMinuten();
    void ohneOptionNurDeaktiv();
    void optionenUeberstehenAbUndAnmeldung();
    void abmeldenSchliesstDialoge();
    void abmeldenMitOption4BeendetDasProgramm();
    void bildschirmSperre_data();
    void bildschirmSperre();
    void sperren_data();
    void sperren();
    void sperrenUeberOption8_data();
    void sperrenUeberOption8();
    void sichtschutzZweimal();
    void option1VerstecktBeiJederOption();
    void passwortSpalteUndIhrWaechter();
    void endeLaeuftEinmal_data();
    void endeLaeuftEinmal();
    void schrumpfen();

private:
    void anmelden(const KopfDaten& kopf = {});
    // qint64 keeps large counts such as 200 minutes from overflowing.
    void minuten(int n) { m_zeitgeber.vorruecken(qint64(n) * app::Abmeldung::MinutenTakt); }

    testhilfe::SkriptZeitgeber m_zeitgeber;
};

void TestAbmeldung::init()
{
    m_zeitgeber = {};
    aufbauen(&m_zeitgeber);
    // The model is loaded here, before any file exists, so anmelden can write the file later.
    m_modell->formLoad(QString());
}

void TestAbmeldung::cleanup()
{
    dialogeErledigt();
}

void TestAbmeldung::anmelden(const KopfDaten& kopf)
{
    EintragDaten e;
    e.felder = {{0, "a"}, {3, "pw"}};
    // The file is written once per test. A second anmelden therefore reads the options that the
    // logout stored.
    if (!QFileInfo::exists(pfad()))
        QVERIFY(testhilfe::schreiben(pfad(), testhilfe::datei(kopf, {e})));
    alsLetzteDatei();
    // The login dialog is scripted only for a file with a password. With the default empty
    // kennwort, no dialog is expected.
    if (!kopf.kennwort.isEmpty())
        m_dialoge.anmelden(u"max"_s, QString::fromLatin1(kopf.kennwort));
    m_modell->cmdLogInLast();
    QVERIFY(m_modell->angemeldet());
}

void TestAbmeldung::countdownBisZurAbmeldung()
{
    anmelden();
    m_modell->comboAutoLogoutGewaehlt(u"5"_s);
    m_modell->optionGeklickt(Option::AutomatischSchliessen, true);
    QCOMPARE(m_modell->zustand().Label_Anmeldung[5], u"5 Minuten"_s);
    // Label 5 counts down one minute per tick. The fifth tick logs out and empties the list, and
    // the tick after that shows "deaktiv".
    for (const QString& erwartet : {u"4 Minuten"_s, u"3 Minuten"_s, u"2 Minuten"_s, u"1 Minuten"_s}) {
        minuten(1);
        QCOMPARE(m_modell->zustand().Label_Anmeldung[5], erwartet);
        QVERIFY(m_modell->angemeldet());
    }
    minuten(1);
    QVERIFY(!m_modell->angemeldet());
    QCOMPARE(m_modell->zustand().Label_Anmeldung[5], u"Trennung erfolgt"_s);
    QCOMPARE(m_liste->anzahl(), 0);
    minuten(1);
    QCOMPARE(m_modell->zustand().Label_Anmeldung[5], u"deaktiv"_s);
    // The logout stored the option and the minutes in the file.
    const passwortdatei::Kopfsatz kopf = passwortdatei::OffeneDatei(pfad()).laden().kopf;
    // Index 0 holds the automatic-logout option.
    QCOMPARE(kopf.Optionen[0], std::int16_t(1));
    QCOMPARE(kopf.AutoLogout, std::int16_t(5));
}

void TestAbmeldung::kleinereWahlNachZehnMinuten()
{
    anmelden();
    m_modell->optionGeklickt(Option::AutomatischSchliessen, true);
    minuten(10);
    // With the option on and the choice left unchanged, ten minutes leave 20, so the default
    // choice is 30. Choosing 5 afterwards gives 5 − 10 = −5, and the next tick logs out.
    QCOMPARE(m_modell->zustand().Label_Anmeldung[5], u"20 Minuten"_s);
    m_modell->comboAutoLogoutGewaehlt(u"5"_s);
    QCOMPARE(m_modell->zustand().Label_Anmeldung[5], u"-5 Minuten"_s);
    QVERIFY(m_modell->angemeldet());
    minuten(1);
    QVERIFY(!m_modell->angemeldet());
}

void TestAbmeldung::ohneOptionNurDeaktiv()
{
    anmelden();
    // Without the option, even 200 minutes leave the session open.
    minuten(200);
    QVERIFY(m_modell->angemeldet());
    QCOMPARE(m_modell->zustand().Label_Anmeldung[5], u"deaktiv"_s);
}

void TestAbmeldung::optionenUeberstehenAbUndAnmeldung()
{
    KopfDaten kopf;
    anmelden(kopf);
    m_modell->optionGeklickt(Option::Gitter, true);
    m_modell->comboAutoLogoutGewaehlt(u"45"_s);
    m_modell->cmdLogout();
    QVERIFY(!m_modell->angemeldet());
    // The shown option is cleared at logout and restored from the file at the next login, together
    // with the combo choice 45.
    QVERIFY(!m_modell->zustand().option(Option::Gitter).wert);
    anmelden(kopf);
    QVERIFY(m_modell->zustand().option(Option::Gitter).wert);
    QVERIFY(m_liste->gitter());
    QCOMPARE(m_modell->zustand().Combo_AutoLogout, u"45"_s);
}

void TestAbmeldung::abmeldenSchliesstDialoge()
{
    anmelden();
    m_modell->generatorGeklickt();
    // The generator opens beside the main window. Logout must close it through one close call.
    QCOMPARE(m_dialoge.nebenher.size(), std::size_t(1));
    m_modell->cmdLogout();
    QCOMPARE(m_dialoge.geschlossenAufruf, 1);
    QVERIFY(m_dialoge.nebenher.empty());
}

void TestAbmeldung::abmeldenMitOption4BeendetDasProgramm()
{
    anmelden();
    QSignalSpy ende(m_modell.get(), &UebersichtModell::programmEnde);
    m_modell->cmdLogout();
    // A plain logout does not end the program. With ProgrammBeenden set, it emits programmEnde
    // once and leaves the model logged out and ending.
    QCOMPARE(ende.count(), 0);
    anmelden();
    m_modell->optionGeklickt(Option::ProgrammBeenden, true);
    m_modell->cmdLogout();
    QCOMPARE(ende.count(), 1);
    QVERIFY(m_modell->endeLaeuft());
    QVERIFY(!m_modell->angemeldet());
}

void TestAbmeldung::bildschirmSperre_data()
{
    QTest::addColumn<bool>("angemeldet");
    QTest::addColumn<bool>("menuepunkt");
    QTest::addColumn<bool>("abmeldung");
    QTest::addRow("angemeldet") << true << true << true;
    QTest::addRow("Menüpunkt aus") << true << false << false;
    QTest::addRow("nicht angemeldet") << false << true << false;
}

void TestAbmeldung::bildschirmSperre()
{
    QFETCH(bool, angemeldet);
    QFETCH(bool, menuepunkt);
    QFETCH(bool, abmeldung);
    // The menu item is on by default. Clicking it writes the flag false, and then locking the
    // screen does nothing.
    QVERIFY(m_modell->zustand().Menue_Sperre);
    if (!menuepunkt) {
        m_modell->sperreAbmeldenGeklickt();
        QCOMPARE(plattform::Einstellungen(m_einstellungen->pfad()).flag(plattform::schluessel::SperreAbmelden),
                 std::optional<bool>(false));
    }
    if (angemeldet) {
        anmelden();
        m_modell->optionGeklickt(Option::Gitter, true);
        m_modell->generatorGeklickt();
    }
    // The countdown is read before locking, because without a logout the label must stay as it
    // was.
    const QString countdown = m_modell->zustand().Label_Anmeldung[5];
    QSignalSpy geaendert(m_modell.get(), &UebersichtModell::geaendert);
    m_modell->bildschirmGesperrt();
    QCOMPARE(m_modell->angemeldet(), angemeldet && !abmeldung);
    QCOMPARE(m_dialoge.geschlossenAufruf, abmeldung ? 1 : 0);
    QCOMPARE(m_modell->zustand().Label_Anmeldung[5], abmeldung ? u"Trennung erfolgt"_s : countdown);
    if (angemeldet) {
        // The open generator is closed unsaved, the options reach the file as with the timer.
        QCOMPARE(m_dialoge.nebenher.empty(), abmeldung);
        // Index 3 of the stored options is 1 only when the logout saved the Gitter option set
        // above. Otherwise the file keeps 0.
        QCOMPARE(passwortdatei::OffeneDatei(pfad()).laden().kopf.Optionen[3], std::int16_t(abmeldung ? 1 : 0));
    }
    // geaendert fires only when the lock led to a logout.
    QCOMPARE(geaendert.isEmpty(), !abmeldung);
}

void TestAbmeldung::sperren_data()
{
    QTest::addColumn<Antwort>("antwort");
    QTest::addRow("Ja") << Antwort::Ja;
    QTest::addRow("Nein") << Antwort::Nein;
}

void TestAbmeldung::sperren()
{
    QFETCH(Antwort, antwort);
    anmelden();
    m_modell->optionGeklickt(Option::AutomatischSchliessen, true);
    m_dialoge.erwarten(u"Eine Bearbeitung ist erst nach einer neuen Anmelden möglich."_s, antwort);
    m_modell->cmdSperren();
    const bool gesperrt = antwort == Antwort::Ja;
    for (const sitzung::OptionsNummer& o : sitzung::OptionsNummern)
        QCOMPARE(m_modell->optionVerfuegbar(o.option), !gesperrt && o.option != Option::PasswortNachVerstecken);
    QCOMPARE(m_modell->autoLogoutVerfuegbar(), !gesperrt);
    QCOMPARE(m_modell->sperrenVerfuegbar(), !gesperrt);
    QVERIFY(m_modell->zustand().option(Option::AutomatischSchliessen).wert); // the values stay in force
    // The next login ends the lock.
    m_modell->cmdLogout();
    anmelden();
    QVERIFY(m_modell->optionVerfuegbar(Option::AutomatischSchliessen));
    QVERIFY(m_modell->sperrenVerfuegbar());
}

void TestAbmeldung::sperrenUeberOption8_data()
{
    QTest::addColumn<Antwort>("antwort");
    QTest::addRow("Ja") << Antwort::Ja;
    QTest::addRow("Nein") << Antwort::Nein;
}

void TestAbmeldung::sperrenUeberOption8()
{
    QFETCH(Antwort, antwort);
    anmelden();
    m_dialoge.erwarten(u"Wollen Sie die Einstellungen vor Veränderungen schützen?"_s, antwort);
    m_modell->optionGeklickt(Option::ZumSperrenAuffordern, true);
    // Only a "Nein" leaves Andersfarbig available. The option itself stays set whichever answer is
    // given.
    QCOMPARE(m_modell->optionVerfuegbar(Option::Andersfarbig), antwort == Antwort::Nein);
    QVERIFY(m_modell->zustand().option(Option::ZumSperrenAuffordern).wert);
    // Stored with the file, the question comes again when its options are loaded.
    m_modell->cmdLogout();
    // The next login asks again. The scripted "Nein" answers the question so the dialog script is
    // satisfied.
    m_dialoge.erwarten(u"Wollen Sie die Einstellungen vor Veränderungen schützen?"_s, Antwort::Nein);
    anmelden();
}

void TestAbmeldung::sichtschutzZweimal()
{
    anmelden();
    QVERIFY(m_modell->befehlVerfuegbar(Befehl::Schutz));
    m_modell->befehlGeklickt(Befehl::Schutz);
    QVERIFY(!m_modell->zustand().uebersichtSichtbar);
    QVERIFY(!m_modell->zustand().Menue_Schutz);
    // The button text names the action of the next click. The session and the one row in the list
    // stay while the overview is hidden.
    QCOMPARE(m_modell->zustand().cmd_Befehle7_Text, u"Schutz &AUS"_s);
    QVERIFY(m_modell->angemeldet());
    QCOMPARE(m_liste->anzahl(), 1);
    m_modell->befehlGeklickt(Befehl::Schutz);
    QVERIFY(m_modell->zustand().uebersichtSichtbar);
    QVERIFY(m_modell->zustand().Menue_Schutz);
    QCOMPARE(m_modell->zustand().cmd_Befehle7_Text, u"Schutz &EIN"_s);
}

void TestAbmeldung::option1VerstecktBeiJederOption()
{
    anmelden();
    m_modell->optionGeklickt(Option::UnsichtbarStarten, true);
    QVERIFY(!m_modell->zustand().uebersichtSichtbar);
    m_modell->befehlGeklickt(Befehl::Schutz);
    QVERIFY(m_modell->zustand().uebersichtSichtbar);
    m_modell->optionGeklickt(Option::Gitter, true);
    // After Schutz shows the overview again, any further option click hides it again while
    // UnsichtbarStarten is set.
    QVERIFY(!m_modell->zustand().uebersichtSichtbar);
    QCOMPARE(m_modell->zustand().cmd_Befehle7_Text, u"Schutz &AUS"_s);
}

void TestAbmeldung::passwortSpalteUndIhrWaechter()
{
    // The stored width of column 3 is kept under the key roWidth_4.
    QVERIFY(m_einstellungen->schreiben(u"Width", u"roWidth_4", u"1234"_s));
    anmelden();
    m_liste->spaltenBreiteSetzen(3, 2000);
    m_modell->optionGeklickt(Option::PasswortVerstecken, true);
    QCOMPARE(m_liste->spaltenBreite(3), 0);
    QVERIFY(m_modell->optionVerfuegbar(Option::PasswortNachVerstecken));
    // Without option 7 the user may widen the column; with it, the guard hides it again.
    m_liste->spaltenBreiteSetzen(3, 900);
    // The guard acts only on a SpaltenTakt tick, and only while PasswortNachVerstecken is set.
    m_zeitgeber.vorruecken(app::Abmeldung::SpaltenTakt);
    QCOMPARE(m_liste->spaltenBreite(3), 900);
    m_modell->optionGeklickt(Option::PasswortNachVerstecken, true);
    m_liste->spaltenBreiteSetzen(3, 900);
    m_zeitgeber.vorruecken(app::Abmeldung::SpaltenTakt);
    QCOMPARE(m_liste->spaltenBreite(3), 0);
    // Off again: the stored width, not the one it had before.
    m_modell->optionGeklickt(Option::PasswortVerstecken, false);
    // Unhiding restores the stored 1234, not the 2000 or 900 set during the test.
    QCOMPARE(m_liste->spaltenBreite(3), 1234);
    QVERIFY(!m_modell->optionVerfuegbar(Option::PasswortNachVerstecken));
    m_zeitgeber.vorruecken(app::Abmeldung::SpaltenTakt);
    QCOMPARE(m_liste->spaltenBreite(3), 1234);
}

void TestAbmeldung::endeLaeuftEinmal_data()
{
    QTest::addColumn<bool>("animation");
    QTest::addRow("ohne Animation") << false;
    QTest::addRow("mit Animation") << true;
}

void TestAbmeldung::endeLaeuftEinmal()
{
    QFETCH(bool, animation);
    anmelden();
    m_modell->optionGeklickt(Option::Fettschrift, true);
    if (animation)
        m_modell->menueAnimationGeklickt();
    m_modell->groesseGeaendert(9000, 8000, 0);
    QSignalSpy ende(m_modell.get(), &UebersichtModell::programmEnde);
    m_modell->cmdEnde();
    // The second request must be ignored. Exactly one programmEnde fires, and its argument is
    // whether the animation is on.
    m_modell->cmdEnde(); // a second close request while the routine runs
    QCOMPARE(ende.count(), 1);
    QCOMPARE(ende.front().front().toBool(), animation);
    QCOMPARE(m_dialoge.geschlossenAufruf, 1);
    // Index 5 of the stored options carries Fettschrift. The size given to groesseGeaendert
    // reaches the ini file.
    QCOMPARE(passwortdatei::OffeneDatei(pfad()).laden().kopf.Optionen[5], std::int16_t(1));
    plattform::Einstellungen gelesen(m_dir.filePath(u"konfig/Tresoria.ini"_s));
    QCOMPARE(gelesen.lesen(u"Width", u"Width"), u"9000"_s);
    QCOMPARE(gelesen.lesen(u"Width", u"Height"), u"8000"_s);
    QCOMPARE(gelesen.lesen(u"Width", u"WindowState"), u"0"_s);
}

void TestAbmeldung::schrumpfen()
{
    app::Rechteck fenster{1000, 2000, 7380, 7380};
    double schritt = 0;
    int schritte = 0;
    bool ende = false;
    // Step k shrinks the height by 2k and moves top and left by k. After n steps the height has
    // lost n(n+1): 80 steps give 7380 − 6480 = 900, and 81 give 738, where the shrinking ends. The
    // 1000 cap stops the loop if it never ends.
    while (!ende && schritte < 1000) {
        ende = app::schrumpfen(fenster, schritt);
        ++schritte;
        if (schritte == 80) {
            QCOMPARE(fenster.hoehe, 900);
            QVERIFY(!ende);
        }
    }
    QCOMPARE(schritte, 81);
    QCOMPARE(fenster.hoehe, 7380 - 81 * 82);
    QCOMPARE(fenster.oben, 2000 + 81 * 82 / 2);
    QCOMPARE(fenster.links, 1000 + 81 * 82 / 2);
}

QTEST_GUILESS_MAIN(TestAbmeldung)
#include "tst_abmeldung.moc"
