// Model of the dialog KennwortAendern: the file's label and user name (filled by the caller from
// the header), the old master password and the new one twice. Its checks run on "Übernehmen";
// the old password is tested afterwards by Zugangsaenderung against the file. The window mirrors
// the model and forwards every input.
#pragma once

#include "plattform/ports.h"

#include <QString>

#include <array>

namespace dialoge {

class ZugangModell final : public plattform::DialogModell
{
public:
    enum class Fokus { Bezeichnung, Name, KennwortAlt, Kennwort0, Kennwort1, Okay };
    static constexpr int BezeichnungLaenge = 50, ZugangLaenge = 30;

    explicit ZugangModell(plattform::Dialoge& dialoge) : m_dialoge(dialoge) {}

    QString txt_Bezeichnung;
    QString txt_Name;
    QString txt_KennwortAlt;
    std::array<QString, 2> txt_Kennwort; // the new master password and its confirmation
    // Label and name come filled in; the old password is what every change needs first.
    Fokus fokus = Fokus::KennwortAlt;
    bool obenHalten = false; // menu "Programm im Vordergrund"

    // Typed (or filled in) text, cut to the field's limit.
    void bezeichnungSetzen(const QString& text);
    void nameSetzen(const QString& text);
    void kennwortAltSetzen(const QString& text);
    void kennwortSetzen(int i, const QString& text);

    // Enter in a field moves on in the order of the fields, after the confirmation to cmd_Okay.
    void enter(Fokus in);
    // "Übernehmen": the checks in their order; when all pass the dialog closes accepted.
    void cmdOkay();
    void cmdAbbruch();
    void fensterGeschlossen() override
    {
        if (!m_geschlossen)
            cmdAbbruch();
    }

    bool geschlossen() const { return m_geschlossen; }
    // The acceptance flag: true only after "Übernehmen" with every check passed.
    bool angenommen() const { return m_angenommen; }

private:
    plattform::Dialoge& m_dialoge;
    bool m_geschlossen = false;
    bool m_angenommen = false;
};

} // namespace dialoge
