// Reading the update server's version text by its character positions, and the comparison with
// the program's own version.
#include "app/versionspruefung.h"

#include "projektversion.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

// Lets Version serve as a QTest column.
Q_DECLARE_METATYPE(app::Version)

namespace {
app::Version v(int h, int n, int r)
{
    // The casts to std::int16_t avoid a narrowing error in the braced initialisation. All table
    // values fit that range.
    return {static_cast<std::int16_t>(h), static_cast<std::int16_t>(n), static_cast<std::int16_t>(r)};
}
} // namespace

namespace QTest {
// QCOMPARE uses this to print a mismatched Version as "h.n.r". The string is allocated with
// qstrdup because QTest frees it with delete[].
template <> char* toString(const app::Version& version)
{
    const QByteArray text = QByteArray::number(version.haupt) + '.' + QByteArray::number(version.neben) + '.' +
                            QByteArray::number(version.revision);
    return qstrdup(text.constData());
}
} // namespace QTest

class TestVersionspruefung : public QObject
{
    Q_OBJECT

private slots:
    void eigeneVersion();
    void lesen_data();
    void lesen();
    void neuer_data();
    void neuer();
    void dekodieren_data();
    void dekodieren();
    void anzeige_data();
    void anzeige();
};

void TestVersionspruefung::eigeneVersion()
{
    // The version the build declares, read from its text here: "1.3.12" has three numbers.
    QCOMPARE(QByteArray(TRESORIA_PROJEKTVERSION).count('.'), 2);
    const testhilfe::Projektversion p = testhilfe::projektversion();
    // eigeneVersion must match the numbers in the build's version text.
    QCOMPARE(app::eigeneVersion(), v(p.haupt, p.neben, p.revision));
}

void TestVersionspruefung::lesen_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<app::Version>("version");

    QTest::addRow("drei Zahlen mit Punkt danach") << u"1.3.12."_s << v(1, 3, 12);
    QTest::addRow("Zeilenende und Text nach dem letzten Punkt stören nicht") << u"1.3.13.\r\nneu!"_s << v(1, 3, 13);
    // The revision counts only when a "." follows it.
    QTest::addRow("Revision ohne Punkt danach bleibt 0") << u"1.3.12"_s << v(1, 3, 0);
    QTest::addRow("Revision mit Text statt Punkt danach bleibt 0") << u"1.3.12 beta"_s << v(1, 3, 0);
    QTest::addRow("Hauptnummer mit vier Ziffern") << u"1234.5.6."_s << v(1234, 5, 6);
    // The first "." must lie within the first five positions: then the minor is searched from
    // position 7 on, here "1" between the positions 6 and 8.
    QTest::addRow("Hauptnummer mit fünf Ziffern wird nicht erkannt") << u"12345.1.1."_s << v(0, 1, 1);
    // No "." within positions 3 to 10: the revision is searched from position 12 on.
    QTest::addRow("Nebennummer mit Punkt nach Position 10 wird nicht erkannt") << u"1.23456789.1."_s << v(1, 0, 1);
    // "1.3." takes positions 1–4, the eight spaces take 5–12, "12" takes 13–14, and the "." falls
    // at 15, still accepted.
    QTest::addRow("Revision mit Punkt an Position 15") << u"1.3.        12."_s << v(1, 3, 12);
    // One more space moves the "." to position 16, which is past the limit.
    QTest::addRow("Revision mit Punkt an Position 16 bleibt 0") << u"1.3.         12."_s << v(1, 3, 0);
    QTest::addRow("Revision mit Punkt nach Position 15 bleibt 0") << u"1.3.12345678901."_s << v(1, 3, 0);
    // A later "." takes the text up to it, "12.34", which is no whole number: the revision keeps 12.
    QTest::addRow("Text bis zu einem späteren Punkt ist keine Zahl") << u"1.3.12.34."_s << v(1, 3, 12);
    // Spaces around a number are ignored.
    QTest::addRow("Leerzeichen um die Zahlen") << u" 1.3 . 13 ."_s << v(1, 3, 13);
    // Signs are accepted, so "+3" reads as 3 and "-2" as -2.
    QTest::addRow("Vorzeichen") << u"-1.+3.-2."_s << v(-1, 3, -2);
    // 40000 is outside the 16-bit range, so it is read as 0.
    QTest::addRow("Zahl über 32767 bleibt 0") << u"1.3.40000."_s << v(1, 3, 0);
    // "v1" is not a number, so the major stays 0. Minor and revision are still read from their own
    // positions.
    QTest::addRow("Buchstabe vor der Hauptnummer: nur die Nummern dahinter") << u"v1.4.0."_s << v(0, 4, 0);
    QTest::addRow("kein Versionstext") << u"<html>404 Not Found</html>"_s << v(0, 0, 0);
    QTest::addRow("leerer Text") << QString() << v(0, 0, 0);
    // Empty fields between the dots all read as 0.
    QTest::addRow("nur Punkte") << u"....."_s << v(0, 0, 0);
}

void TestVersionspruefung::lesen()
{
    QFETCH(QString, text);
    QFETCH(app::Version, version);
    QCOMPARE(app::versionLesen(text), version);
}

// The comparison goes by major first, then minor, then revision, and a later field counts only
// when the earlier ones are equal.
void TestVersionspruefung::neuer_data()
{
    QTest::addColumn<app::Version>("server");
    QTest::addColumn<app::Version>("eigene");
    QTest::addColumn<bool>("neuer");

    QTest::addRow("höhere Nebennummer") << v(1, 3, 0) << v(1, 2, 0) << true;
    QTest::addRow("höhere Hauptnummer bei kleinerer Neben- und Revisionsnummer") << v(2, 0, 0) << v(1, 3, 12) << true;
    QTest::addRow("höhere Revision") << v(1, 3, 13) << v(1, 3, 12) << true;
    QTest::addRow("gleiche Version") << v(1, 3, 12) << v(1, 3, 12) << false;
    QTest::addRow("kleinere Revision") << v(1, 3, 11) << v(1, 3, 12) << false;
    QTest::addRow("höhere Neben- und Revisionsnummer bei kleinerer Hauptnummer") << v(0, 9, 9) << v(1, 2, 0) << false;
    QTest::addRow("höhere Revision bei kleinerer Nebennummer") << v(1, 2, 99) << v(1, 3, 12) << false;
    QTest::addRow("nichts gelesen") << v(0, 0, 0) << v(1, 3, 12) << false;
    // The numbers compare with their sign, so -1 is lower than 0 and 9.9 does not help.
    QTest::addRow("negative Hauptnummer vergleicht mit Vorzeichen") << v(-1, 9, 9) << v(0, 0, 0) << false;
}

void TestVersionspruefung::neuer()
{
    QFETCH(app::Version, server);
    QFETCH(app::Version, eigene);
    QFETCH(bool, neuer);
    QCOMPARE(app::istNeuer(server, eigene), neuer);
}

void TestVersionspruefung::dekodieren_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    // Plain ASCII passes through unchanged, line ends included.
    QTest::addRow("ASCII") << QByteArray("1.3.13.\r\n") << u"1.3.13.\r\n"_s;
    // The byte order mark is stripped and the rest is decoded as UTF-8.
    QTest::addRow("UTF-8 mit Bytefolgemarke") << QByteArray("\xEF\xBB\xBF"
                                                            "1.4.0. Größer")
                                              << u"1.4.0. Größer"_s;
    // Bytes that are not valid UTF-8 make the whole text decode as Windows-1252, as the expected
    // string shows.
    QTest::addRow("Windows-1252, kein UTF-8") << QByteArray("1.4.0. Gr\xF6\xDF"
                                                            "er \x80")
                                              << u"1.4.0. Größer €"_s;
}

void TestVersionspruefung::dekodieren()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(app::versionstextDekodieren(bytes), text);
}

// What a message shows of the server's text: 2 lines of 6 characters here.
void TestVersionspruefung::anzeige_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("anzeige");

    QTest::addRow("kurz bleibt, wie es ist") << u"1.4.0."_s << u"1.4.0."_s;
    QTest::addRow("Auszeichnung bleibt Text") << u"<b>x"_s << u"<b>x"_s;
    // 15 characters become the first 6 plus "…".
    QTest::addRow("lange Zeile endet mit …") << u"1.4.0.123456789"_s << u"1.4.0.…"_s;
    // "\r\n", "\n" and "\r" all become a single "\r".
    QTest::addRow("Zeilenenden aller Art") << u"a\r\nb"_s << u"a\rb"_s;
    // Four lines with a limit of two: the first two are kept, and "…" becomes the third line.
    QTest::addRow("weitere Zeilen werden zu …") << u"1\n2\n3\n4"_s << u"1\r2\r…"_s;
    // U+2028 and U+2029 break lines just like "\n".
    QTest::addRow("Trenner von Unicode zählen als Zeilen") << u"1\u20282\u20293"_s << u"1\r2\r…"_s;
    QTest::addRow("Tabulator wird Leerzeichen") << u"1\t2"_s << u"1 2"_s;
    // ESC is replaced by U+FFFD, so a terminal sequence is shown visibly instead of acting.
    QTest::addRow("Steuerzeichen sichtbar ersetzt") << u"1\x1b[2J"_s << u"1\uFFFD[2J"_s;
    // The right-to-left override is replaced, so it cannot reverse the text that follows.
    QTest::addRow("Richtungsumkehr sichtbar ersetzt") << u"\u202Ecba"_s << u"\uFFFDcba"_s;
    QTest::addRow("unsichtbare Zeichen sichtbar ersetzt") << u"1.\u200B4"_s << u"1.\uFFFD4"_s;
    QTest::addRow("einzelnes Surrogat ersetzt") << QString(u"a"_s + QChar(0xD800)) << u"a\uFFFD"_s;
    // Each emoji counts as one character, not as two UTF-16 units: six fit, and the seventh
    // character becomes "…".
    QTest::addRow("Zeichen außerhalb der BMP zählen einmal")
        << u"\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600x"_s
        << u"\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600\U0001F600…"_s;
    // Combining marks on one base character are capped at two.
    QTest::addRow("gestapelte Akzente gekappt") << u"a\u0301\u0301\u0301\u0301\u0301b"_s << u"a\u0301\u0301b"_s;
}

void TestVersionspruefung::anzeige()
{
    QFETCH(QString, text);
    QFETCH(QString, anzeige);
    // The arguments are 2 lines and 6 characters per line.
    QCOMPARE(app::anzeigeText(text, 2, 6), anzeige);
}

QTEST_GUILESS_MAIN(TestVersionspruefung)
#include "tst_versionspruefung.moc"
