// The menu marks and view preferences of the main window, each stored in the settings at once:
// the list's view and column widths, hover, topmost, the Alt+F1 hotkey, the typing hotkey, the closing animation,
// hiding while editing, the clipboard's emptying, the logout at the screen lock, the double
// click's command, the automatic login and the display font.
#include "uebersichtmodell.h"

using namespace Qt::Literals::StringLiterals;

namespace app {

void UebersichtModell::menueSchriftGeklickt()
{
    if (!m_schriftwahl.waehlen())
        return;
    const plattform::Schrift schrift = m_schriftwahl.gespeichert();
    m_z.Menue_Schrift = Schriftwahl::menueText(schrift);
    emit schriftGeaendert(schrift);
    emit geaendert();
}

void UebersichtModell::checkAutoLoginGeklickt(bool wert)
{
    m_z.Check_AutoLogin = wert;
    m_einstellungen.schreiben(plattform::schluessel::CheckAutoLogin, wert ? u"1"_s : u"0"_s);
    emit geaendert();
}

void UebersichtModell::autosizeGeklickt()
{
    umschalten(m_z.Autosize, plattform::schluessel::Autosize);
    m_liste.automatischeBreiteSetzen(m_z.Autosize);
}

void UebersichtModell::menueListeGeklickt(int index)
{
    if (index < 0 || index > 3)
        return;
    m_z.Menue_Liste = index;
    m_z.Autosize_aktiv = true;
    m_liste.automatischeBreiteSetzen(false);
    switch (index) {
    case 0:
        m_liste.ansichtSetzen(sitzung::ListenModell::Details);
        m_liste.automatischeBreiteSetzen(m_z.Autosize);
        break;
    case 1:
        m_z.Autosize_aktiv = false;
        m_liste.ansichtSetzen(sitzung::ListenModell::Liste);
        break;
    case 2:
        m_liste.ansichtSetzen(sitzung::ListenModell::GrosseSymbole);
        break;
    case 3:
        m_liste.ansichtSetzen(sitzung::ListenModell::KleineSymbole);
        break;
    }
    m_einstellungen.schreibenZahl(plattform::schluessel::View, index);
    emit geaendert();
}

void UebersichtModell::menueHoverGeklickt()
{
    umschalten(m_z.Menue_Hover, plattform::schluessel::MenueHover);
    m_liste.hoverSetzen(m_z.Menue_Hover);
}

void UebersichtModell::umschalten(bool& marke, plattform::Schluessel schluessel)
{
    marke = !marke;
    m_einstellungen.schreibenFlag(schluessel.sektion, schluessel.name, marke);
    emit geaendert();
}

void UebersichtModell::vordergrundGeklickt()
{
    umschalten(m_z.Vordergrund, plattform::schluessel::Vordergrund);
    if (m_fenster)
        m_fenster->obenHalten(m_z.Vordergrund);
}

void UebersichtModell::formFocusGeklickt()
{
    // Checked: the hotkey goes; unchecked: Alt+F1 is registered. The stored setting follows the
    // click; the mark goes again when the desktop keeps Alt+F1 for itself (identifier 0).
    if (m_hotkeys && m_z.Form_Focus)
        m_hotkeys->hotkeyEntfernen(m_hotkeyId);
    umschalten(m_z.Form_Focus, plattform::schluessel::FormFocus);
    if (m_hotkeys && m_z.Form_Focus) {
        m_hotkeyId = m_hotkeys->hotkeyRegistrieren(plattform::TasteF1, plattform::MaskeAlt);
        if (m_hotkeyId == 0)
            hotkeyAusgefallen();
        else
            m_z.hotkeyMeldung.clear();
    }
}

void UebersichtModell::hotkeysSetzen(plattform::Hotkeys* hotkeys)
{
    m_hotkeys = hotkeys;
    if (m_hotkeys && m_z.Form_Focus && m_hotkeyId == 0) {
        m_hotkeyId = m_hotkeys->hotkeyRegistrieren(plattform::TasteF1, plattform::MaskeAlt);
        if (m_hotkeyId == 0)
            hotkeyAusgefallen();
    }
    if (m_einstellungen.flag(plattform::schluessel::EintippenHotkeyAn).value_or(true) && m_eintippHotkeyId == 0)
        eintippHotkeyAnmelden(false);
}

void UebersichtModell::eintippHotkeyAnmelden(bool geklickt)
{
    // Where the desktop cannot type (Wayland, no XTEST) the keys are not taken from other programs;
    // the start says nothing of it, a click on the item does.
    const bool moeglich = m_eintipper && m_eintipper->moeglich();
    const QString text = m_einstellungen.lesen(plattform::schluessel::EintippenHotkey);
    const auto kombination = plattform::hotkeyLesen(text);
    if (m_hotkeys && kombination && moeglich)
        m_eintippHotkeyId = m_hotkeys->hotkeyRegistrieren(kombination->first, kombination->second,
                                                          [this] { eintippHotkeyGedrueckt(); });
    m_z.Menue_EintippHotkey = m_eintippHotkeyId != 0;
    if (!m_hotkeys || m_eintippHotkeyId != 0 || (!moeglich && !geklickt)) {
        emit geaendert();
        return;
    }
    m_z.statusMeldung =
        !moeglich ? Eintippen::nichtMoeglichMeldung()
        : !kombination
            ? u"„%1“ unter Setup/Eintippen_Hotkey ist keine Tastenkombination mit Strg oder Alt."_s.arg(text.left(40))
            : u"%1 ist auf diesem Desktop nicht zu haben; Einträge lassen sich über das Menü eintippen."_s.arg(
                  text.left(40));
    emit geaendert();
}

void UebersichtModell::eintippHotkeyGeklickt()
{
    if (m_z.Menue_EintippHotkey) {
        if (m_hotkeys)
            m_hotkeys->hotkeyEntfernen(m_eintippHotkeyId);
        m_eintippHotkeyId = 0;
        m_z.Menue_EintippHotkey = false;
        m_einstellungen.schreibenFlag(u"Setup", u"Eintippen_Hotkey_An", false);
        emit geaendert();
        return;
    }
    m_einstellungen.schreibenFlag(u"Setup", u"Eintippen_Hotkey_An", true);
    eintippHotkeyAnmelden(true);
}

void UebersichtModell::eintippHotkeyGedrueckt()
{
    // Dialogs and typing wait until the desktop's event that carried the key is handled.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_endeLaeuft)
                return;
            if (!angemeldet()) {
                if (m_fenster) {
                    m_fenster->zeigen();
                    m_fenster->aktivieren();
                }
                cmdLogInLast();
                return;
            }
            m_befehle.eintippenNachTitel();
        },
        Qt::QueuedConnection);
}

void UebersichtModell::hotkeyAusgefallen(const QString& meldung)
{
    if (m_hotkeys && m_hotkeyId != 0)
        m_hotkeys->hotkeyEntfernen(m_hotkeyId);
    m_hotkeyId = 0;
    m_z.Form_Focus = false;
    m_z.hotkeyMeldung = meldung.isEmpty()
                            ? u"Alt+F1 ist auf diesem Desktop nicht zu haben; das Fenster kommt so nicht nach vorn."_s
                            : meldung;
    emit geaendert();
}

void UebersichtModell::menueAnimationGeklickt()
{
    umschalten(m_z.Menue_Animation, plattform::schluessel::MenueAnimation);
}

void UebersichtModell::menueMinimizeGeklickt()
{
    umschalten(m_z.Menue_Minimize, plattform::schluessel::MenueMinimize);
}

void UebersichtModell::ablageLeerenGeklickt()
{
    m_z.Menue_Ablage = !m_z.Menue_Ablage;
    m_einstellungen.schreibenZahl(plattform::schluessel::AblageSekunden,
                                  m_z.Menue_Ablage ? AblageLeerung::StandardSekunden : 0);
    emit geaendert();
}

void UebersichtModell::sperreAbmeldenGeklickt()
{
    umschalten(m_z.Menue_Sperre, plattform::schluessel::SperreAbmelden);
}

void UebersichtModell::roListDoppelklickGeklickt(int index)
{
    m_z.RoList_Doppelklick = index;
    m_einstellungen.schreibenZahl(plattform::schluessel::RoListDoppelklick, index);
    emit geaendert();
}

} // namespace app
