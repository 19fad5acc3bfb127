// The main window mirrors its model (offscreen): enabled states per login state, the list's rows,
// colours and bold, and the resize rule with the minimum size.
#include "dateibauer.h"
#include "skriptdialoge.h"
#include "uebersichtaufbau.h"

#include "app/uebersichtstart.h"
#include "gui/app/uebersichtfenster.h"
#include "gui/sitzung/listenansicht.h"
#include "gui/uebersetzung.h"
#include "plattform/twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSet>
#include <QStyle>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using sitzung::Befehl;
using sitzung::Option;

// Each test slot gets a fresh model, a shown window built on it and a file t.passwort registered
// as the last file; the model, the entry list, the scripted dialogs, the settings, the temporary
// folder and the clock come from the private base UebersichtAufbau.
class TestUebersichtFenster : public QObject, private testhilfe::UebersichtAufbau
{
    Q_OBJECT

private slots:
    // Runs once before all slots, so every window of every test is built with the font set here;
    // beschriftungenStehenFrei changes it for one row and puts it back.
    void initTestCase();
    void init();
    // A dialog announced with erwarten but never shown, or a dialog that came unannounced, fails
    // the test that caused it here rather than a later one.
    void cleanup();
    void zustaendeSpiegeln();
    void listeZeigtZeilenFarbenUndFett();
    void groesseSchnapptZurueck();
    void maximiertBleibtDieNormaleGroesse();
    void minutenDerDateiImFeld_data();
    void minutenDerDateiImFeld();
    void hoverHebtGanzeZeileHervor();
    void spaltenPassenZuKopfUndInhalt_data();
    void spaltenPassenZuKopfUndInhalt();
    void symbolAnsichtenZeigenGanzeBezeichnungen_data();
    void symbolAnsichtenZeigenGanzeBezeichnungen();
    void beschriftungenStehenFrei_data();
    void beschriftungenStehenFrei();
    void qtTexteSindDeutsch();
    void listeSpaetWieFrueh();
    void tastaturWege();

private:
    // Looks a control up by its object name; qFatal ends the whole run instead of returning null,
    // so callers dereference the result at once without a check.
    template <typename T> T* kind(const QString& name) const
    {
        T* w = m_fenster->findChild<T*>(name);
        if (!w)
            qFatal("Steuerelement %s fehlt", qPrintable(name));
        return w;
    }
    // Twips are 1/1440 inch, so at the usual 96 dpi 1440 twips come to 96 pixels and one pixel to
    // 15 twips, which is the tolerance the size tests allow.
    int px(double twips) const { return plattform::twipsZuPixel(twips, m_dpi); }
    // Entries with these labels (and a few other cells) in a file without master password, logged
    // in, with the list tab shown.
    void anmeldenMit(const QList<QByteArray>& bezeichnungen);

    // Built in init on a reference to *m_modell, so it must be destroyed before the model is built
    // again.
    std::unique_ptr<app::UebersichtFenster> m_fenster;
    // Only a starting value; init replaces it with the primary screen's logical dpi before any
    // test measures.
    double m_dpi = 96;
};

void TestUebersichtFenster::initTestCase()
{
    // The program's font, as main sets it: a compact 8-point face.
    QFont schrift = QApplication::font();
    // Fallback families in order, with the platform's current family last, so the font resolves
    // even where none of the named faces is installed.
    schrift.setFamilies({u"MS Sans Serif"_s, u"Liberation Sans"_s, u"Arimo"_s, u"Arial"_s, schrift.family()});
    schrift.setPointSize(8);
    QApplication::setFont(schrift);
}

void TestUebersichtFenster::init()
{
    // The old window goes first, since it still refers to the model that modellBauen is about to
    // rebuild.
    m_fenster.reset();
    modellBauen(); // on the folder as it is: a test may start the window again with its settings
    m_fenster = std::make_unique<app::UebersichtFenster>(*m_modell);
    // Taken from the screen the window opens on, so px() converts at the same dpi the window lays
    // itself out with.
    m_dpi = QGuiApplication::primaryScreen()->logicalDotsPerInchX();
    m_modell->formLoad(QString());
    // Applies the stored size before show, so the first exposure already has the size the resize
    // tests start from.
    m_fenster->fensterGroesseAnwenden();
    m_fenster->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_fenster.get()));

    // A file without master password holding two entries: "Bank" with a password, and one with
    // nothing but a database id of 1. Option 5, bold rows, is set and shows as the checked
    // Check_Option_5 after login.
    testhilfe::KopfDaten kopf;
    kopf.kennwort = "";
    kopf.optionen[2] = 1;
    kopf.optionen[5] = 1;
    testhilfe::EintragDaten fremd;
    fremd.datenbankId = 1;
    testhilfe::EintragDaten bank;
    bank.felder = {{0, "Bank"}, {3, "geheim"}};
    QVERIFY(testhilfe::schreiben(m_dir.filePath(u"t.passwort"_s), testhilfe::datei(kopf, {bank, fremd})));
    // Makes t.passwort the file cmdLogInLast opens, which is how most tests here log in.
    alsLetzteDatei(u"t.passwort"_s);
}

void TestUebersichtFenster::cleanup()
{
    QVERIFY2(m_dialoge.erledigt(), qPrintable(m_dialoge.bericht()));
}

void TestUebersichtFenster::zustaendeSpiegeln()
{
    QVERIFY(kind<QPushButton>(u"cmd_LogIn"_s)->isEnabled());
    QVERIFY(kind<QPushButton>(u"cmd_LogInLast"_s)->isEnabled());
    // Before login all eleven option boxes, numbered 0 to 10, are disabled.
    for (int i = 0; i < 11; ++i)
        QVERIFY(!kind<QCheckBox>(u"Check_Option_%1"_s.arg(i))->isEnabled());
    QVERIFY(!kind<QLabel>(u"LabelInfo_3"_s)->isEnabled());
    QCOMPARE(kind<QComboBox>(u"Combo_AutoLogout"_s)->count(), 68);
    QCOMPARE(kind<QComboBox>(u"Combo_AutoLogout"_s)->currentText(), u"30"_s);

    // Logging in through the last file needs no dialog, because the file has no master password.
    m_modell->cmdLogInLast();
    QVERIFY(m_modell->angemeldet());
    for (int i = 0; i < 11; ++i)
        QCOMPARE(kind<QCheckBox>(u"Check_Option_%1"_s.arg(i))->isEnabled(), i != 7);
    QVERIFY(kind<QCheckBox>(u"Check_Option_5"_s)->isChecked());
    QVERIFY(kind<QLabel>(u"LabelInfo_3"_s)->isEnabled());
    QCOMPARE(kind<QLabel>(u"txt_DatenbankName"_s)->text(), m_modell->zustand().txt_DatenbankName);
    QCOMPARE(kind<QLabel>(u"Label_Anmeldung_2"_s)->text(), u"2"_s);
    QCOMPARE(kind<QLabel>(u"StatusBar_Panel_5"_s)->text(), u"2 Einträge"_s);
    QVERIFY(m_modell->befehlVerfuegbar(Befehl::NeuerEintrag));
    // The button's enabled state is compared with the model's answer, so the window mirrors the
    // model rather than a fixed value.
    QCOMPARE(kind<QPushButton>(u"cmd_Befehle_0"_s)->isEnabled(), m_modell->befehlVerfuegbar(Befehl::NeuerEintrag));

    // A click on an option box reaches the model.
    QTest::mouseClick(kind<QCheckBox>(u"Check_Option_3"_s), Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(m_modell->zustand().option(Option::Gitter).wert);
    QVERIFY(m_fenster->listenAnsicht()->tabelle()->showGrid());

    // Ending the session clears the options and the title and empties the table without destroying
    // the window.
    m_modell->sitzungSetzen(false);
    QVERIFY(!kind<QCheckBox>(u"Check_Option_3"_s)->isChecked());
    QVERIFY(!kind<QCheckBox>(u"Check_Option_3"_s)->isEnabled());
    QVERIFY(kind<QLabel>(u"Label_Anmeldung_6"_s)->text().isEmpty());
    QCOMPARE(m_fenster->listenAnsicht()->tabelle()->model()->rowCount(), 0);
}

void TestUebersichtFenster::listeZeigtZeilenFarbenUndFett()
{
    m_modell->cmdLogInLast();
    QTableView* tabelle = m_fenster->listenAnsicht()->tabelle();
    QCOMPARE(tabelle->model()->rowCount(), 2);
    // Nine columns, the last one headed "letzte Änderung".
    QCOMPARE(tabelle->model()->columnCount(), 9);
    QCOMPARE(tabelle->model()->headerData(8, Qt::Horizontal).toString(), u"letzte Änderung"_s);
    // The order of the two rows is not fixed before sorting, so the test finds which row reads
    // "WARNUNG" (shown in red) and expects the other one in blue.
    const int warnung = tabelle->model()->index(0, 0).data().toString() == u"WARNUNG"_s ? 0 : 1;
    QCOMPARE(tabelle->model()->index(warnung, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
    QCOMPARE(tabelle->model()->index(1 - warnung, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(0, 0, 255));
    // Row 0's column 3 is bold whichever entry sorts first, because option 5 of the file asks for
    // bold rows.
    QVERIFY(tabelle->model()->index(0, 3).data(Qt::FontRole).value<QFont>().bold());
    QVERIFY(!tabelle->model()->index(0, 0).data(Qt::DecorationRole).value<QIcon>().isNull());

    // Marking a row with the mouse enables the single-row commands in the model.
    tabelle->selectRow(1 - warnung);
    QCOMPARE(m_liste->markierteAnzahl(), 1);
    QVERIFY(m_modell->befehlVerfuegbar(Befehl::Aendern) && m_modell->befehlVerfuegbar(Befehl::Betrachten));
    // A header click sorts by that column and shows the sort symbol.
    QTest::mouseClick(tabelle->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(tabelle->horizontalHeader()->sectionViewportPosition(0) + 5, 5));
    // The first click sorts descending, so "WARNUNG" comes before "Bank" (W after B).
    QCOMPARE(tabelle->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
    QCOMPARE(tabelle->model()->index(0, 0).data().toString(), u"WARNUNG"_s);
}

void TestUebersichtFenster::groesseSchnapptZurueck()
{
    // A request smaller than the minimum, 6000 by 5000 twips, snaps back to 7380 by 7380, within
    // one pixel of 15 twips.
    m_fenster->aussenGroesseSetzen(6000, 5000);
    QApplication::processEvents();
    QVERIFY(std::abs(m_fenster->aussenBreiteTwips() - 7380) <= 15);
    QVERIFY(std::abs(m_fenster->aussenHoeheTwips() - 7380) <= 15);
    QWidget* liste = m_fenster->listenAnsicht();
    // At the minimum size the list is 6720 twips wide, which is 7380 less a fixed margin of 660
    // twips.
    QCOMPARE(liste->width(), px(6720));
    QCOMPARE(liste->height(), px(4485));
    auto* ende = kind<QPushButton>(u"cmd_Ende"_s);
    QCOMPARE(ende->x(), px(5700));
    QCOMPARE(ende->y(), px(5865));
    // The buttons lie on the tab page, whose origin is 390 twips below the tab control's.
    QCOMPARE(kind<QPushButton>(u"cmd_Befehle_0"_s)->y(), px(5010 - 390));
    // Bottom-anchored: 5405 twips is 7380 less 1975, the same distance from the bottom edge that
    // the larger size below keeps.
    QCOMPARE(kind<QPushButton>(u"cmd_Befehle_3"_s)->y(), px(5405 - 390));

    m_fenster->aussenGroesseSetzen(12000, 9000);
    QApplication::processEvents();
    // At 12000 by 9000 the list grows with the width (12000 less 660) and the lowest button row
    // moves down with the height (9000 less 1975, less the tab page's offset of 390).
    QCOMPARE(liste->width(), px(12000 - 660));
    QCOMPARE(kind<QPushButton>(u"cmd_Befehle_3"_s)->y(), px(9000 - 1975 - 390));
    // The model learns the new outer width, which is what it stores on exit.
    QCOMPARE(m_modell->zustand().fensterBreite, m_fenster->aussenBreiteTwips());
}

void TestUebersichtFenster::maximiertBleibtDieNormaleGroesse()
{
    // The next test starts the window with the stored size again.
    const auto zuruecksetzen = qScopeGuard([this] {
        m_einstellungen->schreibenMehrere({{{u"Width"_s, u"Width"_s}, u"7380"_s},
                                           {{u"Width"_s, u"Height"_s}, u"7380"_s},
                                           {{u"Width"_s, u"WindowState"_s}, u"0"_s}});
    });
    // A normal size above the minimum, so the stored values below can tell it apart from both the
    // minimum and the maximised size.
    m_fenster->aussenGroesseSetzen(8010, 7500);
    QApplication::processEvents();
    const int breite = m_modell->zustand().fensterBreite;
    const int hoehe = m_modell->zustand().fensterHoehe;
    QVERIFY(std::abs(breite - 8010) <= 15 && std::abs(hoehe - 7500) <= 15);
    // The window manager's maximised size first, then its maximised state, as some send them.
    m_fenster->aussenGroesseSetzen(11010, 8520);
    // A state of 2 in the model stands for this maximised window state; QTRY waits because the
    // state change arrives through events.
    m_fenster->setWindowState(Qt::WindowMaximized);
    QTRY_COMPARE(m_modell->zustand().fensterZustand, 2);
    // The exit routine stores the state and the normal size as it was.
    m_modell->beenden();
    // A separate Einstellungen on the same path reads what beenden wrote, not what the model holds
    // in memory.
    const plattform::Einstellungen gespeichert(m_einstellungen->pfad());
    QCOMPARE(gespeichert.lesen(u"Width"_s, u"WindowState"_s), u"2"_s);
    // The normal size remembered before maximising, not 11010 by 8520, which arrived while the
    // window was going to maximised.
    QCOMPARE(gespeichert.lesen(u"Width"_s, u"Width"_s), QString::number(breite));
    QCOMPARE(gespeichert.lesen(u"Width"_s, u"Height"_s), QString::number(hoehe));
    // Back to normal, the window takes that size again and reports it.
    m_fenster->setWindowState(Qt::WindowNoState);
    QTRY_COMPARE(m_modell->zustand().fensterZustand, 0);
}

void TestUebersichtFenster::minutenDerDateiImFeld_data()
{
    // Each row logs into one file after the other, every file with its own auto-logout minutes.
    QTest::addColumn<QList<int>>("minuten"); // of the files logged in one after the other
    // 45 is one of the box's items, 200 is not and needs an item of its own, which leaving 45
    // behind must not take away.
    QTest::addRow("danach mehr als die Auswahl") << QList<int>{45, 200};
    QTest::addRow("danach wieder eine der Auswahl") << QList<int>{200, 45, 3};
    // Logging in twice with the same unlisted 62 must not add it twice.
    QTest::addRow("zwischen zwei Einträgen") << QList<int>{30, 62, 62};
}

void TestUebersichtFenster::minutenDerDateiImFeld()
{
    QFETCH(QList<int>, minuten);
    auto* feld = kind<QComboBox>(u"Combo_AutoLogout"_s);
    for (int i = 0; i < minuten.size(); ++i) {
        testhilfe::KopfDaten kopf;
        kopf.kennwort = "";
        // The minutes are stored in the file's header, so the box must show the file's value and
        // not the program's default of 30.
        kopf.autoLogout = std::int16_t(minuten[i]);
        kopf.optionen[0] = 1;
        const QString name = u"minuten%1.passwort"_s.arg(i);
        QVERIFY(testhilfe::schreiben(m_dir.filePath(name), testhilfe::datei(kopf, {})));
        // Each pass points the last-file setting at the new file before logging in with
        // cmdLogInLast.
        QVERIFY(m_einstellungen->schreiben(u"Pfad", u"File", name));
        m_modell->cmdLogInLast();
        QVERIFY(m_modell->angemeldet());
        const QString text = QString::number(minuten[i]);
        QCOMPARE(feld->currentText(), text);
        QCOMPARE(kind<QLabel>(u"Label_Anmeldung_5"_s)->text(), text + u" Minuten"_s);
        // The file's minutes are an item of their own only while they are in force.
        QCOMPARE(feld->count(), 68 + (app::autoLogoutAuswahl().contains(text) ? 0 : 1));
        m_modell->cmdLogout();
        QVERIFY(!m_modell->angemeldet());
        QCOMPARE(feld->currentText(), text); // the box keeps what was in force
    }
}

void TestUebersichtFenster::hoverHebtGanzeZeileHervor()
{
    // Turns row highlighting on hover on; the second call at the end turns it off again.
    m_modell->menueHoverGeklickt();
    m_modell->cmdLogInLast();
    m_modell->tabWaehlen(1);
    m_modell->anzahlAnzeigen();
    QTableView* tabelle = m_fenster->listenAnsicht()->tabelle();
    QAbstractItemModel* m = tabelle->model();
    // One character per column, '1' where the cell has a background colour, so a fully lit row
    // reads "111111111".
    auto hervorgehoben = [m](int zeile) {
        QString s;
        for (int c = 0; c < 9; ++c)
            s += m->index(zeile, c).data(Qt::BackgroundRole).isValid() ? u'1' : u'0';
        return s;
    };
    // The mouse over the password cell of one row lights that whole row, and only it.
    for (int zeile : {1, 0}) {
        const QPointF stelle = tabelle->visualRect(m->index(zeile, 3)).center();
        // Sent straight to the viewport with sendEvent, which delivers at once, so the check can
        // follow without waiting.
        QMouseEvent bewegung(QEvent::MouseMove, stelle, tabelle->viewport()->mapToGlobal(stelle), Qt::NoButton,
                             Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(tabelle->viewport(), &bewegung);
        QCOMPARE(hervorgehoben(zeile), u"111111111"_s);
        QCOMPARE(hervorgehoben(1 - zeile), u"000000000"_s);
    }
    m_modell->menueHoverGeklickt();
    QCOMPARE(hervorgehoben(0), u"000000000"_s);
}

// Writes liste.passwort with one Internet entry per label, giving each a user name, a password and
// a web address as well, and logs into it.
void TestUebersichtFenster::anmeldenMit(const QList<QByteArray>& bezeichnungen)
{
    testhilfe::KopfDaten kopf;
    kopf.kennwort = "";
    kopf.optionen[5] = 1; // bold rows are wider
    std::vector<testhilfe::EintragDaten> eintraege;
    for (const QByteArray& b : bezeichnungen) {
        testhilfe::EintragDaten e;
        e.kategorie = "Internet";
        e.felder = {{0, b}, {2, "max.mustermann"}, {3, "x7Gh2kLq9"}, {5, "https://www.example.org/anmelden"}};
        eintraege.push_back(e);
    }
    // Option 5 stays the only option set, so the wider bold rows are what the width tests must
    // fit.
    QVERIFY(testhilfe::schreiben(m_dir.filePath(u"liste.passwort"_s), testhilfe::datei(kopf, eintraege)));
    QVERIFY(m_einstellungen->schreiben(u"Pfad", u"File", u"liste.passwort"_s));
    m_modell->cmdLogInLast();
    QCOMPARE(m_liste->anzahl(), bezeichnungen.size());
    m_modell->tabWaehlen(1);
    m_modell->anzahlAnzeigen();
    // Lets the pending layout and the column sizing run before any test measures widths.
    QApplication::processEvents();
}

void TestUebersichtFenster::spaltenPassenZuKopfUndInhalt_data()
{
    QTest::addColumn<bool>("automatisch");
    QTest::addRow("Automatische Weite: Inhalt und Kopf, höchstens ein Drittel der Liste") << true;
    QTest::addRow("feste Standardbreite: kein Kopf abgeschnitten") << false;
}

void TestUebersichtFenster::spaltenPassenZuKopfUndInhalt()
{
    QFETCH(bool, automatisch);
    // Autosize is on by default, as the comparison below asserts; one click turns it off.
    if (!automatisch)
        m_modell->autosizeGeklickt();
    QCOMPARE(m_modell->zustand().Autosize, automatisch);
    anmeldenMit({"Deutsche Rentenversicherung Bund Online-Dienste", "amazon.de", "GitHub"});
    QTableView* tabelle = m_fenster->listenAnsicht()->tabelle();
    QHeaderView* kopf = tabelle->horizontalHeader();
    const int listenBreite = tabelle->viewport()->width();
    // The viewport must cover at least the 6720 twips the list has at the default window size,
    // less 300 twips, or the one-third limit below would be measured on a wrong width.
    QVERIFY(listenBreite >= px(6720 - 300)); // the default window size
    for (int s = 0; s < 9; ++s) {
        // In both modes no header is narrower than the width its own title needs.
        QVERIFY2(kopf->sectionSize(s) >= kopf->sectionSizeHint(s), qPrintable(u"Kopf %1 abgeschnitten"_s.arg(s + 1)));
        if (!automatisch) {
            // With autosize off, every column is 1000 twips wide unless its header needs more.
            QCOMPARE(kopf->sectionSize(s), std::max(px(1000), kopf->sectionSizeHint(s)));
            continue;
        }
        int inhalt = 0;
        // The widest cell of the column, taken over all rows, as the table's own size hint gives
        // it.
        for (int z = 0; z < tabelle->model()->rowCount(); ++z)
            inhalt = std::max(inhalt, tabelle->sizeHintForIndex(tabelle->model()->index(z, s)).width());
        if (s == 0)
            QVERIFY(inhalt > listenBreite / 3); // the long label needs more than the limit
        if (inhalt <= listenBreite / 3)
            QVERIFY2(kopf->sectionSize(s) >= inhalt, qPrintable(u"Spalte %1 schneidet ihren Inhalt ab"_s.arg(s + 1)));
        else
            QVERIFY2(kopf->sectionSize(s) <= std::max(listenBreite / 3, kopf->sectionSizeHint(s)),
                     qPrintable(u"Spalte %1 breiter als ein Drittel der Liste"_s.arg(s + 1)));
    }
    if (automatisch) // the next two columns stay in view beside the long label
        QVERIFY(kopf->sectionViewportPosition(2) + kopf->sectionSize(2) <= listenBreite);
}

void TestUebersichtFenster::symbolAnsichtenZeigenGanzeBezeichnungen_data()
{
    // 1 is the plain list, 2 large icons, 3 small icons.
    QTest::addColumn<int>("ansicht"); // index of the menu item
    QTest::addRow("Liste") << 1;
    QTest::addRow("Große Symbole") << 2;
    QTest::addRow("Kleine Symbole") << 3;
}

void TestUebersichtFenster::symbolAnsichtenZeigenGanzeBezeichnungen()
{
    QFETCH(int, ansicht);
    // Fifty W's, wider than the list itself, so this label must be cut rather than given the room
    // it needs.
    const QByteArray zuLang(50, 'W');
    anmeldenMit({"Leerzeichen im Namen", "amazon.de", "Stadtwerke Musterstadt Kundenportal",
                 "Deutsche Rentenversicherung Bund", "GitHub", "Kfz-Versicherung Vertragsnummer 12-345678-9", zuLang});
    m_modell->menueListeGeklickt(ansicht);
    QApplication::processEvents();
    QListView* ansichtFenster = m_fenster->listenAnsicht()->symbole();
    QVERIFY(ansichtFenster->isVisible());
    // What each label needs, as a plain list view in the same mode and cells measures it.
    QListView probe;
    // The probe copies the mode, icon size, wrapping, grid and font, so its size hint gives a
    // label's width and height when nothing limits them.
    probe.setModel(ansichtFenster->model());
    probe.setViewMode(ansichtFenster->viewMode());
    probe.setIconSize(ansichtFenster->iconSize());
    probe.setWordWrap(ansichtFenster->wordWrap());
    probe.setGridSize(ansichtFenster->gridSize());
    probe.setFont(ansichtFenster->font());
    const int listenBreite = ansichtFenster->viewport()->width();
    QAbstractItemModel* m = ansichtFenster->model();
    for (int z = 0; z < m->rowCount(); ++z) {
        const QModelIndex index = m->index(z, 0);
        const QRect platz = ansichtFenster->visualRect(index);
        const QSize bedarf = probe.sizeHintForIndex(index);
        const QString text = index.data().toString();
        // Each item is compared with every earlier one, so each pair is checked once for overlap.
        for (int andere = 0; andere < z; ++andere)
            QVERIFY2(!platz.intersects(ansichtFenster->visualRect(m->index(andere, 0))), qPrintable(text));
        if (text == QString::fromLatin1(zuLang)) {
            QVERIFY2(platz.width() <= listenBreite, "überlange Bezeichnung breiter als die Liste");
            continue;
        }
        QVERIFY2(platz.width() >= bedarf.width() && platz.height() >= bedarf.height(),
                 qPrintable(u"„%1“ abgeschnitten"_s.arg(text)));
    }
}

void TestUebersichtFenster::beschriftungenStehenFrei_data()
{
    QTest::addColumn<QString>("locale");
    // An empty family means the font initTestCase set; "DejaVu Sans" and "Nimbus Sans" stand in
    // where Liberation Sans is absent.
    QTest::addColumn<QString>("schrift"); // family at 8 points; empty: the program's font
    QTest::addRow("deutsch, Schrift des Programms") << u"de_DE"_s << QString();
    QTest::addRow("C-Locale, Schrift des Programms") << u"C"_s << QString();
    QTest::addRow("deutsch, DejaVu Sans (wo Liberation Sans fehlt)") << u"de_DE"_s << u"DejaVu Sans"_s;
    QTest::addRow("C-Locale, Nimbus Sans (mit höheren Zeilen)") << u"C"_s << u"Nimbus Sans"_s;
}

void TestUebersichtFenster::beschriftungenStehenFrei()
{
    QFETCH(QString, locale);
    QFETCH(QString, schrift);
    const QFont programmSchrift = QApplication::font();
    const QLocale vorher;
    // Restores the font and the default locale even when a QVERIFY returns early, so later tests
    // see the program's font again.
    auto zurueck = qScopeGuard([&] {
        QApplication::setFont(programmSchrift);
        QLocale::setDefault(vorher);
    });
    if (!schrift.isEmpty()) {
        QFont f(schrift);
        f.setPointSize(8);
        QApplication::setFont(f);
    }
    QLocale::setDefault(QLocale(locale));
    // The window and model are built again, since the ones from the regular init were built with
    // the font in use before.
    init(); // the window anew, with this font

    // Long values: a Thursday in September, a long title, the countdown running.
    m_uhr.zeit = QDateTime(QDate(2027, 9, 30), QTime(23, 58));
    testhilfe::KopfDaten kopf;
    kopf.kennwort = "";
    kopf.bezeichnung = "Private Zug\xe4nge der Familie Mustermann und Freunde";
    kopf.erstellt = 46660.5; // 30.09.2027
    // 32767, the largest signed 16-bit value, for an id with the most digits.
    kopf.datenbankId = 32767;
    kopf.optionen[0] = 1;
    kopf.optionen[6] = 1;
    // A path longer than its label.
    const QString ordner = m_dir.filePath(u"Passwortdateien der Familie Mustermann/Gemeinsame Zugänge für Haus"_s);
    QVERIFY(QDir().mkpath(ordner));
    QVERIFY(testhilfe::schreiben(ordner + u"/t.passwort"_s, testhilfe::datei(kopf, {})));
    // With InitDir pointed at the long folder, the last-file login opens the t.passwort written
    // there.
    QVERIFY(m_einstellungen->schreiben(u"Pfad", u"InitDir", ordner));
    m_modell->cmdLogInLast();
    QVERIFY(m_modell->angemeldet());
    // The creation year in the first login label shows that the file in the long folder was
    // opened, not the one init wrote.
    QVERIFY(m_modell->zustand().Label_Anmeldung[0].contains(u"2027"_s));
    if (schrift.isEmpty()) // the program's own font fits the default size
        QVERIFY(std::abs(m_fenster->aussenBreiteTwips() - app::MinBreite) <= 15);

    // Both tab pages, 0 and 1, because only the controls of the shown page are visible and
    // checked.
    for (int seite = 0; seite < 2; ++seite) {
        m_modell->tabWaehlen(seite);
        m_modell->anzahlAnzeigen();
        QApplication::processEvents();
        QList<QWidget*> steuer;
        // Only visible labels, buttons and combo boxes count, so controls on the hidden page do
        // not fail the overlap check.
        for (QWidget* w : m_fenster->findChildren<QWidget*>()) {
            if (w->isVisible() &&
                (qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w)))
                steuer << w;
        }
        for (QWidget* w : std::as_const(steuer)) {
            const QString name = w->objectName();
            const QFontMetrics fm = w->fontMetrics();
            if (auto* l = qobject_cast<QLabel*>(w); l && !l->text().isEmpty()) {
                QVERIFY2(fm.horizontalAdvance(l->text()) <= l->contentsRect().width(),
                         qPrintable(u"%1: „%2“ breiter als das Feld"_s.arg(name, l->text())));
                QVERIFY2(fm.height() <= l->contentsRect().height(), qPrintable(name + u": Text zu hoch"_s));
            } else if (auto* k = qobject_cast<QCheckBox*>(w)) {
                QVERIFY2(k->sizeHint().width() <= k->width(), qPrintable(name + u": Text abgeschnitten"_s));
                const int indikator = k->style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, k);
                // Two pixels of the font's height may stick out; the box must be at least as high
                // as the indicator.
                QVERIFY2(std::max(fm.height() - 2, indikator) <= k->height(), qPrintable(name + u": zu niedrig"_s));
            } else if (auto* b = qobject_cast<QPushButton*>(w); b && !b->text().isEmpty()) {
                const int rand = b->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b);
                // '&' only marks the mnemonic and is not drawn, so it is removed before measuring;
                // the button's margin is added on both sides.
                QVERIFY2(fm.horizontalAdvance(QString(b->text()).remove(u'&')) + 2 * rand <= b->width(),
                         qPrintable(name + u": Text abgeschnitten"_s));
            }
            // Nothing overlaps or touches another control of the same container.
            for (QWidget* andere : std::as_const(steuer)) {
                // Only siblings with the same parent are compared, since their geometries share
                // one coordinate system.
                if (andere != w && andere->parentWidget() == w->parentWidget())
                    QVERIFY2(!w->geometry().intersects(andere->geometry()),
                             qPrintable(u"%1 überdeckt %2"_s.arg(name, andere->objectName())));
            }
        }
    }
}

void TestUebersichtFenster::listeSpaetWieFrueh()
{
    // The window makes its entry list after its first picture or when the list's tab is shown: a
    // list made after the login, a sort and a marking shows them, stands where a list made with
    // the window stands, and keeps its place in the keyboard order.
    struct Stand
    {
        // -1 until read, the header's value when no column is sorted.
        int sortSpalte = -1;
        Qt::SortOrder ordnung = Qt::AscendingOrder;
        QList<int> markiert;
        int aktuell = -1;
        int zeilen = 0;
        QRect platz;
        bool sichtbar = false;
        QStringList tabFolge;
        QString ansicht; // the view the list shows (table or symbols, as the settings say)
    };
    // Each run calls init, so both runs start from the same fresh window and model; true makes the
    // list before the login by asking for it.
    auto ablauf = [this](bool mitDemFenster) {
        init();
        if (mitDemFenster)
            m_fenster->listenAnsicht();
        m_modell->cmdLogInLast();
        // Sorted and marked on the model, before the lazily made list may exist at all.
        m_liste->sort(0, Qt::DescendingOrder);
        m_liste->aktuelleZeileSetzen(1);
        m_modell->tabWaehlen(1);
        m_modell->anzahlAnzeigen();
        QApplication::processEvents();
        sitzung::ListenAnsicht* liste = m_fenster->listenAnsicht();
        Stand s;
        s.sortSpalte = liste->tabelle()->horizontalHeader()->sortIndicatorSection();
        s.ordnung = liste->tabelle()->horizontalHeader()->sortIndicatorOrder();
        for (const QModelIndex& i : liste->tabelle()->selectionModel()->selectedRows())
            s.markiert << i.row();
        s.aktuell = liste->tabelle()->currentIndex().row();
        s.zeilen = liste->tabelle()->model()->rowCount();
        s.platz = liste->geometry();
        s.sichtbar = liste->isVisible();
        // The class of the page the list shows, used below to find that view in the tab order.
        s.ansicht = QString::fromLatin1(liste->currentWidget()->metaObject()->className());
        QWidget* w = m_fenster.get();
        // A do-while, because the walk starts at the window itself and ends when the focus chain
        // comes back to it.
        do {
            w = w->nextInFocusChain();
            if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible())
                s.tabFolge << (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                         : w->objectName());
        } while (w != m_fenster.get());
        return s;
    };
    const Stand frueh = ablauf(true);
    const Stand spaet = ablauf(false);
    QCOMPARE(spaet.zeilen, 2);
    QCOMPARE(spaet.sortSpalte, 0);
    QCOMPARE(spaet.ordnung, Qt::DescendingOrder);
    QCOMPARE(spaet.markiert, QList<int>{1});
    QCOMPARE(spaet.aktuell, 1);
    QVERIFY(spaet.sichtbar);
    QVERIFY(spaet.tabFolge.contains(spaet.ansicht));
    // In the keyboard order the list's view comes directly before the first command button.
    QCOMPARE(spaet.tabFolge.indexOf(spaet.ansicht) + 1, spaet.tabFolge.indexOf(u"cmd_Befehle_0"_s));
    QCOMPARE(spaet.sortSpalte, frueh.sortSpalte);
    QCOMPARE(spaet.ordnung, frueh.ordnung);
    QCOMPARE(spaet.markiert, frueh.markiert);
    QCOMPARE(spaet.aktuell, frueh.aktuell);
    // The lazily made list takes the same geometry and tab order as the one made early.
    QCOMPARE(spaet.platz, frueh.platz);
    QCOMPARE(spaet.tabFolge, frueh.tabFolge);
}

// Without a mouse: Tab leaves the list, Delete deletes the marked rows with the question,
// Ctrl+Tab turns the page, F10 and Alt with a menu's letter open the menu bar, and no menu's
// letter is also a button's.
void TestUebersichtFenster::tastaturWege()
{
    anmeldenMit({"Arzt", "Bank"});
    m_modell->menueListeGeklickt(0); // the detail view: the table (an earlier test may have left another)
    QApplication::processEvents();
    // Key clicks and focus changes act only in an active window, so the test waits until the
    // window manager activates it.
    m_fenster->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_fenster.get()));
    QTableView* tabelle = m_fenster->listenAnsicht()->tabelle();
    tabelle->setFocus();
    tabelle->selectRow(0);
    // The table must pass Tab and Shift+Tab on instead of moving from cell to cell.
    QTest::keyClick(tabelle, Qt::Key_Tab);
    QVERIFY(QApplication::focusWidget() != tabelle);
    tabelle->setFocus();
    QTest::keyClick(tabelle, Qt::Key_Backtab, Qt::ShiftModifier);
    QVERIFY(QApplication::focusWidget() != tabelle);
    tabelle->setFocus();

    const QString erste = tabelle->model()->index(0, 0).data().toString();
    // Row 0 is marked, so the question names its label, and the scripted answer Ja lets the
    // deletion run.
    m_dialoge.erwarten(u"Wollen Sie den Eintrag \"%1\" löschen?"_s.arg(erste), plattform::Antwort::Ja);
    QTest::keyClick(tabelle, Qt::Key_Delete);
    QCOMPARE(m_liste->anzahl(), 1);

    auto* leiste = m_fenster->findChild<QTabBar*>();
    QVERIFY(leiste);
    // Page 1 is the list page, shown by anmeldenMit.
    QCOMPARE(leiste->currentIndex(), 1);
    QTest::keyClick(tabelle, Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(leiste->currentIndex(), 0);
    // Sent to whatever holds focus now, because turning the page may take the focus away from the
    // table.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(leiste->currentIndex(), 1);

    QMenuBar* menues = m_fenster->menuBar();
    QTest::keyClick(m_fenster.get(), Qt::Key_F10);
    QCOMPARE(menues->activeAction(), menues->actions().first());
    // Twice Escape: the first closes the open menu, the second leaves the menu bar, so no menu
    // stays active.
    QTest::keyClick(menues, Qt::Key_Escape);
    QTest::keyClick(menues, Qt::Key_Escape);

    QSet<int> knopfTasten;
    for (const QAbstractButton* b : m_fenster->findChildren<QAbstractButton*>())
        knopfTasten.insert(QKeySequence::mnemonic(b->text())[0].toCombined());
    // Schutz AUS is the other text of the same button.
    knopfTasten.insert(QKeySequence::mnemonic(u"Schutz &AUS"_s)[0].toCombined());
    // Each menu needs a mnemonic, and no menu's mnemonic may also belong to a button, so Alt with
    // a letter reaches one thing only.
    for (const QAction* m : menues->actions()) {
        const QKeySequence taste = QKeySequence::mnemonic(m->text());
        QVERIFY2(!taste.isEmpty(), qPrintable(m->text()));
        QVERIFY2(!knopfTasten.contains(taste[0].toCombined()), qPrintable(m->text()));
    }
}

void TestUebersichtFenster::qtTexteSindDeutsch()
{
    // Loads the German Qt translations into the running application; true means they were found.
    QVERIFY(app::deutscheQtTexteLaden(*QCoreApplication::instance()));
    // The text-field menu and the standard buttons.
    QCOMPARE(QCoreApplication::translate("QLineEdit", "&Undo"), u"&Rückgängig"_s);
    QCOMPARE(QCoreApplication::translate("QLineEdit", "Select All"), u"Alles auswählen"_s);
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), u"Abbrechen"_s);
}

// QTEST_MAIN, not the GUI-less form, because these tests make widgets and need a QApplication.
QTEST_MAIN(TestUebersichtFenster)
#include "tst_uebersichtfenster.moc"
