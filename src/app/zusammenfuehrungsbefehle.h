// "Zusammenführen …" of the menu "Datei", and the offer to merge a sync service's conflict copy
// of the open file: the other file's login (the open file's key or access data when they fit,
// otherwise the login dialog), the comparison (sitzung/zusammenfuehrung), the conflicts in a
// dialog with the choice, and one rewrite of the open file through the entry changes; the other
// file is only read. A merged conflict copy may then be moved aside (sitzung/konfliktkopien).
// A logout (the screen lock, the automatic logout, the end) may come while any dialog is open:
// after each one the flow asks for the open file again and ends without a word when it is gone.
#pragma once

#include "passwortdatei/offenedatei.h"
#include "plattform/einstellungen.h"
#include "plattform/ports.h"
#include "sitzung/eintragsspeicher.h"
#include "sitzung/listenmodell.h"

#include <functional>

namespace app {

class Zusammenfuehrungsbefehle final
{
public:
    // Sets all rows in one rewrite (Eintragsspeicher::alleSetzen).
    using Schreiben = std::function<sitzung::Eintragsspeicher::Ausgang(
        const std::function<bool(const std::vector<sitzung::Zeile>&, std::vector<sitzung::Zeile>&)>& erzeugen,
        const QString& nichtGespeichert)>;

    // The open file of the login the flow started in; nullptr once that login has ended.
    using OffeneDatei = std::function<passwortdatei::OffeneDatei*()>;

    Zusammenfuehrungsbefehle(plattform::Einstellungen& einstellungen, plattform::Dialoge& dialoge,
                             const sitzung::ListenModell& liste, OffeneDatei ziel, Schreiben schreiben)
        : m_einstellungen(einstellungen), m_dialoge(dialoge), m_liste(liste), m_ziel(std::move(ziel)),
          m_schreiben(std::move(schreiben))
    {}

    // obenHalten: menu "Programm im Vordergrund", for the dialogs.
    // "Datei" → "Zusammenführen …": a password file chosen, then merged.
    void menue(const QString& startordner, bool obenHalten);
    // The conflict copies found beside the open file: one question whether to merge them all (the
    // first names and the count shown; "Nein" skips them all), then each merged in turn, and one
    // question whether to move the merged ones to names that mark them done. fremde: how many
    // copies of another user were left out (one line in the question says so).
    void kopienAnbieten(const QStringList& kopien, bool obenHalten, qsizetype fremde = 0);
    // Merges the file quelle into the open one; true when the open file holds all of quelle's
    // entries afterwards (merged, or nothing was missing); false also after a logout.
    bool zusammenfuehren(const QString& quelle, bool obenHalten);

    static QString titel() { return QStringLiteral("Zusammenführen"); }

private:
    // The other file's login, in one place: the key derivation it may need runs here.
    bool quelleAnmelden(passwortdatei::OffeneDatei& quelle, passwortdatei::OffeneDatei& ziel);

    plattform::Einstellungen& m_einstellungen;
    plattform::Dialoge& m_dialoge;
    const sitzung::ListenModell& m_liste;
    OffeneDatei m_ziel;
    Schreiben m_schreiben;
};

} // namespace app
