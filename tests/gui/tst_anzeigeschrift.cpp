// The display font applied to the windows (offscreen): which fields take it and how, the entry
// list measuring its rows again, and that the editor and the viewer still show every caption and
// field whole at 14 points. With TRESORIA_SCREENSHOTS set, pictures of the three dialogs at 14
// points are written there (under xvfb-run for the desktop's real fonts).
#include "beschriftung.h"
#include "fensterhilfe.h"
#include "skriptdialoge.h"
#include "skriptzufall.h"

#include "gui/anzeigeschrift.h"
#include "gui/dialoge/betrachterfenster.h"
#include "gui/dialoge/editorfenster.h"
#include "gui/dialoge/generatorfenster.h"
#include "gui/sitzung/listenansicht.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFontDatabase>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using plattform::Schrift;

namespace {

// A face the desktop has that is none of the application's: what the test finds is its doing.
QString fremdeSchriftart()
{
    const QStringList vorhanden = QFontDatabase::families();
    for (const QString& f : {u"DejaVu Serif"_s, u"Liberation Serif"_s, u"Nimbus Roman"_s, u"C059"_s}) {
        if (vorhanden.contains(f) && QFontInfo(QApplication::font()).family() != f)
            return f;
    }
    return {};
}

struct Editor
{
    explicit Editor(dialoge::EditorUmgebung umgebung = {})
        : modell(
              einstellungen, dialoge, zufall, zeilen, [](QStringView) { return true; }, nullptr, umgebung),
          fenster(modell)
    {
        modell.titel = u"Eintrag bearbeiten"_s;
        modell.txt_Datum = u"12.Dez.2026"_s;
        modell.Combo_Kategorie = u"Nachschlagwerke"_s;
        modell.eingabeSetzen(0, u"Girokonto Sparkasse"_s);
        modell.eingabeSetzen(1, u"max.mustermann"_s);
        modell.eingabeSetzen(2, u"Geheim123"_s);
        modell.webseiteGeaendert(u"www.sparkasse.de"_s);
        modell.emailAuswahl = {u"max@example.de"_s};
        modell.Combo_Email = u"max@example.de"_s;
        modell.eingabeSetzen(6, u"PIN im Tresor"_s);
    }
    QTemporaryDir dir;
    plattform::Einstellungen einstellungen{dir.filePath(u"Tresoria.ini"_s)};
    testhilfe::SkriptDialoge dialoge;
    testhilfe::SkriptZufall zufall{{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}};
    std::vector<passwortdatei::Zeile> zeilen;
    dialoge::EditorModell modell;
    gui::EditorFenster fenster;
};

struct Betrachter
{
    Betrachter()
    {
        modell.titel = u"letzte Änderung am 12.Dez.2026"_s;
        modell.Info = {u"Girokonto Sparkasse"_s, u"Nachschlagwerke"_s, u"max.mustermann"_s, u"Geheim 1!"_s, u"K-4711"_s,
                       u"www.sparkasse.de"_s,    u"max@example.de"_s,  u"PIN im Tresor"_s};
    }
    testhilfe::SkriptDialoge dialoge;
    testhilfe::MerkendeZwischenablage ablage;
    testhilfe::MerkenderOeffner oeffner;
    dialoge::BetrachterModell modell{dialoge, ablage, oeffner};
};

struct Generator
{
    testhilfe::SkriptDialoge dialoge;
    testhilfe::SkriptZufall zufall{{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}};
    dialoge::GeneratorModell modell{dialoge, zufall, true};
    gui::GeneratorFenster fenster{modell};
};

QWidget* feld(const QWidget& fenster, const QString& name)
{
    QWidget* w = fenster.findChild<QWidget*>(name);
    if (!w)
        qWarning("fehlt: %s", qPrintable(name));
    return w;
}

// The face the field is drawn with, its size and style.
QString beschreibung(const QFont& f)
{
    const QFontInfo info(f);
    return u"%1 %2pt%3%4"_s.arg(info.family())
        .arg(info.pointSize())
        .arg(info.bold() ? u" fett"_s : QString())
        .arg(info.italic() ? u" kursiv"_s : QString());
}

QString erwartet(const QString& familie, int groesse, bool fett, bool kursiv)
{
    return u"%1 %2pt%3%4"_s.arg(familie)
        .arg(groesse)
        .arg(fett ? u" fett"_s : QString())
        .arg(kursiv ? u" kursiv"_s : QString());
}

} // namespace

class TestAnzeigeSchrift : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void ohneGesetzteSchriftBleibtDieAnwendungsschrift();
    void dialogfelder_data();
    void dialogfelder();
    void passwortBehaeltGroesseUndFesteBreite();
    void hauptfensterfelder();
    void nichtsAbgeschnittenBei14Punkt();
    void fehlendeFamilienVorneFallenWeg();

private:
    QString m_fremd;
};

void TestAnzeigeSchrift::initTestCase()
{
    m_fremd = fremdeSchriftart();
    if (m_fremd.isEmpty())
        QSKIP("keine zweite Schriftart auf diesem Rechner");
}

void TestAnzeigeSchrift::ohneGesetzteSchriftBleibtDieAnwendungsschrift()
{
    Editor e;
    const QString vorher = beschreibung(feld(e.fenster, u"Eingabe_1"_s)->font());
    e.fenster.show();
    QCOMPARE(beschreibung(feld(e.fenster, u"Eingabe_1"_s)->font()), vorher);
}

void TestAnzeigeSchrift::dialogfelder_data()
{
    QTest::addColumn<int>("groesse");
    QTest::addColumn<bool>("fett");
    QTest::addColumn<bool>("kursiv");
    QTest::addColumn<bool>("option5"); // "Bezeichnung in Fettschrift darstellen"
    QTest::addRow("12 Punkt fett") << 12 << true << false << false;
    QTest::addRow("10 Punkt kursiv") << 10 << false << true << false;
    QTest::addRow("10 Punkt, Bezeichnung fett") << 10 << false << false << true;
    QTest::addRow("12 Punkt fett, Bezeichnung fett") << 12 << true << false << true;
}

void TestAnzeigeSchrift::dialogfelder()
{
    QFETCH(int, groesse);
    QFETCH(bool, fett);
    QFETCH(bool, kursiv);
    QFETCH(bool, option5);
    gui::anzeigeSchriftSetzen({m_fremd, groesse, fett, kursiv});
    const QString gewaehlt = erwartet(m_fremd, groesse, fett, kursiv);

    // The editor when it is shown; its label field is bold in a bold font and under option 5.
    dialoge::EditorUmgebung umgebung;
    umgebung.bezeichnungFett = option5;
    Editor e(umgebung);
    QLabel* beschriftung = e.fenster.findChild<QLabel*>();
    const QString beschriftungVorher = beschreibung(beschriftung->font());
    e.fenster.show();
    QCOMPARE(beschreibung(feld(e.fenster, u"Eingabe_0"_s)->font()),
             erwartet(m_fremd, groesse, fett || option5, kursiv));
    for (const QString& name : {u"Eingabe_1"_s, u"Eingabe_2"_s, u"Eingabe_3"_s, u"Eingabe_4"_s, u"Eingabe_5"_s,
                                u"Eingabe_6"_s, u"Combo_Kategorie"_s, u"Combo_Email"_s})
        QCOMPARE(beschreibung(feld(e.fenster, name)->font()), gewaehlt);
    QCOMPARE(beschreibung(beschriftung->font()), beschriftungVorher); // captions keep theirs

    // The viewer; its label field stays bold.
    Betrachter b;
    gui::BetrachterFenster betrachter(b.modell);
    QCOMPARE(beschreibung(feld(betrachter, u"Info_0"_s)->font()), erwartet(m_fremd, groesse, true, kursiv));
    for (int i = 1; i <= 7; ++i)
        QCOMPARE(beschreibung(feld(betrachter, u"Info_%1"_s.arg(i))->font()), gewaehlt);

    // The generator's password: the face and style, its own size.
    Generator g;
    QWidget* passwort = feld(g.fenster, u"txt_Passwort"_s);
    const int entwurf = QFontInfo(passwort->font()).pointSize();
    g.fenster.show();
    QCOMPARE(beschreibung(passwort->font()), erwartet(m_fremd, entwurf, fett, kursiv));
}

void TestAnzeigeSchrift::passwortBehaeltGroesseUndFesteBreite()
{
    // The stored default face, which this desktop lacks: the password stays fixed-width, as
    // designed, so O and 0 stay apart; bold still applies. Shown twice, after another face.
    Generator g;
    QWidget* passwort = feld(g.fenster, u"txt_Passwort"_s);
    const QFontInfo entwurf(passwort->font());
    gui::anzeigeSchriftSetzen({m_fremd, 12, false, false});
    g.fenster.show();
    g.fenster.hide();
    gui::anzeigeSchriftSetzen({u"MS Sans Serif"_s, 12, true, false});
    g.fenster.show();
    const QFontInfo danach(passwort->font());
    QCOMPARE(danach.family(), entwurf.family());
    QCOMPARE(danach.fixedPitch(), entwurf.fixedPitch());
    QCOMPARE(danach.pointSize(), entwurf.pointSize());
    QVERIFY(danach.bold());

    // A password of the full length still shows whole in a proportional bold face.
    gui::anzeigeSchriftSetzen({m_fremd, 8, true, true});
    g.fenster.hide();
    g.fenster.show();
    g.modell.laengeSetzen(50);
    QTest::mouseClick(g.fenster.findChild<QPushButton*>(u"cmd_Erzeugen"_s), Qt::LeftButton);
    auto* zeile = static_cast<QLineEdit*>(passwort);
    QCOMPARE(zeile->text().size(), 50);
    QVERIFY2(zeile->width() > zeile->fontMetrics().horizontalAdvance(zeile->text()),
             qPrintable(u"%1 < %2"_s.arg(zeile->width()).arg(zeile->fontMetrics().horizontalAdvance(zeile->text()))));
}

void TestAnzeigeSchrift::hauptfensterfelder()
{
    // The fields of the main window in a tree of their own, as it names them.
    QWidget fenster;
    sitzung::ListenModell liste;
    auto* ansicht = new sitzung::ListenAnsicht(liste, &fenster);
    auto* pfad = new QLabel(u" /home/max/kennwort.passwort"_s, &fenster);
    pfad->setObjectName(u"txt_DatenbankName"_s);
    auto* rahmen = new QWidget(&fenster);
    for (int i = 0; i < 7; ++i)
        (new QLabel(u"12.Dez.2026"_s, rahmen))->setObjectName(u"Label_Anmeldung_%1"_s.arg(i));
    auto* info = new QLabel(u"Anzahl Einträge"_s, rahmen);
    info->setObjectName(u"LabelInfo_1"_s);
    const QString infoVorher = beschreibung(info->font());
    const int zeileVorher = ansicht->tabelle()->verticalHeader()->defaultSectionSize();

    gui::anzeigeSchriftSetzen({m_fremd, 14, false, true});
    gui::anzeigeSchriftAnwenden(fenster);
    const QString gewaehlt = erwartet(m_fremd, 14, false, true);
    QCOMPARE(beschreibung(ansicht->tabelle()->font()), gewaehlt);
    QCOMPARE(beschreibung(ansicht->tabelle()->horizontalHeader()->font()), gewaehlt);
    QCOMPARE(beschreibung(pfad->font()), gewaehlt);
    for (int i = 0; i < 6; ++i)
        QCOMPARE(beschreibung(rahmen->findChild<QLabel*>(u"Label_Anmeldung_%1"_s.arg(i))->font()), gewaehlt);
    // The file's title: two points larger, bold.
    QCOMPARE(beschreibung(rahmen->findChild<QLabel*>(u"Label_Anmeldung_6"_s)->font()),
             erwartet(m_fremd, 16, true, true));
    QCOMPARE(beschreibung(info->font()), infoVorher);
    // The rows are measured again: as high as the new font needs.
    const int zeile = ansicht->tabelle()->verticalHeader()->defaultSectionSize();
    QVERIFY2(zeile > zeileVorher && zeile >= ansicht->tabelle()->fontMetrics().height(),
             qPrintable(u"%1 (vorher %2)"_s.arg(zeile).arg(zeileVorher)));
}

void TestAnzeigeSchrift::nichtsAbgeschnittenBei14Punkt()
{
    gui::anzeigeSchriftSetzen({m_fremd, 14, true, false});
    Editor e;
    e.fenster.show();
    QVERIFY(QTest::qWaitForWindowExposed(&e.fenster));
    QCOMPARE(testhilfe::abgeschnitten(e.fenster), QString());
    testhilfe::bildSpeichern(e.fenster, u"editor-14pt"_s);

    Betrachter b;
    gui::BetrachterFenster betrachter(b.modell);
    betrachter.show();
    QVERIFY(QTest::qWaitForWindowExposed(&betrachter));
    QCOMPARE(testhilfe::abgeschnitten(betrachter), QString());
    testhilfe::bildSpeichern(betrachter, u"betrachter-14pt"_s);

    Generator g;
    g.fenster.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g.fenster));
    QCOMPARE(testhilfe::abgeschnitten(g.fenster), QString());
    testhilfe::bildSpeichern(g.fenster, u"generator-14pt"_s);
}

void TestAnzeigeSchrift::fehlendeFamilienVorneFallenWeg()
{
    // Leaving out the missing families in front picks the face Qt picks for the whole list.
    const QString fehlt1 = u"Keine Schrift Eins"_s, fehlt2 = u"Keine Schrift Zwei"_s;
    const QString da = QFontInfo(QApplication::font()).family();
    QVERIFY(QFontDatabase::hasFamily(da) && !QFontDatabase::hasFamily(fehlt1) && !QFontDatabase::hasFamily(fehlt2));
    const struct
    {
        QStringList familien, erwartet;
    } faelle[] = {
        {{fehlt1, fehlt2, m_fremd, da}, {m_fremd, da}},
        {{fehlt1, da, fehlt2, m_fremd}, {da, fehlt2, m_fremd}},
        {{m_fremd, fehlt1, da}, {m_fremd, fehlt1, da}},
        {{fehlt1, fehlt2}, {fehlt1, fehlt2}}, // none there: as asked
    };
    for (const auto& fall : faelle) {
        const QStringList gekuerzt = gui::abErsterVorhandener(fall.familien);
        QCOMPARE(gekuerzt, fall.erwartet);
        QFont ganz = QApplication::font(), kurz = ganz;
        ganz.setFamilies(fall.familien);
        kurz.setFamilies(gekuerzt);
        QCOMPARE(QFontInfo(kurz).family(), QFontInfo(ganz).family());
    }
}

QTEST_MAIN(TestAnzeigeSchrift)
#include "tst_anzeigeschrift.moc"
