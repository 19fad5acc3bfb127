// The path shown to the user: every character that could start a line of its own or turn the
// text around is shown escaped, in the same visible form as a control character.
#include "passwortdatei/passwortdatei.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

class TestAnzeigePfad : public QObject
{
    Q_OBJECT

private slots:
    void maskiert_data();
    void maskiert();
};

void TestAnzeigePfad::maskiert_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("gezeigt");
    QTest::addRow("gewöhnlich") << u"Kopie (ä ö ü ß €).passwort"_s << u"Kopie (ä ö ü ß €).passwort"_s;
    QTest::addRow("Zeilenumbruch") << u"a\nb"_s << u"a\\x0ab"_s;
    QTest::addRow("C1") << u"a\u0085b"_s << u"a\\x85b"_s;
    QTest::addRow("Zeilentrenner") << u"a\u2028b"_s << u"a\\u2028b"_s;
    QTest::addRow("Absatztrenner") << u"a\u2029b"_s << u"a\\u2029b"_s;
    QTest::addRow("Rechts-links-Umkehr") << u"a\u202Edrawkcab"_s << u"a\\u202edrawkcab"_s;
    QTest::addRow("Einbettungen") << u"\u202A\u202B\u202C\u202D"_s << u"\\u202a\\u202b\\u202c\\u202d"_s;
    QTest::addRow("Isolierungen") << u"\u2066\u2067\u2068\u2069"_s << u"\\u2066\\u2067\\u2068\\u2069"_s;
    QTest::addRow("Richtungsmarken") << u"\u200E\u200F\u061C"_s << u"\\u200e\\u200f\\u061c"_s;
    QTest::addRow("Arabisch bleibt") << u"\u0627\u0644"_s << u"\u0627\u0644"_s;
}

void TestAnzeigePfad::maskiert()
{
    QFETCH(QString, name);
    QFETCH(QString, gezeigt);
    QCOMPARE(passwortdatei::anzeigePfad(u"/ordner/"_s + name), u"/ordner/"_s + gezeigt);
}

QTEST_GUILESS_MAIN(TestAnzeigePfad)
#include "tst_anzeigepfad.moc"
