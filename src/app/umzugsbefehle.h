// "Importieren …" and "Exportieren …" of the menu "Datei": entries from another password manager
// or a browser into the open file, in one rewrite, after the user has decided about every entry
// that would not survive as it is; and the marked rows (or all) out as KeePassXC CSV or KeePass
// XML after a warning that the export holds every password in plain text.
#pragma once

#include "plattform/ports.h"
#include "sitzung/eintragsspeicher.h"
#include "sitzung/listenmodell.h"

#include <QDate>

#include <functional>
#include <vector>

namespace app {

class Umzugsbefehle final
{
public:
    // Adds rows in one rewrite: erzeugen gets the rows as they are when written and fills the
    // rows to add; false writes nothing.
    using Hinzufuegen = std::function<sitzung::Eintragsspeicher::Ausgang(
        const std::function<bool(const std::vector<sitzung::Zeile>&, std::vector<sitzung::Zeile>&)>& erzeugen)>;

    // sitzungLaeuft: whether the file open when the command began is still open. A dialog can
    // outlive a logout (the screen lock, the auto-logout): after each one the command asks it, and
    // ends without a word when the file was closed.
    Umzugsbefehle(plattform::Dialoge& dialoge, const sitzung::ListenModell& liste, Hinzufuegen hinzufuegen,
                  std::function<bool()> sitzungLaeuft)
        : m_dialoge(dialoge), m_liste(liste), m_hinzufuegen(std::move(hinzufuegen)),
          m_sitzungLaeuft(std::move(sitzungLaeuft))
    {}

    // obenHalten: menu "Programm im Vordergrund", for the dialog.
    void importieren(const QString& startordner, QDate heute, bool obenHalten);
    // bezeichnung names the XML's top group. An existing target is replaced only after the user
    // agreed (passwortdatei/ausgabedatei: what is never replaced, the open password file among them).
    void exportieren(const QString& bezeichnung, const QString& startordner);

    static QString titel() { return QStringLiteral("Importieren"); }

private:
    plattform::Dialoge& m_dialoge;
    const sitzung::ListenModell& m_liste;
    Hinzufuegen m_hinzufuegen;
    std::function<bool()> m_sitzungLaeuft;
};

} // namespace app
