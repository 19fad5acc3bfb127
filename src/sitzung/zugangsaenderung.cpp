#include "zugangsaenderung.h"

#include "dialoge/zugangmodell.h"
#include "passwortdatei/kodierung.h"
#include "passwortdatei/passwortdatei.h"

using namespace Qt::Literals::StringLiterals;
using plattform::Symbol;

namespace sitzung {

QString bezeichnungsAnzeige(const QString& bezeichnung, const QString& kennwort, bool verschluesselt)
{
    if (passwortdatei::blankTrim(kennwort).isEmpty())
        return bezeichnung + u" (ungeschützt)"_s;
    return verschluesselt ? bezeichnung + u" (verschlüsselt)"_s : bezeichnung;
}

std::optional<QString> Zugangsaenderung::ausfuehren(const QString& pfad, bool obenHalten)
{
    // DateiPruefen with its messages, and the header for the dialog's first values.
    const passwortdatei::KopfErgebnis k = passwortdatei::kopfLesen(pfad);
    if (!k.ergebnis.ok()) {
        m_dialoge.zeigen({k.ergebnis.meldung, {}, Symbol::Kritisch});
        return std::nullopt;
    }

    dialoge::ZugangModell modell(m_dialoge);
    modell.bezeichnungSetzen(k.kopf.bezeichnung());
    modell.nameSetzen(passwortdatei::blankTrim(k.kopf.benutzer().value_or(QString())));
    modell.obenHalten = obenHalten;
    const bool warVerschluesselt = passwortdatei::verschluesselungLesen(pfad).verschluesselt;
    modell.Check_Verschluesseln = warVerschluesselt;
    m_dialoge.zeigen(modell);
    if (!modell.angenommen())
        return std::nullopt;

    // The engine tests the old master password (the stored one trimmed, the typed one as typed)
    // and writes the header only when it matches.
    passwortdatei::Zugangsdaten daten;
    daten.bezeichnung = modell.txt_Bezeichnung;
    daten.name = modell.txt_Name;
    daten.altesKennwort = modell.txt_KennwortAlt;
    daten.neuesKennwort = modell.txt_Kennwort[0];
    // Switched on: a new key at the chosen cost; kept on: a new salt at the file's cost.
    using Art = passwortdatei::Zugangsdaten::Art;
    if (modell.verschluesseln() && !warVerschluesselt) {
        daten.verschluesselung = Art::Verschluesseln;
        daten.kosten = kdfKosten;
    } else if (!modell.verschluesseln() && warVerschluesselt) {
        daten.verschluesselung = Art::Entschluesseln;
    }
    const passwortdatei::Ergebnis e = passwortdatei::zugangsdatenAendern(pfad, daten);
    if (e.status == passwortdatei::Status::AltesKennwortFalsch) {
        m_dialoge.zeigen({e.meldung, {}, Symbol::Ausrufezeichen});
        return std::nullopt;
    }
    if (!e.ok()) {
        m_dialoge.zeigen({u"Die Zugangsdaten wurden nicht geändert.\r("_s + e.meldung + u")"_s, {}, Symbol::Kritisch});
        return std::nullopt;
    }
    m_dialoge.zeigen({e.meldung, {}, Symbol::Information});
    return bezeichnungsAnzeige(modell.txt_Bezeichnung, modell.txt_Kennwort[0],
                               passwortdatei::verschluesselungLesen(pfad).verschluesselt);
}

} // namespace sitzung
