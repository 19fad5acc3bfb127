// Encoding of single fields, the code page and the date forms, without files.
#include "dateibauer.h"

#include "passwortdatei/datum.h"
#include "passwortdatei/format.h"
#include "passwortdatei/kodierung.h"
#include "passwortdatei/zeichensatz.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace passwortdatei;

class TestKodierung : public QObject
{
    Q_OBJECT

private slots:
    void codeseiteHinUndZurueck();
    void feldKodieren_data();
    void feldKodieren();
    void feldZuLangWirdAbgelehnt();
    void feldDekodierenUeberspringtDefekteCodes();
    void kopfFelder();
    void kopfDekodierenOhneGueltigeCodes();
    void datumsZelle_data();
    void datumsZelle();
    void datumsformenLesenZurueck_data();
    void datumsformenLesenZurueck();
    void datumsWertUndZeitpunkt();
};

void TestKodierung::codeseiteHinUndZurueck()
{
    // Every byte 0..255 maps to a character and back to the same byte, so no byte is left without
    // a character and no two bytes share one.
    for (int b = 0; b < 256; ++b) {
        const char16_t z = cp1252::zeichen(std::uint8_t(b));
        QCOMPARE(int(cp1252::code(z)), b);
    }
    QCOMPARE(int(cp1252::code(U'€')), 0x80);
    QCOMPARE(int(cp1252::code(U'ä')), 228);
    // A character outside the code page becomes '?', whether it lies in the BMP like Ω or beyond
    // it like the emoji.
    QCOMPARE(int(cp1252::code(U'Ω')), int('?'));
    QCOMPARE(int(cp1252::code(U'😀')), int('?'));
    // A character beyond the BMP is one character, not two.
    QCOMPARE(cp1252::kodieren(u"a😀b"), QByteArray("a?b"));
    QCOMPARE(cp1252::zeichenAnzahl(u"a😀b"), qsizetype(3));
}

void TestKodierung::feldKodieren_data()
{
    QTest::addColumn<int>("feld");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("erwarteteBytes"); // Windows-1252 content of the positions
    QTest::addColumn<QString>("dekodiert");

    const int bez = int(Feld::Bezeichnung), web = int(Feld::Webseite), son = int(Feld::Sonstiges);
    QTest::addRow("abc als Bezeichnung, danach Blanks") << bez << u"abc"_s << QByteArray("abc") << u"abc"_s;
    QTest::addRow("leere Zelle besteht nur aus Blank-Codes") << bez << QString() << QByteArray() << QString();
    QTest::addRow("Blanks an den Enden werden kodiert, beim Lesen entfernt")
        << bez << u"  abc  "_s << QByteArray("  abc  ") << u"abc"_s;
    // Windows-1252 puts € at 0x80; Ω has no byte, so it is stored as '?' and reads back as '?'.
    QTest::addRow("Umlaut, Euro und Omega in der Webseite") << web << u"ä€Ω"_s << QByteArray("\xE4\x80?") << u"ä€?"_s;
    const QString voll150(150, u'x');
    QTest::addRow("sonstiges mit 150 Zeichen füllt alle Stellen") << son << voll150 << voll150.toLatin1() << voll150;
    const QString voll50 = u"0123456789"_s.repeated(5);
    QTest::addRow("Bezeichnung mit genau 50 Zeichen") << bez << voll50 << voll50.toLatin1() << voll50;
    // The edges of 0x80..0x9F, the only bytes where the code page differs from Latin-1, each alone.
    QTest::addRow("0x9F am Ende des Bereichs") << web << u"x\u0178"_s << QByteArray("x\x9F") << u"x\u0178"_s;
    QTest::addRow("0x7F, 0xA0 und 0xFF außerhalb")
        << web << u"\u007F\u00A0\u00FF"_s << QByteArray("\x7F\xA0\xFF") << u"\u007F\u00A0\u00FF"_s;
    QTest::addRow("Tabulator im Inneren bleibt erhalten")
        << int(Feld::Email) << u"a\tb"_s << QByteArray("a\tb") << u"a\tb"_s;
}

void TestKodierung::feldKodieren()
{
    QFETCH(int, feld);
    QFETCH(QString, text);
    QFETCH(QByteArray, erwarteteBytes);
    QFETCH(QString, dekodiert);

    const FeldInfo info = feldInfo(Feld(feld));
    // 150 codes fit the longest field (Sonstiges); shorter fields use only the first info.stellen
    // of them.
    std::int16_t codes[150];
    QVERIFY(passwortdatei::feldKodieren(Feld(feld), text, codes));
    // Each position holds its byte plus the field's offset, and positions after the text hold a
    // blank (32) plus the offset. For "abc" in Bezeichnung, positions 0..2 carry 'a', 'b', 'c'
    // plus the offset and positions 3..49 carry 32 plus the offset, so an empty text gives blank
    // codes only.
    for (int i = 0; i < info.stellen; ++i) {
        const int zeichen = i < erwarteteBytes.size() ? static_cast<unsigned char>(erwarteteBytes[i]) : 32;
        QCOMPARE(int(codes[i]), zeichen + info.offset);
    }
    bool fehler = false;
    QCOMPARE(feldDekodieren(Feld(feld), codes, fehler), dekodiert);
    QVERIFY(!fehler);
}

void TestKodierung::feldZuLangWirdAbgelehnt()
{
    std::int16_t codes[150];
    // Bezeichnung has 50 positions and Sonstiges 150; one character more is refused rather than
    // cut off.
    QVERIFY(!passwortdatei::feldKodieren(Feld::Bezeichnung, QString(51, u'x'), codes));
    QVERIFY(!passwortdatei::feldKodieren(Feld::Sonstiges, QString(151, u'x'), codes));
}

void TestKodierung::feldDekodierenUeberspringtDefekteCodes()
{
    std::int16_t codes[50];
    QVERIFY(passwortdatei::feldKodieren(Feld::Passwort, u"abc"_s, codes));
    codes[1] = 5; // below the offset: no character
    bool fehler = false;
    // The broken code is dropped, not replaced, and fehler reports it.
    QCOMPARE(feldDekodieren(Feld::Passwort, codes, fehler), u"ac"_s);
    QVERIFY(fehler);
}

void TestKodierung::kopfFelder()
{
    const auto kennwort = kopfKodieren(KopfFeld::Kennwort, u"pw"_s);
    const auto benutzer = kopfKodieren(KopfFeld::Benutzer, u"pw"_s);
    QVERIFY(kennwort && benutzer);
    // Header codes are the character times the field's factor: for "pw", position 0 is 'p'·F and
    // position 1 is 'w'·F, and the remaining 28 of the 30 positions hold a blank times F.
    QCOMPARE(int((*kennwort)[0]), 'p' * testhilfe::F_Kennwort);
    QCOMPARE(int((*kennwort)[1]), 'w' * testhilfe::F_Kennwort);
    for (int i = 2; i < 30; ++i)
        QCOMPARE(int((*kennwort)[i]), 32 * testhilfe::F_Kennwort);
    // The two header fields use different factors, so the same text gives different codes.
    QVERIFY(*kennwort != *benutzer);
    // Decoding does not trim the 28 padding blanks.
    QCOMPARE(kopfDekodieren(KopfFeld::Kennwort, *kennwort), u"pw"_s + QString(28, u' '));
    // Stored as typed: blanks and letter case are kept.
    QCOMPARE(kopfDekodieren(KopfFeld::Benutzer, *kopfKodieren(KopfFeld::Benutzer, u" Max "_s))->left(5), u" Max "_s);
    // 31 characters exceed the 30 positions.
    QVERIFY(!kopfKodieren(KopfFeld::Kennwort, QString(31, u'x')));
}

void TestKodierung::kopfDekodierenOhneGueltigeCodes()
{
    KopfCodes codes{};
    codes.fill(32 * testhilfe::F_Kennwort);
    // 256·F lies beyond the byte range and -7 is negative; either one makes the whole field
    // unreadable, so no text is returned.
    codes[3] = 256 * testhilfe::F_Kennwort;
    QVERIFY(!kopfDekodieren(KopfFeld::Kennwort, codes));
    codes[3] = -7;
    QVERIFY(!kopfDekodieren(KopfFeld::Kennwort, codes));
    codes[3] = 'a' * testhilfe::F_Kennwort + 2; // not a multiple: rounded
    QCOMPARE(kopfDekodieren(KopfFeld::Kennwort, codes)->at(3), QChar(u'a'));
}

void TestKodierung::datumsZelle_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QDate>("tag");
    QTest::addColumn<QString>("zelle");
    const QLocale de(QLocale::German, QLocale::Germany);
    // The cell is a two-digit day, the locale's short month name and a four-digit year, joined by
    // dots; German Dez appears without a period.
    QTest::addRow("Dezember deutsch ohne Punkt") << de << QDate(2026, 12, 5) << u"05.Dez.2026"_s;
    QTest::addRow("März deutsch") << de << QDate(2024, 3, 1) << u"01.März.2024"_s;
    QTest::addRow("Mai deutsch") << de << QDate(2024, 5, 31) << u"31.Mai.2024"_s;
    QTest::addRow("englisch") << QLocale(QLocale::English, QLocale::UnitedStates) << QDate(2026, 12, 5)
                              << u"05.Dec.2026"_s;
    QTest::addRow("vierstelliges Jahr auch vor 1000") << de << QDate(999, 1, 2) << u"02.Jan.0999"_s;
}

void TestKodierung::datumsZelle()
{
    QFETCH(QLocale, locale);
    QFETCH(QDate, tag);
    QFETCH(QString, zelle);
    const DatumsFormat format(locale);
    QCOMPARE(format.zelle(tag), zelle);
    // Each cell must read back to the same day with the same format.
    QCOMPARE(format.lesen(zelle), std::optional<QDate>(tag));
}

void TestKodierung::datumsformenLesenZurueck_data()
{
    QTest::addColumn<QLocale>("locale");
    for (const auto& [name, locale] :
         {std::pair{"deutsch", QLocale(QLocale::German, QLocale::Germany)},
          std::pair{"österreichisch", QLocale(QLocale::German, QLocale::Austria)},
          std::pair{"englisch (USA)", QLocale(QLocale::English, QLocale::UnitedStates)},
          std::pair{"französisch", QLocale(QLocale::French, QLocale::France)},
          std::pair{"polnisch", QLocale(QLocale::Polish, QLocale::Poland)},
          // Month names that begin with a digit (12月).
          std::pair{"japanisch", QLocale(QLocale::Japanese, QLocale::Japan)},
          std::pair{"chinesisch", QLocale(QLocale::Chinese, QLocale::China)}, std::pair{"C", QLocale::c()}})
        QTest::addRow("%s", name) << locale;
}

void TestKodierung::datumsformenLesenZurueck()
{
    QFETCH(QLocale, locale);
    const DatumsFormat format(locale);
    for (const QDate tag : {QDate(2026, 1, 31), QDate(2026, 2, 28), QDate(2024, 2, 29), QDate(2026, 9, 9),
                            QDate(1931, 7, 4), QDate(2069, 11, 30), QDate(2099, 12, 31)}) {
        // Each start date plus 0 to 11 months. addMonths clamps to the end of the month, so 31 Jan
        // becomes 28 Feb and 30 Apr, and the end-of-month cases are covered. Both the cell form
        // and the short form must read back.
        for (int monat = 0; monat < 12; ++monat) {
            const QDate d = tag.addMonths(monat);
            QCOMPARE(format.lesen(format.zelle(d)), std::optional<QDate>(d));
            QCOMPARE(format.lesen(format.kurz(d)), std::optional<QDate>(d));
        }
    }
    // Empty text, a lone '?' and a day that does not exist are refused, not clamped.
    QVERIFY(!format.lesen(u""_s));
    QVERIFY(!format.lesen(u"?"_s));
    QVERIFY(!format.lesen(u"31.Feb.2026"_s));
}

void TestKodierung::datumsWertUndZeitpunkt()
{
    // Values count days from 30 Dec 1899: 5 Dec 2026 is day 46361, and 18:00 adds 0.75 of a day.
    QCOMPARE(datumsWert(QDate(1899, 12, 30)), 0.0);
    QCOMPARE(datumsWert(QDate(2026, 12, 5)), 46361.0);
    QCOMPARE(datumsWert(QDateTime(QDate(2026, 12, 5), QTime(18, 0))), 46361.75);
    QCOMPARE(tagAusWert(46361.75), std::optional<QDate>(QDate(2026, 12, 5)));
    // -0.5 falls inside the day before day 0, so the day is rounded down, not toward zero.
    QCOMPARE(tagAusWert(-0.5), std::optional<QDate>(QDate(1899, 12, 29)));
    // Neither NaN nor a value far beyond any QDate gives a day.
    QVERIFY(!tagAusWert(std::numeric_limits<double>::quiet_NaN()));
    QVERIFY(!tagAusWert(1e300));
    QCOMPARE(zeitpunktAusWert(46361.75)->time(), QTime(18, 0));
}

QTEST_GUILESS_MAIN(TestKodierung)
#include "tst_kodierung.moc"
