// The display font in the settings: reading it with its defaults and limits, and the font dialog
// of the menu, which starts at the stored font and stores the chosen one (size within 6..14).
#include "skriptdialoge.h"

#include "app/schriftwahl.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using plattform::Schrift;

// Needed so Schrift can serve as a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(plattform::Schrift)

namespace {

// The text of the note shown when a chosen size is above 14.
const QString Zugross = u"Die Schriftgröße ist wurde auf 14 gesetzt."_s;

// Members are built in declaration order. The directory therefore exists before the settings path
// is derived from it, and the settings and dialogs exist before Schriftwahl is given them.
struct Umgebung
{
    QTemporaryDir dir;
    QString pfad = dir.filePath(u"Tresoria.ini"_s);
    plattform::Einstellungen einstellungen{pfad};
    testhilfe::SkriptDialoge dialoge;
    app::Schriftwahl wahl{einstellungen, dialoge};
};

} // namespace

class TestSchriftwahl : public QObject
{
    Q_OBJECT

private slots:
    void gespeichert_data();
    void gespeichert();
    void waehlen_data();
    void waehlen();
};

void TestSchriftwahl::gespeichert_data()
{
    QTest::addColumn<QStringList>("gespeichert"); // key, value, key, value … in section Font
    QTest::addColumn<Schrift>("erwartet");

    // Schrift{} is the default font, expected wherever a value is missing or unreadable.
    QTest::addRow("leere Einstellungen: MS Sans Serif, 8 Punkt, normal") << QStringList{} << Schrift{};
    QTest::addRow("alles gespeichert wird gelesen")
        << QStringList{u"FontName"_s, u"DejaVu Serif"_s, u"FontSize"_s,   u"11"_s,
                       u"FontBold"_s, u"True"_s,         u"FontItalic"_s, u"True"_s}
        << Schrift{u"DejaVu Serif"_s, 11, true, true};
    // Keys match regardless of case, and "true" counts like "True".
    QTest::addRow("Schlüssel in anderer Schreibweise")
        << QStringList{u"fontname"_s, u"Liberation Serif"_s, u"FONTSIZE"_s, u"10"_s, u"fontbold"_s, u"true"_s}
        << Schrift{u"Liberation Serif"_s, 10, true, false};
    // A size that is not a whole number falls back to the default.
    QTest::addRow("Größe kein Zahlwort: 8") << QStringList{u"FontSize"_s, u"zwölf"_s} << Schrift{};
    QTest::addRow("Größe mit Bruchteil: 8") << QStringList{u"FontSize"_s, u"12.5"_s} << Schrift{};
    // Sizes outside 6..14 are clamped on reading: 72 becomes 14 and 0 becomes 6.
    QTest::addRow("von Hand über 14 gesetzt: 14")
        << QStringList{u"FontSize"_s, u"72"_s} << Schrift{u"MS Sans Serif"_s, 14, false, false};
    QTest::addRow("von Hand auf 0 gesetzt: 6")
        << QStringList{u"FontSize"_s, u"0"_s} << Schrift{u"MS Sans Serif"_s, 6, false, false};
    QTest::addRow("unlesbare Schalter: nicht fett, nicht kursiv")
        << QStringList{u"FontBold"_s, u"Ja"_s, u"FontItalic"_s, u""_s} << Schrift{};
    // A name of only spaces counts as empty and gives the default.
    QTest::addRow("leerer Name: MS Sans Serif") << QStringList{u"FontName"_s, u"  "_s} << Schrift{};
}

void TestSchriftwahl::gespeichert()
{
    QFETCH(QStringList, gespeichert);
    QFETCH(Schrift, erwartet);
    Umgebung u;
    // Takes the list in key/value pairs; a trailing key without a value is skipped.
    for (qsizetype i = 0; i + 1 < gespeichert.size(); i += 2)
        u.einstellungen.schreiben(u"Font", gespeichert[i], gespeichert[i + 1]);

    QCOMPARE(u.wahl.gespeichert(), erwartet);
    // The dialog starts at what is stored, read the same way.
    u.dialoge.schriftWaehlen(std::nullopt);
    QVERIFY(!u.wahl.waehlen());
    QCOMPARE(u.dialoge.letzteStartSchrift, erwartet);
    QVERIFY2(u.dialoge.erledigt(), qPrintable(u.dialoge.bericht()));
}

void TestSchriftwahl::waehlen_data()
{
    QTest::addColumn<bool>("abbrechen");
    QTest::addColumn<Schrift>("gewaehlt");
    QTest::addColumn<bool>("meldung");        // "Schrift zu Groß"
    QTest::addColumn<Schrift>("gespeichert"); // read back from the settings file

    // Written before each row as name, size and italic; bold is left unset.
    const Schrift vorher{u"Liberation Serif"_s, 10, false, true}; // stored before each row
    QTest::addRow("Abbruch: nichts geschrieben") << true << Schrift{} << false << vorher;
    QTest::addRow("12 Punkt fett") << false << Schrift{u"DejaVu Serif"_s, 12, true, false} << false
                                   << Schrift{u"DejaVu Serif"_s, 12, true, false};
    QTest::addRow("kursiv ausgeschaltet wird geschrieben") << false << Schrift{u"Liberation Serif"_s, 10, false, false}
                                                           << false << Schrift{u"Liberation Serif"_s, 10, false, false};
    QTest::addRow("genau 14: keine Meldung")
        << false << Schrift{u"DejaVu Sans"_s, 14, false, false} << false << Schrift{u"DejaVu Sans"_s, 14, false, false};
    // Above 14 the note is shown and 14 is stored, while family, bold and italic stay as chosen.
    QTest::addRow("16: Meldung, 14 gespeichert, Schriftart wie gewählt")
        << false << Schrift{u"DejaVu Sans"_s, 16, true, true} << true << Schrift{u"DejaVu Sans"_s, 14, true, true};
    // Below 6 the size is raised to 6 without any note.
    QTest::addRow("3: als 6 gespeichert, ohne Meldung")
        << false << Schrift{u"DejaVu Sans"_s, 3, false, false} << false << Schrift{u"DejaVu Sans"_s, 6, false, false};
}

void TestSchriftwahl::waehlen()
{
    QFETCH(bool, abbrechen);
    QFETCH(Schrift, gewaehlt);
    QFETCH(bool, meldung);
    QFETCH(Schrift, gespeichert);
    Umgebung u;
    u.einstellungen.schreiben(plattform::schluessel::FontName, u"Liberation Serif"_s);
    u.einstellungen.schreiben(plattform::schluessel::FontSize, u"10"_s);
    u.einstellungen.schreiben(plattform::schluessel::FontItalic, u"True"_s);
    // The menu text of the stored font before choosing, kept for comparison after a cancel.
    const QString menueVorher = app::Schriftwahl::menueText(u.wahl.gespeichert());

    u.dialoge.schriftWaehlen(abbrechen ? std::nullopt : std::optional<Schrift>(gewaehlt));
    if (meldung)
        u.dialoge.erwarten(Zugross);
    QCOMPARE(u.wahl.waehlen(), !abbrechen);
    QVERIFY2(u.dialoge.erledigt(), qPrintable(u.dialoge.bericht()));
    if (meldung) {
        const plattform::Meldung& m = u.dialoge.gezeigt.front();
        QCOMPARE(m.text, Zugross);
        QCOMPARE(m.titel, u"Schrift zu Groß"_s);
        QCOMPARE(m.symbol, plattform::Symbol::Information);
        QCOMPARE(m.knoepfe, plattform::Knoepfe::Ok);
    }

    // What another run of the program reads.
    plattform::Einstellungen neu(u.pfad);
    QCOMPARE(app::Schriftwahl(neu, u.dialoge).gespeichert(), gespeichert);
    // Bold reads back as "True" or "False"; after a cancel, where nothing new was written, "False"
    // is expected.
    QCOMPARE(neu.lesen(plattform::schluessel::FontBold), gespeichert.fett ? u"True"_s : u"False"_s);
    QCOMPARE(neu.lesen(plattform::schluessel::FontSize), QString::number(gespeichert.groesse));
    // After a choice the menu text names the chosen family; after a cancel it is unchanged.
    QCOMPARE(app::Schriftwahl::menueText(u.wahl.gespeichert()),
             abbrechen ? menueVorher : u"Schriftart ("_s + gewaehlt.familie + u')');
    QCOMPARE(menueVorher, u"Schriftart (Liberation Serif)"_s);
}

QTEST_GUILESS_MAIN(TestSchriftwahl)
#include "tst_schriftwahl.moc"
