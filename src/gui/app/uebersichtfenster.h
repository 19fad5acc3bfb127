// The main window Uebersicht: menus, the two tabs with their controls at their design
// positions (twips at the screen's logical DPI), the entry list, "Beenden", the logo and the
// status bar. It renders UebersichtModell and forwards every event to it.
#pragma once

#include "app/uebersichtmodell.h"
#include "gui/qtfenster.h"
#include "gui/tastatur.h"

#include <QMainWindow>
#include <QTimer>

#include <array>
#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTabBar;
class QFrame;

namespace sitzung {
class ListenAnsicht;
}

namespace app {

class Titelband;

class UebersichtFenster final : public QMainWindow
{
    Q_OBJECT

public:
    explicit UebersichtFenster(UebersichtModell& modell, QWidget* eltern = nullptr);

    // Applies the model's window size and state (after start-up).
    void fensterGroesseAnwenden();
    // Icons from the desktop's theme: looking one up costs several milliseconds, so the start-up
    // sets them after the window's first picture.
    void themenSymboleSetzen();
    // The entry list on the tab "Übersicht". The start-up creates it after the window's first
    // picture (listeAnlegen); asking for it, or showing its tab, creates it earlier.
    sitzung::ListenAnsicht* listenAnsicht()
    {
        listeAnlegen();
        return m_liste;
    }
    void listeAnlegen();

    // Outer size in twips as the window's own design counts it (title bar and frame included).
    int aussenBreiteTwips() const;
    int aussenHoeheTwips() const;
    void aussenGroesseSetzen(int breiteTwips, int hoeheTwips);

protected:
    void resizeEvent(QResizeEvent* ereignis) override;
    void changeEvent(QEvent* ereignis) override;
    void closeEvent(QCloseEvent* ereignis) override;
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    void tastaturEinrichten(); // F10, Ctrl+Tab
    // Tells the model the size and the state once the events at hand are handled.
    void groesseSpaeterMelden();
    void menueAnlegen();
    void steuerelementeAnlegen();
    void darstellen();
    void layoutAnwenden();
    // Places the captions, values and check boxes of tab 0 from the widths their texts need.
    void beschriftungenAnordnen();
    // The path label and the file's title: a text longer than its label ends in "…".
    void langeTexteKuerzen();
    void setzen(QWidget* w, int links, int oben, int breite, int hoehe);
    void setzenAufSeite(QWidget* w, int links, int oben, int breite, int hoehe);
    void statusAktualisieren();
    int px(double twips) const;
    // The end of the program, shrinking the window first when animiert.
    void programmBeenden(bool animiert);
    void schrumpfschritt();
    void schriftAnwenden(const plattform::Schrift& schrift);
    QCheckBox* kasten(sitzung::Option option) const { return Check_Option[std::size_t(sitzung::nr(option))]; }
    QPushButton* knopfFuer(sitzung::Befehl befehl) const { return cmd_Befehle[std::size_t(sitzung::nr(befehl))]; }

    UebersichtModell& m_modell;
    gui::QtFenster m_fensterPort{*this};
    double m_dpi = 96.0;
    // The keyboard lamps, asked before the controls are built and read after.
    std::optional<plattform::TastaturAbfrage> m_ersteLampen;
    bool m_layoutLaeuft = false;
    bool m_layoutBereit = false;     // the controls have their places for the window's size
    QTimer* m_schrumpfen = nullptr;  // Timer_End: the closing animation
    bool m_groesseAnstehend = false; // the size and state are reported to the model soon
    double m_schritt = 0;
    Rechteck m_schrumpfRechteck; // the outer rectangle during the animation, twips

    QWidget* m_registerkarten = nullptr; // SSTab
    QTabBar* m_tabLeiste = nullptr;
    std::array<QWidget*, 2> m_seiten{};
    std::array<Titelband*, 2> roLabel{};
    QLabel* txt_DatenbankName = nullptr;
    QCheckBox* Check_AutoLogin = nullptr;
    QPushButton* cmd_LogInLast = nullptr;
    QPushButton* cmd_LastInfo = nullptr;
    QPushButton* cmd_NeueDatei = nullptr;
    QPushButton* cmd_LogIn = nullptr;
    QPushButton* cmd_ZugangAendern = nullptr;
    QPushButton* cmd_Logout = nullptr;
    QFrame* Frame = nullptr;
    std::array<QLabel*, 7> Label_Anmeldung{};
    std::array<QLabel*, 7> LabelInfo{};
    QFrame* Line3D = nullptr;
    QPushButton* cmd_Sperren = nullptr;
    std::array<QCheckBox*, passwortdatei::OptionenAnzahl> Check_Option{};
    QComboBox* Combo_AutoLogout = nullptr;
    sitzung::ListenAnsicht* m_liste = nullptr;
    std::array<QPushButton*, sitzung::BefehleAnzahl> cmd_Befehle{};
    QPushButton* cmd_Ende = nullptr;
    QLabel* Image_Logo = nullptr;
    std::array<QLabel*, 5> m_panels{};
    QLabel* m_statuszeile = nullptr; // "Statuszeile": shown only while it has a text

    QAction* Menue_LastOpen = nullptr;
    QAction* Menue_Login = nullptr;
    QAction* Menue_Trennen = nullptr;
    QAction* Menue_Importieren = nullptr;
    QAction* Menue_Exportieren = nullptr;
    QAction* Menue_Zusammenfuehren = nullptr;
    QAction* Menue_Schutz = nullptr;
    QAction* Vordergrund = nullptr;
    QAction* Form_Focus = nullptr;
    QAction* Menue_End = nullptr;
    std::array<QAction*, 4> RoList_Doppelklick{};
    QAction* Autosize = nullptr;
    QAction* Menue_Hover = nullptr;
    QAction* Menue_Eintippen = nullptr;
    QAction* Menue_EintippHotkey = nullptr;
    std::array<QAction*, 4> Menue_Liste{};
    QAction* Menue_Minimize = nullptr;
    QAction* Menue_Animation = nullptr;
    QAction* Menue_Ablage = nullptr;
    QAction* Menue_Sperre = nullptr;
    QAction* Menue_PasswortGenerator = nullptr;
    QAction* Menue_Schrift = nullptr;
    QAction* Menue_Pruefen = nullptr;
    QAction* Menue_Update = nullptr;
    QAction* Menue_WWW = nullptr;
    QAction* Menue_Copyright = nullptr;
};

} // namespace app
