// The strength bands for typical passwords, the entry's own words, and the texts shown.
#include "dialoge/staerke.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace dialoge;

class TstStaerke : public QObject
{
    Q_OBJECT

private slots:
    // Each row allows a band of levels from mindestens to hoechstens on the 0 to 4 scale, so the
    // estimate may move within it.
    void stufen_data()
    {
        QTest::addColumn<QString>("passwort");
        QTest::addColumn<int>("mindestens");
        QTest::addColumn<int>("hoechstens");
        QTest::newRow("leer") << QString() << 0 << 0;
        QTest::newRow("deutsches Wort") << u"passwort"_s << 0 << 0;
        QTest::newRow("deutsches Wort, Großbuchstabe und Ziffer") << u"Passwort1"_s << 0 << 1;
        QTest::newRow("englisches Wort") << u"password"_s << 0 << 0;
        QTest::newRow("Ziffernfolge") << u"12345678"_s << 0 << 0;
        QTest::newRow("Tastaturzeile") << u"qwertzuiop"_s << 0 << 1;
        QTest::newRow("Wiederholung") << QString(50, u'a') << 0 << 1;
        QTest::newRow("Wort und Jahr") << u"Sommer2024!"_s << 1 << 2;
        QTest::newRow("vier Zeichen des Generators") << u"8YHS"_s << 1 << 1;
        QTest::newRow("20 Zeichen aller Klassen") << u"k9#Lm2$vQx7!pR4&zT8w"_s << 4 << 4;
        QTest::newRow("Passphrase aus sechs Wörtern") << u"abbiegen-aalen-abart-zwerg-kanne-hund"_s << 4 << 4;
        QTest::newRow("Umlaute") << u"Größenwahn-Übermut-Ärger-7"_s << 4 << 4;
    }
    void stufen()
    {
        QFETCH(QString, passwort);
        QFETCH(int, mindestens);
        QFETCH(int, hoechstens);
        const Staerke s = staerkeSchaetzen(passwort);
        // On failure the message shows the level and bits that were got.
        QVERIFY2(s.stufe >= mindestens && s.stufe <= hoechstens,
                 qPrintable(u"Stufe %1, %2 Bit"_s.arg(s.stufe).arg(s.bits)));
    }

    // A password made of the entry's own label or user name is weak, whatever the dictionaries say.
    void eigeneWoerterSchwaechen()
    {
        const QString passwort = u"Kruemelmonster77"_s;
        const Staerke ohne = staerkeSchaetzen(passwort);
        // The lower-case label still weakens the capitalised password.
        const Staerke mit = staerkeSchaetzen(passwort, {u"kruemelmonster"_s, u"x"_s});
        // Own words must cost more than 10 bits.
        QVERIFY2(mit.bits < ohne.bits - 10, qPrintable(u"%1 gegen %2 Bit"_s.arg(mit.bits).arg(ohne.bits)));
        QVERIFY(mit.stufe < ohne.stufe);
    }

    void texte()
    {
        QCOMPARE(staerkeWort(0), u"sehr schwach"_s);
        QCOMPARE(staerkeWort(2), u"mittel"_s);
        QCOMPARE(staerkeWort(4), u"sehr stark"_s);
        // A dictionary word falls below a thousand guesses.
        QCOMPARE(versucheText(staerkeSchaetzen(u"passwort"_s)),
                 u"Geschätzt weniger als tausend Versuche zum Erraten"_s);
        Staerke s;
        s.bits = 40; // 2^40 ≈ 1.1 · 10^12
        // 40 bits become the power of ten, 12, in the text.
        QCOMPARE(versucheText(s), u"Geschätzt etwa 10^12 Versuche zum Erraten"_s);
    }
};

QTEST_GUILESS_MAIN(TstStaerke)
#include "tst_staerke.moc"
