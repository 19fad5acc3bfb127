// The password generator dialog's model: the class boxes, the length, the message when no class
// is chosen, and handing the password back. The drawing itself is covered by tst_generator.
#include "skriptdialoge.h"
#include "skriptzufall.h"

#include "dialoge/generator.h"
#include "dialoge/generatormodell.h"
#include "passwortdatei/zeichensatz.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;
using dialoge::GeneratorModell;

class TestGeneratorModell : public QObject
{
    Q_OBJECT

private slots:
    void keineKlasseMeldetUndLaesstFeld_data();
    void keineKlasseMeldetUndLaesstFeld();
    void alleZeichenGrautAndereAus();
    void laenge_data();
    void laenge();
    void passwortVorgeben_data();
    void passwortVorgeben();
    void klasseAlleinGibtNurIhreZeichen_data();
    void klasseAlleinGibtNurIhreZeichen();
    void uebernehmenNurMitKnopf();
    void staerkeFolgtDemFeld();
};

void TestGeneratorModell::staerkeFolgtDemFeld()
{
    testhilfe::SkriptDialoge dialoge;
    plattform::SystemZufall zufall;
    // false marks the model as opened from the menu; uebernehmenNurMitKnopf shows that this hides
    // the OK button.
    GeneratorModell m(dialoge, zufall, false);
    // The strength display is hidden while the field is empty.
    QVERIFY(!m.staerke().sichtbar);
    m.passwortBearbeitet(u"passwort"_s);
    QCOMPARE(m.staerke().wort, u"sehr schwach"_s);
    // Ticking all characters and choosing length 50 gives stufe 4, shown as "sehr stark".
    m.checkGeklickt(GeneratorModell::AlleZeichen, true);
    m.laengeSetzen(50);
    m.cmdErzeugen();
    QCOMPARE(m.txt_Passwort.size(), 50);
    QCOMPARE(m.staerke().stufe, 4);
    QCOMPARE(m.staerke().wort, u"sehr stark"_s);
    // passwortVorgeben rates the strength again, so "1234" drops it to level 0.
    m.passwortVorgeben(u"1234"_s);
    QCOMPARE(m.staerke().stufe, 0);
}

void TestGeneratorModell::keineKlasseMeldetUndLaesstFeld_data()
{
    QTest::addColumn<QString>("vorher");
    QTest::addRow("leeres Feld bleibt leer") << QString();
    QTest::addRow("altes Passwort bleibt stehen") << u"Alt123"_s;
}

void TestGeneratorModell::keineKlasseMeldetUndLaesstFeld()
{
    QFETCH(QString, vorher);
    testhilfe::SkriptDialoge dialoge;
    // The script holds one value, but an empty grenzen at the end shows that nothing was drawn.
    testhilfe::SkriptZufall zufall({0});
    GeneratorModell m(dialoge, zufall, true);
    m.passwortBearbeitet(vorher);
    // Zahlen and Grossbuchstaben are the boxes ticked by default, so unticking both leaves no
    // class at all.
    m.checkGeklickt(GeneratorModell::Zahlen, false);
    m.checkGeklickt(GeneratorModell::Grossbuchstaben, false);
    // Exactly this message must appear once, with an exclamation mark and only an OK button.
    dialoge.erwarten(u"Geben Sie wenigstens eine darzustellende Zeichenfolge an."_s);
    m.cmdErzeugen();
    QVERIFY2(dialoge.erledigt(), qPrintable(dialoge.bericht()));
    QCOMPARE(dialoge.gezeigt.size(), 1u);
    QCOMPARE(dialoge.gezeigt[0].symbol, plattform::Symbol::Ausrufezeichen);
    QCOMPARE(dialoge.gezeigt[0].knoepfe, plattform::Knoepfe::Ok);
    QVERIFY(dialoge.gezeigt[0].titel.isEmpty()); // the application title
    // The field keeps whatever it held before, empty or not, and the dialog stays open.
    QCOMPARE(m.txt_Passwort, vorher);
    QVERIFY(zufall.grenzen().empty());
    QVERIFY(!m.geschlossen());
}

void TestGeneratorModell::alleZeichenGrautAndereAus()
{
    testhilfe::SkriptDialoge dialoge;
    testhilfe::SkriptZufall zufall({0});
    GeneratorModell m(dialoge, zufall, false);
    // At the start all four boxes can be clicked.
    for (int i = 0; i < 4; ++i)
        QVERIFY(m.checkAktiv(i));

    // Ticking AlleZeichen disables the other three boxes but leaves it enabled, so it can be
    // unticked again.
    m.checkGeklickt(GeneratorModell::AlleZeichen, true);
    QVERIFY(!m.checkAktiv(GeneratorModell::Zahlen));
    QVERIFY(!m.checkAktiv(GeneratorModell::Kleinbuchstaben));
    QVERIFY(!m.checkAktiv(GeneratorModell::Grossbuchstaben));
    QVERIFY(m.checkAktiv(GeneratorModell::AlleZeichen));
    // A greyed box keeps its tick and cannot be clicked.
    m.checkGeklickt(GeneratorModell::Zahlen, false);
    // The click on the disabled Zahlen box has changed nothing.
    QCOMPARE(m.Check, (std::array<bool, 4>{true, false, true, true}));

    // Unticking AlleZeichen enables all four boxes again, and only its own tick is cleared.
    m.checkGeklickt(GeneratorModell::AlleZeichen, false);
    for (int i = 0; i < 4; ++i)
        QVERIFY(m.checkAktiv(i));
    QCOMPARE(m.Check, (std::array<bool, 4>{true, false, false, true}));
}

void TestGeneratorModell::laenge_data()
{
    QTest::addColumn<int>("wert");
    QTest::addColumn<int>("laenge");
    // Lengths are clamped to 1..50, both by the slider value and by the text shown beside it.
    QTest::addRow("kürzeste Länge 1") << 1 << 1;
    QTest::addRow("längste Länge 50") << 50 << 50;
    QTest::addRow("unter 1 wird 1") << 0 << 1;
    QTest::addRow("über 50 wird 50") << 51 << 50;
}

void TestGeneratorModell::laenge()
{
    QFETCH(int, wert);
    QFETCH(int, laenge);
    testhilfe::SkriptDialoge dialoge;
    plattform::SystemZufall zufall;
    GeneratorModell m(dialoge, zufall, true);
    // A new model starts at length 4.
    QCOMPARE(m.HScroll, 4);
    QCOMPARE(m.txt_Laenge, u"4"_s);
    m.laengeSetzen(wert);
    QCOMPARE(m.HScroll, laenge);
    QCOMPARE(m.txt_Laenge, QString::number(laenge));
    m.cmdErzeugen();
    // The generated password has exactly the clamped length.
    QCOMPARE(m.txt_Passwort.size(), laenge);
}

void TestGeneratorModell::passwortVorgeben_data()
{
    QTest::addColumn<QString>("passwort");
    QTest::addColumn<int>("laenge");
    // passwortVorgeben keeps the password as given but sets the length from its size, capped at
    // 50. An empty password leaves the length at 4.
    QTest::addRow("12 Zeichen stellen die Länge auf 12") << u"Abc123def456"_s << 12;
    QTest::addRow("leeres Passwort lässt die Länge 4") << QString() << 4;
    QTest::addRow("ein Zeichen") << u"x"_s << 1;
    QTest::addRow("mehr als 50 Zeichen stellen 50") << QString(60, u'q') << 50;
}

void TestGeneratorModell::passwortVorgeben()
{
    QFETCH(QString, passwort);
    QFETCH(int, laenge);
    testhilfe::SkriptDialoge dialoge;
    testhilfe::SkriptZufall zufall({0});
    GeneratorModell m(dialoge, zufall, true);
    m.passwortVorgeben(passwort);
    QCOMPARE(m.txt_Passwort, passwort);
    QCOMPARE(m.HScroll, laenge);
    QCOMPARE(m.txt_Laenge, QString::number(laenge));
}

void TestGeneratorModell::klasseAlleinGibtNurIhreZeichen_data()
{
    QTest::addColumn<int>("klasse");
    QTest::addColumn<QString>("vorrat");
    QString alle;
    // All codes 32..191 are included here, without leaving out any; the test only checks that each
    // drawn character is inside this set.
    for (int c = 32; c <= 191; ++c)
        alle += QChar(passwortdatei::cp1252::zeichen(std::uint8_t(c)));
    QTest::addRow("Zahlen") << int(GeneratorModell::Zahlen) << u"0123456789"_s;
    QTest::addRow("Kleinbuchstaben") << int(GeneratorModell::Kleinbuchstaben) << u"abcdefghijklmnopqrstuvwxyz"_s;
    QTest::addRow("alle Zeichen") << int(GeneratorModell::AlleZeichen) << alle;
    QTest::addRow("Großbuchstaben") << int(GeneratorModell::Grossbuchstaben) << u"ABCDEFGHIJKLMNOPQRSTUVWXYZ"_s;
}

void TestGeneratorModell::klasseAlleinGibtNurIhreZeichen()
{
    QFETCH(int, klasse);
    QFETCH(QString, vorrat);
    testhilfe::SkriptDialoge dialoge;
    plattform::SystemZufall zufall;
    GeneratorModell m(dialoge, zufall, true);
    // Through the boxes as the user ticks them: first the wanted one, then the defaults off.
    m.checkGeklickt(klasse, true);
    for (int i : {int(GeneratorModell::Zahlen), int(GeneratorModell::Grossbuchstaben)}) {
        if (i != klasse)
            m.checkGeklickt(i, false);
    }
    m.laengeSetzen(50);
    // Twenty passwords of 50 characters drawn with system randomness; a stray character prints the
    // whole password.
    for (int runde = 0; runde < 20; ++runde) {
        m.cmdErzeugen();
        QCOMPARE(m.txt_Passwort.size(), 50);
        for (QChar c : std::as_const(m.txt_Passwort))
            QVERIFY2(vorrat.contains(c), qPrintable(m.txt_Passwort));
    }
    QVERIFY2(dialoge.erledigt(), qPrintable(dialoge.bericht()));
}

void TestGeneratorModell::uebernehmenNurMitKnopf()
{
    testhilfe::SkriptDialoge dialoge;
    testhilfe::SkriptZufall zufall({0});
    // From the menu the OK button is hidden and cmdOkay does nothing. Closing the window ends the
    // dialog without taking the password over.
    GeneratorModell ausDemMenue(dialoge, zufall, false);
    QVERIFY(!ausDemMenue.cmd_Okay_sichtbar);
    ausDemMenue.cmdOkay();
    QVERIFY(!ausDemMenue.uebernommen());
    QVERIFY(!ausDemMenue.geschlossen());
    ausDemMenue.fensterGeschlossen();
    QVERIFY(ausDemMenue.geschlossen());
    QVERIFY(!ausDemMenue.uebernommen());

    // From the editor, OK followed by closing hands the password back.
    GeneratorModell ausDemEditor(dialoge, zufall, true);
    QVERIFY(ausDemEditor.cmd_Okay_sichtbar);
    ausDemEditor.cmdOkay();
    ausDemEditor.fensterGeschlossen();
    QVERIFY(ausDemEditor.geschlossen());
    QVERIFY(ausDemEditor.uebernommen());

    // Cancel closes without handing anything back.
    GeneratorModell abgebrochen(dialoge, zufall, true);
    abgebrochen.cmdAbbruch();
    QVERIFY(abgebrochen.geschlossen());
    QVERIFY(!abgebrochen.uebernommen());
}

QTEST_GUILESS_MAIN(TestGeneratorModell)
#include "tst_generatormodell.moc"
