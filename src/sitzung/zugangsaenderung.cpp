#include "zugangsaenderung.h"

#include "dialoge/dateimeldungen.h"
#include "dialoge/zugangmodell.h"
#include "passwortdatei/kodierung.h"

using namespace Qt::Literals::StringLiterals;
using plattform::Symbol;

namespace sitzung {

QString bezeichnungsAnzeige(const QString& bezeichnung, const QString& kennwort, bool verschluesselt)
{
    if (passwortdatei::blankTrim(kennwort).isEmpty())
        return bezeichnung + u" (ungeschützt)"_s;
    return verschluesselt ? bezeichnung + u" (verschlüsselt)"_s : bezeichnung;
}

std::optional<QString> Zugangsaenderung::ausfuehren(passwortdatei::OffeneDatei& datei, bool obenHalten)
{
    // DateiPruefen with its messages, and the header for the dialog's first values.
    const passwortdatei::KopfErgebnis k = datei.kopfLesen();
    if (!k.ergebnis.ok()) {
        m_dialoge.zeigen({dialoge::meldungText(k.ergebnis), {}, Symbol::Kritisch});
        return std::nullopt;
    }

    dialoge::ZugangModell modell(m_dialoge);
    modell.bezeichnungSetzen(k.kopf.bezeichnung());
    modell.nameSetzen(passwortdatei::blankTrim(k.kopf.benutzer().value_or(QString())));
    modell.obenHalten = obenHalten;
    const bool warVerschluesselt = datei.verschluesselungLesen().verschluesselt;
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
    // A new key from the new password, or the file decrypted: on another thread, the window drawn.
    passwortdatei::Ergebnis e;
    m_dialoge.beschaeftigtWenn(warVerschluesselt || modell.verschluesseln(), dialoge::meldung::schluesselAbleiten(),
                               [&] { e = datei.zugangsdatenAendern(daten); });
    if (e.status == passwortdatei::Status::AltesKennwortFalsch) {
        m_dialoge.zeigen({dialoge::meldungText(e), {}, Symbol::Ausrufezeichen});
        return std::nullopt;
    }
    if (!e.ok()) {
        m_dialoge.zeigen(
            {u"Die Zugangsdaten wurden nicht geändert.\r("_s + dialoge::meldungText(e) + u")"_s, {}, Symbol::Kritisch});
        return std::nullopt;
    }
    m_dialoge.zeigen({dialoge::meldungText(e), {}, Symbol::Information});
    return bezeichnungsAnzeige(modell.txt_Bezeichnung, modell.txt_Kennwort[0],
                               datei.verschluesselungLesen().verschluesselt);
}

} // namespace sitzung
