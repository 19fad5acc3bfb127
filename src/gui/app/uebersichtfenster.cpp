/*
 * The program's main window, mirroring UebersichtModell: a menu bar, a two-page tab control (the
 * file with the settings, and the entries), the exit button, the logo and a status bar. Every user
 * action calls a model method; the model's geaendert signal runs darstellen, which copies
 * UebersichtZustand into each control. Places are given in twips and turned into pixels with the
 * primary screen's logical DPI: gui::platzieren sets the fixed controls from tables,
 * layoutAnwenden the size-dependent ones from layoutBerechnen, and beschriftungenAnordnen the rows
 * of Frame from the widths their texts need. The entry list is built the first time the second
 * page is chosen; ending runs through the model and finishes in programmBeenden, with or without a
 * shrinking animation.
 */
#include "uebersichtfenster.h"

#include "app/zeilenanordnung.h"
#include "dialoge/beschriftungen.h"
#include "gui/anzeigeschrift.h"
#include "gui/platzierung.h"
#include "gui/sitzung/listenansicht.h"
#include "gui/symbole.h"
#include "gui/tastatur.h"
#include "gui/titelband.h"
#include "plattform/twips.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QListView>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTableView>
#include <QTimer>

#include <cmath>
#include <limits>

using namespace Qt::Literals::StringLiterals;
using sitzung::Befehl;
using sitzung::Option;

namespace app {

namespace {

constexpr int RandBreite = 105;    // outer width minus client width, twips
constexpr int RandHoehe = 390;     // title bar and frame, twips (the menu bar is inside the Qt window)
constexpr int RegisterHoehe = 390; // the tab headers of SSTab

// SSTab: tab headers over a framed page area; the controls of each page are placed in the
// coordinates of the whole tab control, as the window's design places them.
class Registerkarten final : public QWidget
{
public:
    // The tab bar and the frame are children of this widget; the frame is kept behind the pages
    // and the bar by anordnen.
    explicit Registerkarten(QWidget* eltern) : QWidget(eltern), m_leiste(new QTabBar(this)), m_rahmen(new QFrame(this))
    {
        setObjectName(u"SSTab"_s);
        m_rahmen->setFrameShape(QFrame::StyledPanel);
        m_rahmen->setAutoFillBackground(true);
        // No base line under the tabs: the top edge of m_rahmen takes its place.
        m_leiste->setDrawBase(false);
        m_leiste->setExpanding(false);
        for (int i = 0; i < 2; ++i) {
            m_seiten[i] = new QWidget(this);
            m_seiten[i]->setObjectName(i == 0 ? u"Seite_Passwortdatei"_s : u"Seite_Uebersicht"_s);
        }
        m_leiste->addTab(u"Passwortdatei"_s);
        m_leiste->addTab(u"Übersicht"_s);
        // The tab bar's current index alone decides which page is visible, whether the user or
        // setCurrentIndex changes it.
        QObject::connect(m_leiste, &QTabBar::currentChanged, this, [this](int i) { zeigen(i); });
        // Page 0 is shown before any tab signal has arrived.
        zeigen(0);
    }
    QTabBar* leiste() const { return m_leiste; }
    QWidget* seite(int i) const { return m_seiten[i]; }
    // The header height in pixels; until it is set, 26 pixels are used.
    void kopfHoeheSetzen(int px)
    {
        m_kopf = px;
        anordnen();
    }

protected:
    void resizeEvent(QResizeEvent*) override { anordnen(); }

private:
    void zeigen(int index)
    {
        for (int i = 0; i < 2; ++i)
            m_seiten[i]->setVisible(i == index);
    }
    void anordnen()
    {
        m_leiste->setGeometry(2, 0, width() - 4, m_kopf);
        // The frame starts one pixel above the pages so its top line runs under the tab headers;
        // at a width of 500 and a header of 26 the bar gets (2, 0, 496, 26), the frame (0, 25,
        // 500, height - 25), each page (0, 26, 500, height - 26).
        m_rahmen->setGeometry(0, m_kopf - 1, width(), height() - m_kopf + 1);
        for (QWidget* s : m_seiten)
            s->setGeometry(0, m_kopf, width(), height() - m_kopf);
        // Behind the pages and the bar, which are created before and after it.
        m_rahmen->lower();
    }

    QTabBar* m_leiste;
    QFrame* m_rahmen;
    QWidget* m_seiten[2];
    int m_kopf = 26;
};

// The path of the open file: black on light yellow in a thin frame of its own colour (a style
// sheet would say the same at the price of Qt's style sheet machinery, a millisecond at the start).
class Pfadfeld final : public QLabel
{
public:
    explicit Pfadfeld(QWidget* eltern) : QLabel(eltern)
    {
        setFrameStyle(QFrame::Box | QFrame::Plain);
        setLineWidth(1);
    }

protected:
    // QLabel draws its box first; the light yellow-grey rectangle is painted over that line.
    // adjusted(0, 0, -1, -1) keeps the right and bottom edges inside the widget, since drawRect
    // covers one pixel more than the rectangle's width and height.
    void paintEvent(QPaintEvent* ereignis) override
    {
        QLabel::paintEvent(ereignis);
        QPainter maler(this);
        maler.setPen(QColor(0xc8, 0xc8, 0xa0));
        maler.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

} // namespace

UebersichtFenster::UebersichtFenster(UebersichtModell& modell, QWidget* eltern) : QMainWindow(eltern), m_modell(modell)
{
    setObjectName(u"Uebersicht"_s);
    setWindowTitle(u"Derevar Passwörter"_s);
    // The first statusAktualisieren reads the lamps from this object and then resets it; every
    // later tick asks plattform::tastaturZustand.
    m_ersteLampen.emplace();
    // Without a primary screen m_dpi keeps its default value.
    if (const QScreen* bildschirm = QGuiApplication::primaryScreen())
        m_dpi = bildschirm->logicalDotsPerInchX();
    menueAnlegen();
    // The controls exist before darstellen runs, which touches every one of them.
    steuerelementeAnlegen();
    tastaturEinrichten();
    connect(&m_modell, &UebersichtModell::geaendert, this, &UebersichtFenster::darstellen);

    // The keyboard lamps are read from the display server; the clock is the model's.
    auto* lampen = new QTimer(this);
    connect(lampen, &QTimer::timeout, this, &UebersichtFenster::statusAktualisieren);
    lampen->start(1000);
    statusAktualisieren();
    m_modell.fensterSetzen(&m_fensterPort);
    connect(&m_modell, &UebersichtModell::programmEnde, this, &UebersichtFenster::programmBeenden);
    connect(&m_modell, &UebersichtModell::schriftGeaendert, this, &UebersichtFenster::schriftAnwenden);
    // The stored display font; the default one is the program's font already.
    if (const plattform::Schrift schrift = m_modell.anzeigeSchrift(); !(schrift == plattform::Schrift{})) {
        gui::anzeigeSchriftSetzen(schrift);
        gui::anzeigeSchriftAnwenden(*this);
    }
    // Both sizes are outer sizes in twips; the frame and title bar are taken off before the
    // conversion, because the Qt window's size excludes them.
    setMinimumSize(px(MinBreite - RandBreite), px(MinHoehe - RandHoehe));
    // The window starts at the minimum size; fensterGroesseAnwenden puts the stored size in its
    // place.
    aussenGroesseSetzen(MinBreite, MinHoehe);
    darstellen();
}

void UebersichtFenster::tastaturEinrichten()
{
    // F10 opens the menu bar, as in every desktop program; the description binds no F10.
    auto* menueTaste = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(menueTaste, &QShortcut::activated, this, [this] {
        const QList<QAction*> menues = menuBar()->actions();
        // With no menus the key does nothing.
        if (!menues.isEmpty()) {
            menuBar()->setFocus(Qt::MenuBarFocusReason);
            menuBar()->setActiveAction(menues.first());
        }
    });
    // Ctrl+Tab and Ctrl+Shift+Tab switch between the two pages, where the page may be chosen.
    const auto blaettern = [this](int schritt) {
        const int anzahl = m_tabLeiste->count();
        for (int i = 1; i < anzahl; ++i) {
            // The double modulo keeps a negative step in range, since % in C++ keeps the sign:
            // with two tabs, current 0 and step -1, ((0 - 1) % 2 + 2) % 2 gives 1. The loop tries
            // the other tabs in turn, skipping disabled ones; when none is enabled the page stays.
            const int ziel = ((m_tabLeiste->currentIndex() + schritt * i) % anzahl + anzahl) % anzahl;
            if (m_tabLeiste->isTabEnabled(ziel)) {
                m_tabLeiste->setCurrentIndex(ziel);
                return;
            }
        }
    };
    auto* vor = new QShortcut(QKeySequence::NextChild, this);
    // The lambda is copied into each connection; it holds only this.
    connect(vor, &QShortcut::activated, this, [blaettern] { blaettern(1); });
    auto* zurueck = new QShortcut(QKeySequence::PreviousChild, this);
    connect(zurueck, &QShortcut::activated, this, [blaettern] { blaettern(-1); });
}

int UebersichtFenster::px(double twips) const
{
    return plattform::twipsZuPixel(twips, m_dpi);
}

int UebersichtFenster::aussenBreiteTwips() const
{
    // width() is the client width, so the frame is added back after converting to twips and
    // rounding to the nearest twip.
    return int(std::lround(plattform::pixelZuTwips(width(), m_dpi))) + RandBreite;
}

int UebersichtFenster::aussenHoeheTwips() const
{
    return int(std::lround(plattform::pixelZuTwips(height(), m_dpi))) + RandHoehe;
}

void UebersichtFenster::aussenGroesseSetzen(int breiteTwips, int hoeheTwips)
{
    // The inverse of aussenBreiteTwips and aussenHoeheTwips: the frame is removed before
    // converting.
    resize(px(breiteTwips - RandBreite), px(hoeheTwips - RandHoehe));
}

void UebersichtFenster::fensterGroesseAnwenden()
{
    const sitzung::UebersichtZustand& z = m_modell.zustand();
    aussenGroesseSetzen(z.fensterBreite, z.fensterHoehe);
    // State 2 means maximised, as groesseSpaeterMelden reports it; the normal size is set first so
    // it stays the size restored from the maximised state.
    if (z.fensterZustand == 2)
        setWindowState(windowState() | Qt::WindowMaximized);
}

void UebersichtFenster::themenSymboleSetzen()
{
    // The info button has no text; its icon is the current style's information icon.
    cmd_LastInfo->setIcon(style()->standardIcon(QStyle::SP_MessageBoxInformation));
}

void UebersichtFenster::menueAnlegen()
{
    // An empty key sequence leaves the action without a shortcut.
    auto aktion = [](QMenu* menue, const QString& text, const QString& name, const QKeySequence& taste = {}) {
        QAction* a = menue->addAction(text);
        a->setObjectName(name);
        if (!taste.isEmpty())
            a->setShortcut(taste);
        return a;
    };
    // Menu titles with access keys that no button of the window uses (n Ä L S W D B E A Ö), so
    // Alt+letter opens a menu without ambiguity; the texts read as before.
    QMenu* datei = menuBar()->addMenu(u"Da&tei"_s);
    Menue_LastOpen = aktion(datei, u"letzte Datei öffnen"_s, u"Menue_LastOpen"_s, Qt::Key_F2);
    Menue_Login = aktion(datei, u"Datei wechseln"_s, u"Menue_Login"_s, Qt::Key_F3);
    Menue_Trennen = aktion(datei, u"Verbindung Trennen"_s, u"Menue_Trennen"_s, Qt::Key_F4);
    datei->addSeparator();
    Menue_Importieren = aktion(datei, u"Importieren …"_s, u"Menue_Importieren"_s, QKeySequence(u"Ctrl+I"_s));
    Menue_Exportieren = aktion(datei, u"Exportieren …"_s, u"Menue_Exportieren"_s, QKeySequence(u"Ctrl+E"_s));
    connect(Menue_Importieren, &QAction::triggered, this, [this] { m_modell.menueImportieren(); });
    connect(Menue_Exportieren, &QAction::triggered, this, [this] { m_modell.menueExportieren(); });
    Menue_Zusammenfuehren = aktion(datei, u"Zusammenführen …"_s, u"Menue_Zusammenfuehren"_s, QKeySequence());
    connect(Menue_Zusammenfuehren, &QAction::triggered, this, [this] { m_modell.menueZusammenfuehren(); });
    datei->addSeparator();
    Menue_Schutz = aktion(datei, u"Übersicht sichtbar"_s, u"Menue_Schutz"_s, QKeySequence(u"Ctrl+S"_s));
    Vordergrund = aktion(datei, u"Programm im Vordergrund"_s, u"Vordergrund"_s, QKeySequence(u"Ctrl+V"_s));
    Form_Focus = aktion(datei, u"Fenster mit ALT+F1 in den Vordergrund"_s, u"Form_Focus"_s);
    Menue_EintippHotkey = aktion(datei, u"Eintrag eintippen mit Strg+Alt+A"_s, u"Menue_EintippHotkey"_s);
    datei->addSeparator();
    // No shortcut: the spaces only set the key's name into the text, and Alt+F4 reaches the window
    // as a close request, which closeEvent handles.
    Menue_End = aktion(datei, u"Ende            Alt+F4"_s, u"Menue_End"_s);

    QMenu* uebersicht = menuBar()->addMenu(u"Übe&rsicht"_s);
    QMenu* doppelklick = uebersicht->addMenu(u"doppelter Mausklick"_s);
    doppelklick->setObjectName(u"Menue_RoList_Doppelklicke"_s);
    const QStringList doppelTexte = {u"Eintrag Betrachten"_s, u"Eintrag Bearbeiten"_s, u"zur Webseite"_s, u"Löschen"_s};
    for (int i = 0; i < 4; ++i) {
        // Ctrl+F1 to Ctrl+F4 for the choices 0 to 3.
        RoList_Doppelklick[i] = aktion(doppelklick, doppelTexte[i], u"RoList_Doppelklick_%1"_s.arg(i),
                                       QKeySequence(u"Ctrl+F%1"_s.arg(i + 1)));
        connect(RoList_Doppelklick[i], &QAction::triggered, this, [this, i] { m_modell.roListDoppelklickGeklickt(i); });
    }
    Autosize = aktion(uebersicht, u"Automatische Weite"_s, u"Autosize"_s, QKeySequence(u"Ctrl+W"_s));
    Menue_Hover = aktion(uebersicht, u"Hover Effekt"_s, u"Menue_Hover"_s, QKeySequence(u"Ctrl+H"_s));
    uebersicht->addSeparator();
    Menue_Eintippen = aktion(uebersicht, u"Eintrag eintippen"_s, u"Menue_Eintippen"_s, QKeySequence(u"Ctrl+T"_s));
    connect(Menue_Eintippen, &QAction::triggered, this, [this] { m_modell.eintippenGeklickt(); });
    uebersicht->addSeparator();
    const QStringList ansichten = {u"Detail"_s, u"Liste"_s, u"Große Symbole"_s, u"Kleine Symbole"_s};
    const QStringList ansichtTasten = {u"Ctrl+D"_s, u"Ctrl+L"_s, u"Ctrl+G"_s, u"Ctrl+K"_s};
    for (int i = 0; i < 4; ++i) {
        // Four checkable actions without an action group: which one is checked is set by
        // darstellen from the model's Menue_Liste index.
        Menue_Liste[i] = aktion(uebersicht, ansichten[i], u"Menue_Liste_%1"_s.arg(i), QKeySequence(ansichtTasten[i]));
        connect(Menue_Liste[i], &QAction::triggered, this, [this, i] { m_modell.menueListeGeklickt(i); });
    }

    QMenu* programm = menuBar()->addMenu(u"&Programm"_s);
    Menue_Minimize =
        aktion(programm, u"Unsichtbar bei Bearbeitung oder Ansicht"_s, u"Menue_Minimize"_s, QKeySequence(u"Ctrl+U"_s));
    Menue_Animation = aktion(programm, u"Animation beim Beenden"_s, u"Menue_Animation"_s);
    programm->addSeparator();
    Menue_Ablage = aktion(programm, u"Zwischenablage nach 30 Sekunden leeren"_s, u"Menue_Ablage"_s);
    Menue_Sperre = aktion(programm, u"Beim Sperren des Bildschirms abmelden"_s, u"Menue_Sperre"_s);

    QMenu* sonstiges = menuBar()->addMenu(u"s&onstiges"_s);
    Menue_PasswortGenerator =
        aktion(sonstiges, u"Passwort Generator"_s, u"Menue_PasswortGenerator"_s, QKeySequence(u"Ctrl+P"_s));
    Menue_Pruefen = aktion(sonstiges, u"Passwörter prüfen …"_s, u"Menue_Pruefen"_s);
    sonstiges->addSeparator();
    Menue_Schrift = aktion(sonstiges, u"Schriftart (MS Sans Serif)"_s, u"Menue_Schrift"_s, QKeySequence(u"Ctrl+F"_s));

    QMenu* info = menuBar()->addMenu(u"&Info"_s);
    Menue_Update = aktion(info, u"Update suchen"_s, u"Menue_Update"_s);
    Menue_WWW = aktion(info, u"Webseite besuchen"_s, u"Menue_WWW"_s);
    Menue_Copyright = aktion(info, u"Copyright"_s, u"Menue_Copyright"_s);

    // These actions show an on/off state; darstellen sets each state from the model's matching
    // field.
    for (QAction* a : {Menue_Schutz, Vordergrund, Form_Focus, Menue_EintippHotkey, Autosize, Menue_Hover,
                       Menue_Minimize, Menue_Animation, Menue_Ablage, Menue_Sperre})
        a->setCheckable(true);
    for (QAction* a : RoList_Doppelklick)
        a->setCheckable(true);
    for (QAction* a : Menue_Liste)
        a->setCheckable(true);
    connect(Menue_LastOpen, &QAction::triggered, this, [this] { m_modell.cmdLogInLast(); });
    connect(Vordergrund, &QAction::triggered, this, [this] { m_modell.vordergrundGeklickt(); });
    connect(Autosize, &QAction::triggered, this, [this] { m_modell.autosizeGeklickt(); });
    connect(Menue_Hover, &QAction::triggered, this, [this] { m_modell.menueHoverGeklickt(); });
    connect(Menue_Minimize, &QAction::triggered, this, [this] { m_modell.menueMinimizeGeklickt(); });
    connect(Menue_PasswortGenerator, &QAction::triggered, this, [this] { m_modell.generatorGeklickt(); });
    connect(Menue_End, &QAction::triggered, this, [this] { m_modell.cmdEnde(); });
    connect(Menue_Login, &QAction::triggered, this, [this] { m_modell.menueLogin(); });
    connect(Menue_Copyright, &QAction::triggered, this, [this] { m_modell.copyrightZeigen(); });
    connect(Form_Focus, &QAction::triggered, this, [this] { m_modell.formFocusGeklickt(); });
    connect(Menue_EintippHotkey, &QAction::triggered, this, [this] { m_modell.eintippHotkeyGeklickt(); });
    connect(Menue_Update, &QAction::triggered, this, [this] { m_modell.updateSuchen(); });
    connect(Menue_WWW, &QAction::triggered, this, [this] { m_modell.webseiteBesuchen(); });
    connect(Menue_Schrift, &QAction::triggered, this, [this] { m_modell.menueSchriftGeklickt(); });
    connect(Menue_Pruefen, &QAction::triggered, this, [this] { m_modell.passwoerterPruefen(); });
    connect(Menue_Trennen, &QAction::triggered, this, [this] { m_modell.cmdLogout(); });
    // The menu item runs the same command as the "Schutz" entry button.
    connect(Menue_Schutz, &QAction::triggered, this, [this] { m_modell.befehlGeklickt(Befehl::Schutz); });
    connect(Menue_Animation, &QAction::triggered, this, [this] { m_modell.menueAnimationGeklickt(); });
    connect(Menue_Ablage, &QAction::triggered, this, [this] { m_modell.ablageLeerenGeklickt(); });
    connect(Menue_Sperre, &QAction::triggered, this, [this] { m_modell.sperreAbmeldenGeklickt(); });
}

namespace {
// Design positions of the controls that do not follow the window's size, in twips from the top
// of the tab control; those that do follow it are placed by layoutAnwenden.
constexpr gui::Platz SeitePasswortdatei[] = {
    {u"roLabel_1", 30, 390, 375, 5475},           {u"Label2_0", 450, 465, 3000, 240},
    {u"cmd_LogInLast", 3840, 1080, 2850, 360},    {u"cmd_LastInfo", 6720, 1080, 420, 360},
    {u"cmd_NeueDatei", 450, 1470, 3300, 360},     {u"cmd_LogIn", 3840, 1470, 3300, 360},
    {u"cmd_ZugangAendern", 450, 1860, 3300, 360}, {u"cmd_Logout", 3840, 1860, 3300, 360},
};
constexpr gui::Platz SeiteUebersicht[] = {
    {u"roLabel_0", 30, 390, 375, 5505},
};
} // namespace

void UebersichtFenster::setzen(QWidget* w, int links, int oben, int breite, int hoehe)
{
    // Each of the four values is converted on its own.
    w->setGeometry(px(links), px(oben), px(breite), px(hoehe));
}

void UebersichtFenster::setzenAufSeite(QWidget* w, int links, int oben, int breite, int hoehe)
{
    // A top given from the tab control's top becomes one from the page's top: 465 twips become 75.
    setzen(w, links, oben - RegisterHoehe, breite, hoehe);
}

void UebersichtFenster::steuerelementeAnlegen()
{
    auto* mitte = new QWidget(this);
    setCentralWidget(mitte);
    auto* register_ = new Registerkarten(mitte);
    register_->kopfHoeheSetzen(px(RegisterHoehe));
    QWidget* seite0 = register_->seite(0);
    QWidget* seite1 = register_->seite(1);
    m_seiten = {seite0, seite1};
    // This also runs when darstellen sets the index, as QTabBar signals a programmatic change too;
    // the list is created on the first change to page 1, after Registerkarten's own connection has
    // made that page visible.
    connect(register_->leiste(), &QTabBar::currentChanged, this, [this](int i) {
        m_modell.tabWaehlen(i);
        if (i == 1)
            listeAnlegen();
    });

    auto knopf = [](QWidget* eltern, const QString& text, const QString& name) {
        auto* b = new QPushButton(text, eltern);
        b->setObjectName(name);
        return b;
    };
    auto label = [](QWidget* eltern, const QString& text, const QString& name = {}) {
        auto* l = new QLabel(text, eltern);
        if (!name.isEmpty())
            l->setObjectName(name);
        return l;
    };

    // Tab 0 "Passwortdatei".
    roLabel[1] = new Titelband(u" Start & Einstellungen"_s, Qt::Vertical, seite0);
    label(seite0, u"Passwortdatei"_s, u"Label2_0"_s);
    txt_DatenbankName = new Pfadfeld(seite0);
    txt_DatenbankName->setObjectName(u"txt_DatenbankName"_s);
    // The label paints its background, so the light yellow of the palette's Window colour is
    // visible.
    txt_DatenbankName->setAutoFillBackground(true);
    QPalette pfadFarben = txt_DatenbankName->palette();
    pfadFarben.setColor(QPalette::Window, QColor(0xff, 0xff, 0xe1));
    pfadFarben.setColor(QPalette::WindowText, Qt::black);
    txt_DatenbankName->setPalette(pfadFarben);
    Check_AutoLogin = new QCheckBox(u"letzte Datei automatisch öffnen"_s, seite0);
    Check_AutoLogin->setObjectName(u"Check_AutoLogin"_s);
    cmd_LogInLast = knopf(seite0, u"Letzte Passwortdatei öffnen"_s, u"cmd_LogInLast"_s);
    // A button without text: its icon comes from themenSymboleSetzen and its accessible name from
    // the tooltip.
    cmd_LastInfo = knopf(seite0, QString(), u"cmd_LastInfo"_s);
    cmd_LastInfo->setToolTip(u"Letzte bekannte Passwortdatei anzeigen"_s);
    cmd_LastInfo->setAccessibleName(cmd_LastInfo->toolTip());
    cmd_NeueDatei = knopf(seite0, u"neue Passwortdatei erstellen"_s, u"cmd_NeueDatei"_s);
    cmd_LogIn = knopf(seite0, u"&Öffnen /Wechseln"_s, u"cmd_LogIn"_s);
    cmd_ZugangAendern = knopf(seite0, u"Zugangsdaten ändern"_s, u"cmd_ZugangAendern"_s);
    cmd_Logout = knopf(seite0, u"Passwortdatei schließen"_s, u"cmd_Logout"_s);
    Frame = new QFrame(seite0);
    Frame->setObjectName(u"Frame"_s);
    Frame->setFrameShape(QFrame::StyledPanel);
    Frame->setFrameShadow(QFrame::Sunken);

    roLabel[1]->setObjectName(u"roLabel_1"_s);
    // gui::platzieren finds the controls by objectName, so every name in the table must be set by
    // now; the assertion only checks in debug builds.
    const bool alle = gui::platzieren(*seite0, SeitePasswortdatei, m_dpi, RegisterHoehe);
    Q_ASSERT(alle);

    const QStringList infoTexte = {u"Minuten schließen"_s,         u"Anzahl Einträge"_s, u"Login erfolgte am"_s,
                                   u"Datei wurde erstellt am"_s,   u"Datenbank ID"_s,    u"um"_s,
                                   u"Auto. Abmeldung erfolgt in"_s};
    for (int i = 0; i < 7; ++i) {
        // Caption and value of one pair share the index; the values stay empty until darstellen
        // fills them.
        LabelInfo[i] = label(Frame, infoTexte[i], u"LabelInfo_%1"_s.arg(i));
        Label_Anmeldung[i] = label(Frame, QString(), u"Label_Anmeldung_%1"_s.arg(i));
    }
    // The file's title: bold and two points larger than the label's own font.
    QFont titel = Label_Anmeldung[6]->font();
    titel.setBold(true);
    titel.setPointSizeF(titel.pointSizeF() + 2);
    Label_Anmeldung[6]->setFont(titel);
    // Captions left of their value end before it; captions above their value stand centred over
    // it, as the value does (beschriftungenAnordnen places them all).
    for (int i : {2, 3, 5})
        LabelInfo[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (int i : {1, 4, 6})
        LabelInfo[i]->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    for (int i : {2, 3, 5})
        Label_Anmeldung[i]->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    Line3D = new QFrame(Frame);
    Line3D->setObjectName(u"Line3D"_s);
    Line3D->setFrameShape(QFrame::HLine);
    Line3D->setFrameShadow(QFrame::Sunken);
    cmd_Sperren = knopf(Frame, QString(), u"cmd_Sperren"_s);
    cmd_Sperren->setIcon(QIcon(gui::schlossBild(24)));
    // The icon's size follows the DPI at 300 twips, while its pixmap is made at 24 pixels.
    cmd_Sperren->setIconSize(QSize(px(300), px(300)));
    cmd_Sperren->setToolTip(u"Einstellungen sperren"_s);
    cmd_Sperren->setAccessibleName(cmd_Sperren->toolTip());
    for (const sitzung::OptionsNummer& o : sitzung::OptionsNummern) {
        // The box is stored at the option's index; clicked is sent only for the user's clicks, not
        // for setChecked in darstellen, so updating the state does not call back into the model.
        QCheckBox*& kasten = Check_Option[std::size_t(o.index)];
        kasten = new QCheckBox(dialoge::optionsBeschriftung(o.index), Frame);
        kasten->setObjectName(u"Check_Option_%1"_s.arg(o.index));
        connect(kasten, &QCheckBox::clicked, this,
                [this, option = o.option](bool an) { m_modell.optionGeklickt(option, an); });
    }
    Combo_AutoLogout = new QComboBox(Frame);
    Combo_AutoLogout->setObjectName(u"Combo_AutoLogout"_s);
    // Read with its caption, not as its value alone.
    LabelInfo[0]->setBuddy(Combo_AutoLogout);
    Combo_AutoLogout->setAccessibleName(u"Minuten bis zur automatischen Abmeldung"_s);
    connect(Combo_AutoLogout, &QComboBox::activated, this,
            [this](int i) { m_modell.comboAutoLogoutGewaehlt(Combo_AutoLogout->itemText(i)); });

    // Tab 1 "Übersicht".
    roLabel[0] = new Titelband(u" meine geheimen Passwörter"_s, Qt::Vertical, seite1);
    roLabel[0]->setObjectName(u"roLabel_0"_s);
    const bool alleUebersicht = gui::platzieren(*seite1, SeiteUebersicht, m_dpi, RegisterHoehe);
    Q_ASSERT(alleUebersicht);
    const QStringList befehlTexte = {u"&neuer Eintrag"_s, u"&Ändern"_s,  u"&Löschen"_s,    u"&Suchen"_s,
                                     u"zur &Webseite"_s,  u"&Drucken"_s, u"&Betrachten"_s, u"Schutz &EIN"_s};
    for (const sitzung::BefehlsNummer& b : sitzung::BefehlsNummern) {
        QPushButton*& knopf_ = cmd_Befehle[std::size_t(b.index)];
        // Button and text both follow the number's index into cmd_Befehle and befehlTexte, which
        // has eight texts.
        knopf_ = knopf(seite1, befehlTexte[b.index], u"cmd_Befehle_%1"_s.arg(b.index));
        connect(knopf_, &QPushButton::clicked, this, [this, befehl = b.befehl] { m_modell.befehlGeklickt(befehl); });
    }
    connect(&m_modell, &UebersichtModell::listeFokus, this, [this] { listenAnsicht()->setFocus(); });

    cmd_Ende = knopf(mitte, u"Beenden"_s, u"cmd_Ende"_s);
    connect(cmd_Ende, &QPushButton::clicked, this, [this] { m_modell.cmdEnde(); });
    Image_Logo = new QLabel(mitte);
    Image_Logo->setObjectName(u"Image_Logo"_s);
    Image_Logo->setPixmap(gui::logo(px(480)));
    Image_Logo->setToolTip(u"Tresoria"_s);
    Image_Logo->setCursor(Qt::PointingHandCursor);
    Image_Logo->installEventFilter(this);

    // Status bar: clock, Num Lock, Caps Lock, Insert, entry count.
    for (int i = 0; i < 5; ++i) {
        m_panels[i] = new QLabel(this);
        m_panels[i]->setObjectName(u"StatusBar_Panel_%1"_s.arg(i + 1));
        m_panels[i]->setAlignment(Qt::AlignCenter);
        // The entry count's panel is at least 1800 twips wide and the only one that stretches; the
        // clock and the three lamps take at least 700.
        m_panels[i]->setMinimumWidth(px(i == 4 ? 1800 : 700));
        statusBar()->addPermanentWidget(m_panels[i], i == 4 ? 1 : 0);
    }
    m_panels[4]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A status line (a refused hotkey, work under way) shares the room of the entry count's panel
    // while it is there: Qt's own message area gets no room beside a stretching panel.
    m_statuszeile = new QLabel(this);
    m_statuszeile->setObjectName(u"Statuszeile"_s);
    m_statuszeile->setTextFormat(Qt::PlainText);
    m_statuszeile->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_statuszeile->hide();
    // Inserted before the entry count's panel with the same stretch, so while it is shown both
    // share the spare room.
    statusBar()->insertPermanentWidget(4, m_statuszeile, 1);
    statusBar()->setSizeGripEnabled(true);

    connect(Check_AutoLogin, &QCheckBox::clicked, this, [this](bool an) { m_modell.checkAutoLoginGeklickt(an); });
    connect(cmd_LogInLast, &QPushButton::clicked, this, [this] { m_modell.cmdLogInLast(); });
    connect(cmd_LastInfo, &QPushButton::clicked, this, [this] { m_modell.cmdLastInfo(); });
    connect(cmd_LogIn, &QPushButton::clicked, this, [this] { m_modell.cmdLogIn(); });
    connect(cmd_Logout, &QPushButton::clicked, this, [this] { m_modell.cmdLogout(); });
    connect(cmd_Sperren, &QPushButton::clicked, this, [this] { m_modell.cmdSperren(); });
    connect(cmd_NeueDatei, &QPushButton::clicked, this, [this] { m_modell.cmdNeueDatei(); });
    connect(cmd_ZugangAendern, &QPushButton::clicked, this, [this] { m_modell.cmdZugangAendern(); });

    // Kept for layoutAnwenden, darstellen and the Ctrl+Tab keys, which reach the tab control and
    // its bar through these.
    m_registerkarten = register_;
    m_tabLeiste = register_->leiste();
}

void UebersichtFenster::listeAnlegen()
{
    // The list is created once; later changes to page 1 find it present.
    if (m_liste)
        return;
    // In its place among the controls of the tab: after its title band, before the entry buttons
    // (in the order of the keyboard focus as well).
    m_liste = new sitzung::ListenAnsicht(m_modell.liste(), m_seiten[1]);
    m_liste->dpiSetzen(m_dpi);
    m_liste->stackUnder(cmd_Befehle[0]);
    QWidget* davor = cmd_Befehle[0]->previousInFocusChain();
    // Walks back along the focus chain from the first entry button to the nearest widget that
    // takes the Tab key, stopping at the window itself; the list's table and then its symbol view
    // follow that widget.
    while (davor != this && !(davor->focusPolicy() & Qt::TabFocus))
        davor = davor->previousInFocusChain();
    setTabOrder(davor, m_liste->tabelle());
    setTabOrder(m_liste->tabelle(), m_liste->symbole());
    connect(m_liste, &sitzung::ListenAnsicht::markierungGeaendert, this, [this] { m_modell.markierungGeaendert(); });
    connect(m_liste, &sitzung::ListenAnsicht::doppelklick, this, [this] { m_modell.listeDoppelklick(); });
    // Delete on the marked rows runs the delete button's command with its questions.
    auto* loeschTaste = new QShortcut(QKeySequence::Delete, m_liste, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    connect(loeschTaste, &QShortcut::activated, this, [this] {
        if (knopfFuer(Befehl::Loeschen)->isEnabled() && knopfFuer(Befehl::Loeschen)->isVisible())
            m_modell.befehlGeklickt(Befehl::Loeschen);
    });
    // The list comes after the display font was applied to the window, so its page takes the font
    // now.
    gui::anzeigeSchriftAnwenden(*m_seiten[1]);
    const Layout l = layoutBerechnen(aussenBreiteTwips(), aussenHoeheTwips());
    // Placed at once with the current window size, since layoutAnwenden places it only at the next
    // resize or state change.
    setzenAufSeite(m_liste, 480, 465, l.listeBreite, l.listeHoehe);
    m_liste->setVisible(m_modell.zustand().uebersichtSichtbar);
}

void UebersichtFenster::statusAktualisieren()
{
    m_panels[1]->setText(u"NUM"_s);
    m_panels[2]->setText(u"FEST"_s);
    m_panels[3]->setText(u"EINFG"_s);
    // A lamp of unknown state counts as off; a lamp that is off shows its text greyed, Insert is
    // always shown enabled.
    const auto zustand = m_ersteLampen ? m_ersteLampen->zustand() : plattform::tastaturZustand();
    m_ersteLampen.reset();
    m_panels[1]->setEnabled(zustand.numLock.value_or(false));
    m_panels[2]->setEnabled(zustand.capsLock.value_or(false));
    m_panels[3]->setEnabled(true);
}

void UebersichtFenster::darstellen()
{
    const sitzung::UebersichtZustand& m = m_modell.zustand();
    // The tooltip carries the whole path; the label's own text is set shortened by
    // langeTexteKuerzen.
    txt_DatenbankName->setToolTip(m.txt_DatenbankName.trimmed());
    Check_AutoLogin->setChecked(m.Check_AutoLogin);
    for (int i = 0; i < 7; ++i) {
        if (i != 6)
            Label_Anmeldung[i]->setText(m.Label_Anmeldung[i]);
        // Caption 0, that of the auto-logout minutes, is greyed as well while the options are
        // locked.
        LabelInfo[i]->setEnabled(m.LabelInfo_aktiv && (i != 0 || !m.optionenGesperrt));
    }
    for (const sitzung::OptionsNummer& o : sitzung::OptionsNummern) {
        kasten(o.option)->setChecked(m.gesetzt(o.option));
        kasten(o.option)->setEnabled(m.optionVerfuegbar(o.option));
    }
    const QStringList minuten = m.autoLogoutEintraege();
    // The items are replaced only when their texts differ, so an unchanged list keeps the combo
    // box as it is.
    bool gleich = Combo_AutoLogout->count() == minuten.size();
    for (int i = 0; gleich && i < minuten.size(); ++i)
        gleich = Combo_AutoLogout->itemText(i) == minuten.at(i);
    if (!gleich) {
        Combo_AutoLogout->clear();
        Combo_AutoLogout->addItems(minuten);
    }
    // A text that is not among the items leaves the current selection unchanged.
    const int index = Combo_AutoLogout->findText(m.Combo_AutoLogout);
    if (index >= 0)
        Combo_AutoLogout->setCurrentIndex(index);
    Combo_AutoLogout->setEnabled(m.autoLogoutVerfuegbar());
    beschriftungenAnordnen(); // the values' texts changed
    langeTexteKuerzen();
    // The privacy screen hides the list and every entry button but "Schutz".
    if (m_liste)
        m_liste->setVisible(m.uebersichtSichtbar);
    for (const sitzung::BefehlsNummer& b : sitzung::BefehlsNummern) {
        knopfFuer(b.befehl)->setEnabled(m.befehlAktiv(b.befehl));
        if (b.befehl != Befehl::Schutz)
            knopfFuer(b.befehl)->setVisible(m.uebersichtSichtbar);
    }
    knopfFuer(Befehl::Schutz)->setText(m.cmd_Befehle7_Text);
    cmd_ZugangAendern->setEnabled(m.cmd_ZugangAendern_aktiv);
    cmd_Sperren->setEnabled(m.sperrenVerfuegbar());
    m_panels[0]->setText(m.statusUhr);
    // Changing the index here sends currentChanged, which calls the model's tabWaehlen and on page
    // 1 creates the list.
    m_tabLeiste->setCurrentIndex(m.SSTab);
    m_panels[4]->setText(m.statusPanel5);
    // Set only on a change; an empty line hides the label, giving the entry count's panel all the
    // room again.
    if (m_statuszeile->text() != m.statuszeile()) {
        m_statuszeile->setText(m.statuszeile());
        m_statuszeile->setVisible(!m.statuszeile().isEmpty());
    }

    Menue_Schutz->setChecked(m.Menue_Schutz);
    Vordergrund->setChecked(m.Vordergrund);
    Form_Focus->setChecked(m.Form_Focus);
    Menue_EintippHotkey->setChecked(m.Menue_EintippHotkey);
    Menue_EintippHotkey->setText(m.Menue_EintippHotkey_Text);
    for (int i = 0; i < 4; ++i) {
        RoList_Doppelklick[i]->setChecked(m.RoList_Doppelklick == i);
        Menue_Liste[i]->setChecked(m.Menue_Liste == i);
    }
    Autosize->setChecked(m.Autosize);
    Autosize->setEnabled(m.Autosize_aktiv);
    Menue_Hover->setChecked(m.Menue_Hover);
    Menue_Minimize->setChecked(m.Menue_Minimize);
    Menue_Animation->setChecked(m.Menue_Animation);
    Menue_Ablage->setChecked(m.Menue_Ablage);
    Menue_Sperre->setChecked(m.Menue_Sperre);
    Menue_Schrift->setText(m.Menue_Schrift);
    Menue_Pruefen->setEnabled(m.angemeldet());
    Menue_Importieren->setEnabled(m.angemeldet());
    Menue_Exportieren->setEnabled(m.angemeldet());
    Menue_Zusammenfuehren->setEnabled(m.angemeldet());
    Menue_Eintippen->setEnabled(m.angemeldet() && m.Menue_Eintippen_aktiv && m.uebersichtSichtbar);
}

void UebersichtFenster::layoutAnwenden()
{
    // The flag stops a nested run while the geometry changes below resize the window; a minimised
    // window keeps its last layout.
    if (m_layoutLaeuft || isMinimized())
        return;
    m_layoutLaeuft = true;
    const Layout l = layoutBerechnen(aussenBreiteTwips(), aussenHoeheTwips());
    // The tab control starts 30 twips left of the window's edge.
    setzen(m_registerkarten, -30, 0, l.ssTabBreite, l.ssTabHoehe);
    roLabel[0]->resize(px(375), px(l.titelHoehe));
    roLabel[1]->resize(px(375), px(l.titelHoehe));
    if (m_liste)
        setzenAufSeite(m_liste, 480, 465, l.listeBreite, l.listeHoehe);
    const int linksSpalten[4] = {480, 2160, 3840, 5520};
    // Button i goes to column spalte[i] and, when obenReihe[i] is 1, to the lower row: button 2
    // ("Löschen") to the top row at 5520 twips, button 7 ("Schutz") to the lower row in the same
    // column.
    const int obenReihe[8] = {0, 0, 0, 1, 1, 1, 0, 1};
    const int spalte[8] = {0, 1, 3, 2, 0, 1, 2, 3};
    for (int i = 0; i < sitzung::BefehleAnzahl; ++i)
        setzenAufSeite(cmd_Befehle[i], linksSpalten[spalte[i]], obenReihe[i] ? l.befehleUntenOben : l.befehleObenOben,
                       1665, 360);
    setzen(cmd_Ende, l.endeLinks, l.endeOben, 1535, 415);
    setzen(Image_Logo, 480, l.logoOben, 480, 480);
    setzenAufSeite(txt_DatenbankName, 450, 705, l.datenbankNameBreite, 270);
    setzenAufSeite(Frame, 480, 2250, l.frameBreite, 3495);
    setzen(Label_Anmeldung[6], 90, 240, l.titelLabelBreite, 345);
    // At a larger display font the path and the file's title grow around their design middle.
    for (QWidget* w : {static_cast<QWidget*>(txt_DatenbankName), static_cast<QWidget*>(Label_Anmeldung[6])}) {
        // A widget whose font needs more height grows by the difference and moves up by half of
        // it: at a height of 18 pixels and a hint of 22 it moves up 2 pixels and becomes 22 high.
        if (const int hoehe = w->sizeHint().height(); hoehe > w->height())
            w->setGeometry(w->x(), w->y() - (hoehe - w->height()) / 2, w->width(), hoehe);
    }
    setzen(cmd_Sperren, l.sperrenLinks, 1860, 525, 435);
    setzen(Line3D, 90, 1770, l.linieBreite, 45);
    // Set after the first full layout, so beschriftungenAnordnen changes the minimum width only
    // once the window's sizes are real, not during the calls from darstellen before.
    m_layoutBereit = true;
    // The rows depend on the width of Frame and the place of cmd_Sperren just set.
    beschriftungenAnordnen();
    langeTexteKuerzen();
    m_layoutLaeuft = false;
}

void UebersichtFenster::beschriftungenAnordnen()
{
    // The controls of Frame in rows, at their design places in twips (left, top, width, height;
    // a width of 0 means as wide as the text). Each row is laid out from what its texts need with
    // the fonts they have, so that no caption runs into its value at any font.
    struct Steuer
    {
        QWidget* w;
        int links, oben, breite, hoehe;
        // A control is anchored left unless its entry says otherwise.
        Anker anker = Anker::Links;
    };
    // Each inner list is one row of Frame from left to right, in Frame's coordinates, the same as
    // cmd_Sperren's geometry.
    const std::vector<std::vector<Steuer>> zeilen = {
        {{LabelInfo[3], 120, 660, 1605, 240, Anker::Rechts}, {Label_Anmeldung[0], 1770, 660, 2535, 240}},
        {{LabelInfo[2], 480, 930, 1215, 240, Anker::Rechts},
         {Label_Anmeldung[1], 1770, 930, 2535, 240},
         {LabelInfo[5], 4380, 930, 210, 240, Anker::Rechts},
         {Label_Anmeldung[4], 4680, 930, 1035, 240}},
        {{LabelInfo[4], 510, 1200, 1005, 240, Anker::Mitte},
         {LabelInfo[1], 2640, 1230, 1110, 240, Anker::Mitte},
         {LabelInfo[6], 4620, 1230, 1860, 240, Anker::Mitte}},
        {{Label_Anmeldung[3], 120, 1470, 1935, 240, Anker::Mitte},
         {Label_Anmeldung[2], 2340, 1470, 1935, 240, Anker::Mitte},
         {Label_Anmeldung[5], 4590, 1470, 1935, 240, Anker::Mitte}},
        {{kasten(Option::AutomatischSchliessen), 150, 1950, 2655, 255},
         {Combo_AutoLogout, 2790, 1890, 675, 315},
         {LabelInfo[0], 3510, 1950, 1290, 240}},
        // Check boxes as high as the distance to the next row, so that none covers another.
        {{kasten(Option::UnsichtbarStarten), 150, 2280, 0, 240},
         {kasten(Option::ZumSperrenAuffordern), 3180, 2280, 0, 240}},
        {{kasten(Option::Gitter), 150, 2520, 0, 210}, {kasten(Option::ProgrammBeenden), 3180, 2520, 0, 210}},
        {{kasten(Option::Fettschrift), 150, 2730, 0, 240}, {kasten(Option::PasswortVerstecken), 3180, 2730, 0, 240}},
        {{kasten(Option::Andersfarbig), 150, 2970, 0, 210},
         {kasten(Option::PasswortNachVerstecken), 3450, 2970, 0, 210}},
        {{kasten(Option::ZurUebersicht), 150, 3180, 0, 255}, {kasten(Option::Reserve), 3180, 3180, 0, 255}},
    };
    // The room inside the frame's border.
    const QRect innen = Frame->contentsRect();
    // At least one pixel, even where 45 twips round to nothing.
    const int abstand = std::max(1, px(45)); // the design's gap between a caption and its value
    const QRect sperren = cmd_Sperren->geometry();
    // Starts at the smallest int so the first row's value always replaces it.
    int fehlt = std::numeric_limits<int>::min(); // what the tightest row lacks (negative: spares)
    for (const std::vector<Steuer>& zeile : zeilen) {
        std::vector<Platz> plaetze;
        // The row's right end leaves a gap inside the frame.
        int ende = innen.right() + 1 - abstand;
        for (const Steuer& s : zeile) {
            plaetze.push_back({px(s.links), px(s.breite), s.w->sizeHint().width(), s.anker});
            // A row beside the lock button ends before it.
            if (px(s.oben) < sperren.top() + sperren.height() && px(s.oben + s.hoehe) > sperren.top())
                ende = std::min(ende, sperren.left() - abstand);
        }
        // Positive when the row needs more than the room from innen.left() + abstand to ende; the
        // largest over all rows is kept.
        fehlt = std::max(fehlt, zeilenBreite(plaetze, abstand) - (ende - innen.left() - abstand));
        // zeileAnordnen returns one span per place, in the row's order.
        const std::vector<Spanne> spannen = zeileAnordnen(plaetze, innen.left() + abstand, ende, abstand);
        for (std::size_t i = 0; i < zeile.size(); ++i) {
            // At a larger display font a caption or value grows around its design middle instead of
            // cutting its text off at the bottom (the check boxes keep their rows).
            const bool beschriftung = qobject_cast<QLabel*>(zeile[i].w) != nullptr;
            const int hoehe =
                beschriftung ? std::max(px(zeile[i].hoehe), zeile[i].w->sizeHint().height()) : px(zeile[i].hoehe);
            // A caption taller than its design keeps its design middle: at 16 pixels of design and
            // a hint of 20 it starts 2 pixels higher.
            const int oben = px(zeile[i].oben) + (px(zeile[i].hoehe) - hoehe) / 2;
            zeile[i].w->setGeometry(spannen[i].links, oben, spannen[i].breite, hoehe);
        }
    }
    // Tab 0: the check box beside "Letzte Passwortdatei öffnen".
    const std::vector<Spanne> auto_ = zeileAnordnen({{px(480), px(2775), Check_AutoLogin->sizeHint().width()}}, 0,
                                                    cmd_LogInLast->x() - abstand, abstand);
    // Its top, 1140 twips on the tab control, is given on the page.
    Check_AutoLogin->setGeometry(auto_[0].links, px(1140 - RegisterHoehe), auto_[0].breite, px(255));

    // At a font wider than the design's (a desktop without the program's face) the rows may need
    // more than the design's minimum width: the window then cannot get narrower than they need.
    if (m_layoutBereit) {
        // The window needs its width plus what the tightest row lacks, but never less than the
        // design's minimum: at a width of 600 pixels and 30 lacking it needs 630.
        const int mindestens = std::max(px(MinBreite - RandBreite), width() + fehlt);
        // Set only on a change, since a new minimum may resize the window.
        if (mindestens != minimumWidth())
            setMinimumWidth(mindestens);
    }
}

void UebersichtFenster::langeTexteKuerzen()
{
    // The path loses its middle, the file's title its end; the tooltip shows either whole.
    auto kuerzen = [](QLabel* label, const QString& text, Qt::TextElideMode modus) {
        // Shortened to the label's inner width, so it must run after the label's geometry is set.
        label->setText(label->fontMetrics().elidedText(text, modus, label->contentsRect().width()));
    };
    const sitzung::UebersichtZustand& z = m_modell.zustand();
    kuerzen(txt_DatenbankName, z.txt_DatenbankName, Qt::ElideMiddle);
    kuerzen(Label_Anmeldung[6], z.Label_Anmeldung[6], Qt::ElideRight);
    // A tooltip only when the title was shortened.
    Label_Anmeldung[6]->setToolTip(Label_Anmeldung[6]->text() == z.Label_Anmeldung[6] ? QString()
                                                                                      : z.Label_Anmeldung[6]);
}

void UebersichtFenster::resizeEvent(QResizeEvent* ereignis)
{
    QMainWindow::resizeEvent(ereignis);
    if (m_schrumpfen) // the closing animation: no minimum size, no new layout
        return;
    // The size is reported to the model after the events at hand, even when the window is resized
    // back below.
    groesseSpaeterMelden();
    // Smaller than the minimum (possible where no window manager enforces it): back to it.
    if (!isMinimized() && !isMaximized() &&
        (aussenBreiteTwips() < MinBreite - 15 || aussenHoeheTwips() < MinHoehe - 15)) {
        aussenGroesseSetzen(std::max(aussenBreiteTwips(), MinBreite), std::max(aussenHoeheTwips(), MinHoehe));
        return;
    }
    layoutAnwenden();
}

void UebersichtFenster::schriftAnwenden(const plattform::Schrift& schrift)
{
    // Set first, as anzeigeSchriftAnwenden applies the font set; the layout follows because the
    // texts' sizes changed.
    gui::anzeigeSchriftSetzen(schrift);
    // Every window that is open takes it: the main window and a generator beside it.
    for (QWidget* fenster : QApplication::topLevelWidgets())
        gui::anzeigeSchriftAnwenden(*fenster);
    layoutAnwenden();
}

bool UebersichtFenster::eventFilter(QObject* objekt, QEvent* ereignis)
{
    if (objekt == Image_Logo && ereignis->type() == QEvent::MouseButtonRelease) {
        m_modell.copyrightZeigen();
        // The release is consumed: the logo does nothing else with it.
        return true;
    }
    return QMainWindow::eventFilter(objekt, ereignis);
}

void UebersichtFenster::closeEvent(QCloseEvent* ereignis)
{
    // A close request (title bar, Alt+F4, the window manager) runs the exit routine; the window
    // itself closes when the program ends.
    if (m_modell.endeLaeuft()) {
        // Only while the model's exit routine runs does the window close.
        ereignis->accept();
        return;
    }
    ereignis->ignore();
    // The request is refused and the model's exit routine runs, which ends the program through
    // programmBeenden.
    m_modell.cmdEnde();
}

void UebersichtFenster::programmBeenden(bool animiert)
{
    // exit, not quit: quit would first ask every window to close again.
    if (!animiert) {
        QCoreApplication::exit(0);
        return;
    }
    // The window leaves the maximised state, loses its title and minimum size, so it can shrink
    // freely.
    setWindowState(Qt::WindowNoState);
    setWindowTitle(QString());
    setMinimumSize(0, 0);
    m_schritt = 0;
    const QRect g = frameGeometry();
    // The frame's position and the outer size, in twips, are where the shrinking starts.
    m_schrumpfRechteck = {int(std::lround(plattform::pixelZuTwips(g.x(), m_dpi))),
                          int(std::lround(plattform::pixelZuTwips(g.y(), m_dpi))), aussenBreiteTwips(),
                          aussenHoeheTwips()};
    // A non-null m_schrumpfen also tells resizeEvent and groesseSpaeterMelden to do nothing from
    // now on; the timer ticks about every millisecond.
    m_schrumpfen = new QTimer(this);
    connect(m_schrumpfen, &QTimer::timeout, this, &UebersichtFenster::schrumpfschritt);
    m_schrumpfen->start(1);
}

void UebersichtFenster::schrumpfschritt()
{
    Rechteck& r = m_schrumpfRechteck;
    const bool ende = schrumpfen(r, m_schritt);
    // Ends when schrumpfen reports the end or when the outer size has shrunk to the frame, because
    // aussenGroesseSetzen would then ask for a client size of zero or less.
    if (ende || r.breite <= RandBreite || r.hoehe <= RandHoehe) {
        m_schrumpfen->stop();
        QCoreApplication::exit(0);
        return;
    }
    move(px(r.links), px(r.oben));
    aussenGroesseSetzen(r.breite, r.hoehe);
}

void UebersichtFenster::changeEvent(QEvent* ereignis)
{
    QMainWindow::changeEvent(ereignis);
    // A change of state other than to minimised reports the size and lays out again.
    if (ereignis->type() == QEvent::WindowStateChange && !isMinimized()) {
        groesseSpaeterMelden();
        layoutAnwenden();
    }
}

void UebersichtFenster::groesseSpaeterMelden()
{
    // Once the events at hand are handled: a window manager may send the maximised size before
    // the maximised state (or the state after its size), and the size with the wrong state would
    // become the normal size stored at the exit.
    if (m_groesseAnstehend)
        return;
    m_groesseAnstehend = true;
    QTimer::singleShot(0, this, [this] {
        m_groesseAnstehend = false;
        if (!m_schrumpfen && !isMinimized())
            m_modell.groesseGeaendert(aussenBreiteTwips(), aussenHoeheTwips(), isMaximized() ? 2 : 0);
    });
}

} // namespace app
