// Model of the chooser "Eintrag wählen" of the typing hotkey, shown when several entries fit the
// active window's title: their labels (with the user name) in a list, a filter field that keeps
// the entries containing its text (letter case ignored), Enter types the current one, Escape or
// closing the window cancels. The caller reads gewaehlt(): the index into the list it gave.
#pragma once

#include "plattform/ports.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace dialoge {

class EintragswahlModell final : public plattform::DialogModell
{
public:
    static constexpr int FilterLaenge = 50;

    explicit EintragswahlModell(QStringList eintraege);

    const QStringList& eintraege() const { return m_eintraege; }
    QString Text_Filter;
    // The indexes of the entries the filter keeps, in order, and the current row among them.
    const std::vector<int>& sichtbar() const { return m_sichtbar; }
    int aktuell = 0;
    bool obenHalten = false;

    void filterSetzen(const QString& text);
    // Up and Down in the filter field or the list move the current row.
    void aktuellSetzen(int zeile);
    void cmdEintippen();
    void cmdAbbruch() { m_geschlossen = true; }
    void fensterGeschlossen() override { m_geschlossen = true; }
    bool geschlossen() const { return m_geschlossen; }
    std::optional<int> gewaehlt() const { return m_gewaehlt; }

private:
    QStringList m_eintraege;
    std::vector<int> m_sichtbar;
    std::optional<int> m_gewaehlt;
    bool m_geschlossen = false;
};

} // namespace dialoge
