// The password generator's algorithm and the unbiased draw behind it.
#include "skriptzufall.h"

#include "dialoge/generator.h"
#include "passwortdatei/zeichensatz.h"

#include <QSet>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using dialoge::Zeichenklassen;

class TestGenerator : public QObject
{
    Q_OBJECT

private slots:
    void zeichenvorrat_data();
    void zeichenvorrat();
    void keineKlasseOderFalscheLaenge();
    void jedeKlasseKommtVor();
    void gleichverteiltVerwirftDenUnvollstaendigenRest();
    void systemZufallTrifftJedenWert();
    void alleZeichenNurTippbare();
};

void TestGenerator::zeichenvorrat_data()
{
    QTest::addColumn<Zeichenklassen>("klassen");
    QTest::addColumn<QString>("vorrat");
    // Codes 32..191 without DEL and the codes Windows-1252 leaves undefined.
    const QSet<int> untippbar{0x7F, 0x81, 0x8D, 0x8F, 0x90, 0x9D};
    QString alle;
    for (int c = 32; c <= 191; ++c) {
        if (!untippbar.contains(c))
            alle += QChar(passwortdatei::cp1252::zeichen(std::uint8_t(c)));
    }
    const QString ziffern = u"0123456789"_s, klein = u"abcdefghijklmnopqrstuvwxyz"_s,
                  gross = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ"_s;
    QTest::addRow("Vorgabe: Zahlen und Großbuchstaben") << Zeichenklassen{} << ziffern + gross;
    QTest::addRow("nur Zahlen") << Zeichenklassen{true, false, false, false, false} << ziffern;
    QTest::addRow("nur Kleinbuchstaben") << Zeichenklassen{false, true, false, false, false} << klein;
    QTest::addRow("alle Zeichen schließt die anderen ein") << Zeichenklassen{true, true, true, true, false} << alle;
    QTest::addRow("Satzzeichen: druckbares ASCII ohne Buchstaben und Ziffern")
        << Zeichenklassen{false, false, false, false, true} << u"!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~"_s;
}

void TestGenerator::zeichenvorrat()
{
    QFETCH(Zeichenklassen, klassen);
    QFETCH(QString, vorrat);
    // Drawing each index once in turn yields the whole allowed set in code order.
    std::vector<std::uint32_t> indexe(std::size_t(vorrat.size()));
    for (std::size_t i = 0; i < indexe.size(); ++i)
        indexe[i] = std::uint32_t(i);
    testhilfe::SkriptZufall zufall(indexe);
    QString gesamt;
    while (gesamt.size() < vorrat.size())
        gesamt += dialoge::passwortErzeugen(klassen, std::min<int>(50, int(vorrat.size() - gesamt.size())), zufall);
    QCOMPARE(gesamt, vorrat);
    for (std::uint32_t g : zufall.grenzen())
        QCOMPARE(g, std::uint32_t(vorrat.size()));
}

void TestGenerator::keineKlasseOderFalscheLaenge()
{
    testhilfe::SkriptZufall zufall({1});
    QVERIFY(dialoge::passwortErzeugen({false, false, false, false, false}, 4, zufall).isEmpty());
    QVERIFY(dialoge::passwortErzeugen({}, 0, zufall).isEmpty());
    QVERIFY(dialoge::passwortErzeugen({}, 51, zufall).isEmpty());
    QCOMPARE(dialoge::passwortErzeugen({}, 50, zufall).size(), 50);
    QCOMPARE(dialoge::keineZeichenklasseMeldung(), u"Geben Sie wenigstens eine darzustellende Zeichenfolge an."_s);
}

void TestGenerator::jedeKlasseKommtVor()
{
    // Index 0 of lower, upper and digits is "0": the first draws lack letters and are drawn again.
    testhilfe::SkriptZufall zufall({0, 0, 0, 0, 10, 36});
    QCOMPARE(dialoge::passwortMitJederKlasse(dialoge::KommandozeileKlassen, 3, zufall), u"0Aa"_s);
    QCOMPARE(zufall.grenzen().size(), std::size_t(6));
    // Too short to hold every class: the first draw stands.
    testhilfe::SkriptZufall kurz({0});
    QCOMPARE(dialoge::passwortMitJederKlasse(dialoge::KommandozeileKlassen, 2, kurz), u"00"_s);
}

void TestGenerator::gleichverteiltVerwirftDenUnvollstaendigenRest()
{
    // 2^32 mod 10 = 6: the values 0..5 lie in the incomplete block and are drawn again.
    std::vector<std::uint32_t> werte = {0, 5, 6, 4294967295u};
    std::size_t i = 0;
    auto quelle = [&] {
        return werte[i++];
    };
    QCOMPARE(plattform::gleichverteilt(10, quelle), 6u % 10);
    QCOMPARE(i, std::size_t(3));
    QCOMPARE(plattform::gleichverteilt(10, quelle), 4294967295u % 10);
    i = 0;
    QCOMPARE(plattform::gleichverteilt(1, quelle), 0u);
}

void TestGenerator::systemZufallTrifftJedenWert()
{
    plattform::SystemZufall zufall;
    QSet<std::uint32_t> gesehen;
    for (int i = 0; i < 2000; ++i) {
        const std::uint32_t w = zufall.ziehen(62);
        QVERIFY(w < 62);
        gesehen.insert(w);
    }
    QCOMPARE(gesehen.size(), 62);
}

// Ten thousand passwords of all characters, drawn as the program draws them: no DEL and none of
// the codes Windows-1252 leaves undefined, and every other code of 32..191 occurs.
void TestGenerator::alleZeichenNurTippbare()
{
    plattform::SystemZufall zufall;
    QSet<char16_t> gesehen;
    for (int i = 0; i < 10000; ++i) {
        const QString p = dialoge::passwortMitJederKlasse({false, false, true, false, false}, 20, zufall);
        QCOMPARE(p.size(), 20);
        for (const QChar c : p)
            gesehen.insert(c.unicode());
    }
    for (const char16_t fremd : {u'\x7F', u'\x81', u'\x8D', u'\x8F', u'\x90', u'\x9D'})
        QVERIFY2(!gesehen.contains(fremd), qPrintable(QString::number(fremd, 16)));
    QCOMPARE(gesehen.size(), 160 - 6);
}

QTEST_GUILESS_MAIN(TestGenerator)
#include "tst_generator.moc"
