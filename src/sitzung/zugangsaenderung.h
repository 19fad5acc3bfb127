// Changing the open file's access data (the button "Zugangsdaten ändern", ZugangsdatenAendern):
// tests the file, fills the dialog KennwortAendern with the header's label and user name, and
// when it was accepted hands the values to the engine, which tests the old master password and
// rewrites only the header under the file's lock; every entry stays byte for byte as it was.
#pragma once

#include "passwortdatei/offenedatei.h"
#include "plattform/ports.h"

#include <QString>

#include <optional>

namespace sitzung {

class Zugangsaenderung final
{
public:
    explicit Zugangsaenderung(plattform::Dialoge& dialoge) : m_dialoge(dialoge) {}

    // datei: the open file (a new key of an encrypted result stays with it); obenHalten: the dialog stays in front.
    // When the header was written, the new text of the file's label in the info panel (followed by " (ungeschützt)"
    // when the new master password is blank, " (verschlüsselt)" for an encrypted file); std::nullopt when nothing was
    // written.
    std::optional<QString> ausfuehren(passwortdatei::OffeneDatei& datei, bool obenHalten);

    // The cost of the key derivation when a plain file is encrypted (tests take the least).
    passwortdatei::container::KdfKosten kdfKosten = passwortdatei::container::StandardKosten;

private:
    plattform::Dialoge& m_dialoge;
};

// The label as the info panel shows it (" (ungeschützt)" or " (verschlüsselt)" after it).
QString bezeichnungsAnzeige(const QString& bezeichnung, const QString& kennwort, bool verschluesselt = false);

} // namespace sitzung
