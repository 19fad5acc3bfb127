// The passwords' health check and the model of its report window: what counts as a finding, the
// order worst first, and that no password reaches the report.
#include "dialoge/pruefberichtmodell.h"
#include "dialoge/staerke.h"
#include "passwortdatei/datum.h"

#include <QHash>

#include <QTest>

using namespace Qt::Literals::StringLiterals;
using passwortdatei::Zeile;

namespace {

// A fixed today makes the age findings independent of the day the test runs.
const QDate Heute(2026, 12, 13);

// Builds a record with fixed network and user values. The date is set both as a date and as its
// dd.MM.yyyy text.
Zeile zeile(const QString& bezeichnung, const QString& passwort, QDate tag = Heute)
{
    Zeile z{bezeichnung, u"Netz"_s, u"hans"_s, passwort};
    z.datumSetzen(tag, tag.toString(u"dd.MM.yyyy"_s));
    return z;
}

} // namespace

class TestPruefbericht : public QObject
{
    Q_OBJECT

private slots:
    void befunde_data();
    void befunde();
    void reihenfolgeUndKeinPasswortImBericht();
    void grosseDateiWieEinzelnGeschaetzt();
};

void TestPruefbericht::befunde_data()
{
    QTest::addColumn<QString>("passwort");
    QTest::addColumn<QDate>("tag");
    QTest::addColumn<QStringList>("texte"); // the findings of the second row "B"
    const QString stark = u"Hr3%vN8*cJ6qL1sW"_s;
    QTest::addRow("stark und neu") << stark << Heute << QStringList{};
    // An empty password gives only the empty finding, even when the entry is old.
    QTest::addRow("leer, auch alt: nur leer")
        << QString() << QDate(2001, 1, 1) << QStringList{u"kein Passwort eingetragen"_s};
    QTest::addRow("Wörterbuchwort") << u"sommer"_s << Heute << QStringList{u"Passwort ist sehr schwach"_s};
    // Same password as A, so B is reported as a duplicate with the count 2.
    QTest::addRow("wie A") << u"Tz8$wQ1!nB5xK3mY"_s << Heute << QStringList{u"dasselbe Passwort in 2 Einträgen"_s};
    // The boundary: exactly one year is not yet a finding, and one day more is.
    QTest::addRow("genau ein Jahr: noch nicht alt") << stark << Heute.addYears(-1) << QStringList{};
    QTest::addRow("ein Jahr und ein Tag")
        << stark << Heute.addYears(-1).addDays(-1) << QStringList{u"seit über einem Jahr nicht geändert"_s};
    // Age is counted in whole years, so one day short of three gives 2.
    QTest::addRow("drei Jahre weniger einen Tag")
        << stark << Heute.addYears(-3).addDays(1) << QStringList{u"seit über 2 Jahren nicht geändert"_s};
    // Two findings for one entry come weakness first, then age.
    QTest::addRow("schwach und alt") << u"12345"_s << QDate(2020, 5, 1)
                                     << QStringList{u"Passwort ist sehr schwach"_s,
                                                    u"seit über 6 Jahren nicht geändert"_s};
}

void TestPruefbericht::befunde()
{
    QFETCH(QString, passwort);
    QFETCH(QDate, tag);
    QFETCH(QStringList, texte);
    // A is strong and new; only B's findings show.
    std::vector<Zeile> zeilen = {zeile(u"A"_s, u"Tz8$wQ1!nB5xK3mY"_s), zeile(u"B"_s, passwort, tag)};
    Zeile fremd = zeile(u"WARNUNG"_s, passwort);
    // A record with fremd set counts as tampered. It must produce no finding, even when its
    // password would earn one.
    fremd.fremd = QByteArray(956, 'x');
    zeilen.push_back(fremd); // a tampered record is no entry of the file
    QStringList gefunden;
    for (const dialoge::PasswortBefund& b : dialoge::passwoerterPruefen(zeilen, Heute)) {
        if (b.bezeichnung == u"B"_s)
            gefunden << b.text;
        QVERIFY(b.bezeichnung != u"WARNUNG"_s);
    }
    QCOMPARE(gefunden, texte);
}

void TestPruefbericht::reihenfolgeUndKeinPasswortImBericht()
{
    const QString geteilt = u"Tz8$wQ1!nB5xK3mY"_s, dreifach = u"Qm4&zR7!tY2pW9xe"_s;
    const std::vector<Zeile> zeilen = {zeile(u"alt"_s, u"Hr3%vN8*cJ6qL1sW"_s, QDate(2024, 1, 1)),
                                       zeile(u"älter"_s, u"Lp5)eK2#sX8bN4qz"_s, QDate(2019, 1, 1)),
                                       zeile(u"zwei 1"_s, geteilt),
                                       zeile(u"drei 1"_s, dreifach),
                                       zeile(u"schwach"_s, u"Sommer2024"_s),
                                       zeile(u"zwei 2"_s, geteilt),
                                       zeile(u"drei 2"_s, dreifach),
                                       zeile(u"sehr schwach"_s, u"passwort"_s),
                                       zeile(u"drei 3"_s, dreifach),
                                       zeile(u"leer"_s, QString())};
    const dialoge::PruefberichtModell modell(zeilen, Heute);
    QStringList reihenfolge;
    // z[0] is the label. Every cell is searched for every non-empty password, so no password, and
    // no part of a cell containing one, leaves the check.
    for (const auto& z : modell.tabelle()) {
        reihenfolge << z[0];
        for (const QString& zelle : z) {
            for (const Zeile& eintrag : zeilen) {
                if (!eintrag[passwortdatei::Spalte::Passwort].isEmpty())
                    QVERIFY2(!zelle.contains(eintrag[passwortdatei::Spalte::Passwort]), qPrintable(zelle));
            }
        }
    }
    // Worst first: empty, then very weak before weak, then the group of three shared passwords
    // before the pair, each group in file order, then the older before the newer age finding.
    QCOMPARE(reihenfolge, (QStringList{u"leer"_s, u"sehr schwach"_s, u"schwach"_s, u"drei 1"_s, u"drei 2"_s,
                                       u"drei 3"_s, u"zwei 1"_s, u"zwei 2"_s, u"älter"_s, u"alt"_s}));
    // Column 2 holds the record's date text; the empty entry was dated today.
    QCOMPARE(modell.tabelle().front()[2], u"13.12.2026"_s);
    QCOMPARE(modell.zusammenfassung(), u"10 Befunde bei 10 Einträgen."_s);
    // A single strong, fresh, unshared entry gives no findings, and the summary uses the words for
    // one entry.
    QCOMPARE(dialoge::PruefberichtModell({zeile(u"gut"_s, geteilt)}, Heute).zusammenfassung(),
             u"Keine Auffälligkeiten bei einem Eintrag."_s);
}

void TestPruefbericht::grosseDateiWieEinzelnGeschaetzt()
{
    // Enough distinct passwords for the estimate to be shared out over threads: every row must
    // get the level its own password has when estimated alone.
    std::vector<Zeile> zeilen;
    // 3000 rows with distinct passwords: every third is a word plus its index, the others a fixed
    // pattern around a multiplied index.
    for (int i = 0; i < 3000; ++i) {
        const QString passwort = i % 3 == 0 ? u"sommer%1"_s.arg(i) : u"Qm4&zR7!tY%1pW9x"_s.arg(i * 7919);
        zeilen.push_back(zeile(u"Eintrag %1"_s.arg(i), passwort));
    }
    QHash<QString, int> schwach;
    for (const dialoge::PasswortBefund& b : dialoge::passwoerterPruefen(zeilen, Heute)) {
        if (b.mangel == dialoge::Mangel::Schwach)
            schwach.insert(b.bezeichnung, b.stufe);
    }
    int erwartetSchwach = 0;
    for (const Zeile& z : zeilen) {
        const dialoge::Staerke einzeln = dialoge::staerkeSchaetzen(z[passwortdatei::Spalte::Passwort]);
        // Levels 0 and 1 count as weak. -1 stands for a row missing from the findings.
        if (einzeln.stufe <= 1) {
            ++erwartetSchwach;
            QCOMPARE(schwach.value(z[passwortdatei::Spalte::Bezeichnung], -1), einzeln.stufe);
        }
    }
    QCOMPARE(schwach.size(), erwartetSchwach);
    // Both weak and strong rows must occur, or the comparison would prove nothing.
    QVERIFY(erwartetSchwach > 0 && erwartetSchwach < int(zeilen.size()));
}

QTEST_GUILESS_MAIN(TestPruefbericht)
#include "tst_pruefbericht.moc"
