// The printed lines of the marked entries: the line sequence per entry with and without the
// passwords, empty cells, the tampered and the damaged row, the styles and the footer.
#include "sitzung/druckliste.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;
using plattform::Druckzeile;
using sitzung::Druckstil;
using sitzung::Zeile;

using Zeilen = std::vector<Druckzeile>;
Q_DECLARE_METATYPE(Zeile)
Q_DECLARE_METATYPE(Zeilen)

namespace QTest {
// QCOMPARE calls this when two Zeilen differ. It prints each line as "[text points bold colour
// grey]", one per line, so the failure message shows which line and which attribute differ.
template <> char* toString(const Zeilen& zeilen)
{
    QStringList texte;
    // The bold and grey words appear only when their flag is set. A plain detail line therefore
    // reads like "[ Webseite: x 8pt 0]".
    for (const Druckzeile& z : zeilen)
        texte << u"[%1 %2pt%3 %4%5]"_s.arg(z.text)
                     .arg(z.punkte)
                     .arg(z.fett ? u" fett"_s : QString())
                     .arg(z.farbe)
                     .arg(z.grau ? u" grau"_s : QString());
    // QTest takes ownership of the returned buffer and frees it with delete[]. That is why qstrdup
    // makes a copy instead of returning the data of the temporary byte array.
    return qstrdup(texte.join(u'\n').toUtf8().constData());
}
} // namespace QTest

namespace {

// kopf, detail and vermerk build the expected lines with the same druckzeile function the code
// under test uses. The eintrag rows therefore check only the texts and their order, while stile
// checks the attributes of each style.
Druckzeile kopf(const QString& t)
{
    return sitzung::druckzeile(Druckstil::Ueberschrift, t);
}
Druckzeile detail(const QString& t)
{
    return sitzung::druckzeile(Druckstil::Detail, t);
}
Druckzeile vermerk(const QString& t)
{
    return sitzung::druckzeile(Druckstil::Datumsvermerk, t);
}

// Voll fills all nine cells. The second cell appears in none of the expected lines, so a printed
// entry leaves it out.
const Zeile Voll{u"Bank"_s,        u"Finanzen"_s,        u"anna"_s,        u"Ge#heim1"_s,   u"K-4711"_s,
                 u"www.bank.de"_s, u"anna@example.de"_s, u"PIN im Safe"_s, u"05.Dez.2026"_s};

} // namespace

class TestDruckliste : public QObject
{
    Q_OBJECT

private slots:
    void stile_data();
    void stile();
    void eintrag_data();
    void eintrag();
    void mehrereZeilenUndFusszeile();
    void fusszeile();
};

// There is one row per Druckstil value, giving the point size, bold flag, colour value and grey
// flag that druckzeile must produce for it.
void TestDruckliste::stile_data()
{
    QTest::addColumn<Druckstil>("stil");
    QTest::addColumn<int>("punkte");
    QTest::addColumn<bool>("fett");
    QTest::addColumn<int>("farbe");
    QTest::addColumn<bool>("grau");
    // Only the heading is bold and has a nonzero colour, and only the date note is grey.
    QTest::addRow("Überschrift fett, 10 Punkt, blau") << Druckstil::Ueberschrift << 10 << true << 16711680 << false;
    QTest::addRow("Details normal, 8 Punkt, schwarz") << Druckstil::Detail << 8 << false << 0 << false;
    QTest::addRow("Datumsvermerk normal, 6 Punkt, grau") << Druckstil::Datumsvermerk << 6 << false << 0 << true;
    QTest::addRow("Fußzeile normal, 4 Punkt, schwarz") << Druckstil::Fusszeile << 4 << false << 0 << false;
}

void TestDruckliste::stile()
{
    QFETCH(Druckstil, stil);
    // The text passes through unchanged whatever the style. Each QTEST compares one attribute with
    // the column of the same name in the current row.
    const Druckzeile z = sitzung::druckzeile(stil, u"x"_s);
    QCOMPARE(z.text, u"x"_s);
    QTEST(z.punkte, "punkte");
    QTEST(z.fett, "fett");
    QTEST(z.farbe, "farbe");
    QTEST(z.grau, "grau");
}

// The rows pair full, sparse, manipulated and damaged entries with the password flag on or off.
// Each row gives the complete line sequence that one entry must print.
void TestDruckliste::eintrag_data()
{
    QTest::addColumn<Zeile>("zeile");
    QTest::addColumn<bool>("mitPasswort");
    QTest::addColumn<Zeilen>("erwartet");

    // User name and password share one line, two blanks apart. Then comes one detail line per
    // filled cell from customer number to the other notes, then the date note, and then an empty
    // line in the date-note style that closes the block.
    QTest::addRow("alle Zellen, mit Passwort") << Voll << true
                                               << Zeilen{kopf(u"  Bank"_s),
                                                         detail(u" Benutzername: anna  Kennwort: Ge#heim1"_s),
                                                         detail(u" Kundennummer: K-4711"_s),
                                                         detail(u" Webseite: www.bank.de"_s),
                                                         detail(u" Email: anna@example.de"_s),
                                                         detail(u" sonstiges: PIN im Safe"_s),
                                                         vermerk(u"  (Stand vom 05.Dez.2026)"_s),
                                                         vermerk(QString())};
    // With the flag off, the whole "  Kennwort: …" part disappears from the user line. Every other
    // line stays the same.
    QTest::addRow("alle Zellen, ohne Passwort: kein Kennwort-Text") << Voll << false
                                                                    << Zeilen{kopf(u"  Bank"_s),
                                                                              detail(u" Benutzername: anna"_s),
                                                                              detail(u" Kundennummer: K-4711"_s),
                                                                              detail(u" Webseite: www.bank.de"_s),
                                                                              detail(u" Email: anna@example.de"_s),
                                                                              detail(u" sonstiges: PIN im Safe"_s),
                                                                              vermerk(u"  (Stand vom 05.Dez.2026)"_s),
                                                                              vermerk(QString())};
    // The user-name line is printed even when its cell is empty. The other empty cells give no
    // line, so this entry has four lines.
    QTest::addRow("nur Bezeichnung und Datum: vier Zeilen, Benutzername leer")
        << Zeile{u"Nur Titel"_s, u"Sonstiges"_s, {}, {}, {}, {}, {}, {}, u"01.Jan.2020"_s} << false
        << Zeilen{kopf(u"  Nur Titel"_s), detail(u" Benutzername: "_s), vermerk(u"  (Stand vom 01.Jan.2020)"_s),
                  vermerk(QString())};
    // The flag alone decides whether the password label appears. An empty password still prints
    // "Kennwort: " with nothing after it.
    QTest::addRow("leeres Passwort: Kennwort-Beschriftung bleibt")
        << Zeile{u"Forum"_s, {}, u"bob"_s, {}, {}, u"forum.example"_s, {}, {}, u"02.Feb.2021"_s} << true
        << Zeilen{kopf(u"  Forum"_s), detail(u" Benutzername: bob  Kennwort: "_s),
                  detail(u" Webseite: forum.example"_s), vermerk(u"  (Stand vom 02.Feb.2021)"_s), vermerk(QString())};
    // Empty customer-number and website cells are skipped without leaving a gap, and email and the
    // other notes keep their fixed order.
    QTest::addRow("nur sonstiges gefüllt: Lücken übersprungen, Reihenfolge bleibt")
        << Zeile{u"Notiz"_s, {}, {}, {}, {}, {}, u"n@example.de"_s, u"Text"_s, u"03.Mär.2022"_s} << false
        << Zeilen{kopf(u"  Notiz"_s),
                  detail(u" Benutzername: "_s),
                  detail(u" Email: n@example.de"_s),
                  detail(u" sonstiges: Text"_s),
                  vermerk(u"  (Stand vom 03.Mär.2022)"_s),
                  vermerk(QString())};

    // manipulierteZeile builds the row from a raw buffer. The expected lines show how the printer
    // presents such a row.
    const Zeile manipuliert = passwortdatei::manipulierteZeile(QByteArray(956, 'x'));
    // Unlike an ordinary row, all five detail lines appear here, each with ? as its value. The
    // heading reads WARNUNG, and the date note has nothing between "vom" and the closing
    // parenthesis.
    QTest::addRow("manipulierte Zeile mit Passwort: WARNUNG, Fragezeichen, leerer Stand")
        << manipuliert << true << Zeilen{kopf(u"  WARNUNG"_s),          detail(u" Benutzername: ?  Kennwort: ?"_s),
                                         detail(u" Kundennummer: ?"_s), detail(u" Webseite: ?"_s),
                                         detail(u" Email: ?"_s),        detail(u" sonstiges: ?"_s),
                                         vermerk(u"  (Stand vom )"_s),  vermerk(QString())};
    // The same row without the flag differs only in the missing password part of the user line.
    QTest::addRow("manipulierte Zeile ohne Passwort")
        << manipuliert << false << Zeilen{kopf(u"  WARNUNG"_s),          detail(u" Benutzername: ?"_s),
                                          detail(u" Kundennummer: ?"_s), detail(u" Webseite: ?"_s),
                                          detail(u" Email: ?"_s),        detail(u" sonstiges: ?"_s),
                                          vermerk(u"  (Stand vom )"_s),  vermerk(QString())};

    // A row of this file that did not decode without loss prints what its cells show.
    Zeile beschaedigt{u"Alt"_s, {}, u"c?rl"_s, u"x"_s, {}, {}, {}, {}, u"?.?"_s};
    // Although the row carries raw bytes of its own, the expected lines below come from its cells
    // alone.
    beschaedigt.roh = QByteArray(956, '\0');
    // The question marks inside the cells are printed as they stand. Empty cells after the
    // password still give no line.
    QTest::addRow("beschädigte Zeile: ihre Zellen wie angezeigt")
        << beschaedigt << true
        << Zeilen{kopf(u"  Alt"_s), detail(u" Benutzername: c?rl  Kennwort: x"_s), vermerk(u"  (Stand vom ?.?)"_s),
                  vermerk(QString())};
}

// eintragDrucken appends to the vector passed in. Starting from an empty vector makes the
// comparison cover exactly the lines of one entry.
void TestDruckliste::eintrag()
{
    QFETCH(Zeile, zeile);
    QFETCH(bool, mitPasswort);
    QFETCH(Zeilen, erwartet);
    Zeilen ergebnis;
    sitzung::eintragDrucken(ergebnis, zeile, mitPasswort);
    QCOMPARE(ergebnis, erwartet);
}

// Each entry here prints four lines: heading, user line, date note and empty note. Two entries
// plus the footer give 9 lines, so the second heading sits at index 4 and the footer is last.
void TestDruckliste::mehrereZeilenUndFusszeile()
{
    const Zeile a{u"Erster"_s, {}, u"a"_s, u"pa"_s, {}, {}, {}, {}, u"01.Jan.2020"_s};
    const Zeile b{u"Zweiter"_s, {}, u"b"_s, u"pb"_s, {}, {}, {}, {}, u"02.Jan.2020"_s};
    // The footer text goes unchanged into one line in the Fusszeile style, appended after all
    // entries.
    const Zeilen z = sitzung::druckzeilen({a, b}, false, u" Fuß"_s);
    QCOMPARE(z.size(), 9u);
    QCOMPARE(z[0].text, u"  Erster"_s);
    QCOMPARE(z[4].text, u"  Zweiter"_s);
    QCOMPARE(z.back(), sitzung::druckzeile(Druckstil::Fusszeile, u" Fuß"_s));
    // With no entries the result is the footer line alone, whatever the password flag says.
    QCOMPARE(sitzung::druckzeilen({}, true, u"F"_s), Zeilen{sitzung::druckzeile(Druckstil::Fusszeile, u"F"_s)});
}

// The expected text begins with a blank, then day.month.year, " / " and hours:minutes. The 33
// seconds are dropped, and the given suffix follows the time directly.
void TestDruckliste::fusszeile()
{
    const QDateTime jetzt(QDate(2026, 12, 12), QTime(9, 5, 33));
    QCOMPARE(sitzung::fusszeile(jetzt, QLocale(QLocale::German, QLocale::Germany), u" – Hersteller"_s),
             u" 12.12.2026 / 09:05 – Hersteller"_s);
}

// QTEST_GUILESS_MAIN runs the slots under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestDruckliste)
#include "tst_druckliste.moc"
