// Model of the dialog NewDatei, which asks where a new password file goes, its label, the user
// name and the master password twice. Choosing the place only fills the folder and name fields:
// an existing file there is replaced only when the new file is written (NeueDateiAblauf), so a
// cancel afterwards leaves it as it was. The window mirrors the model and forwards every input.
#pragma once

#include "dialoge/zugangsdialog.h"
#include "plattform/einstellungen.h"

namespace dialoge {

class NeueDateiModell final : public Zugangsfelder
{
public:
    enum class Fokus { DateiSuchen, Bezeichnung, Name, Kennwort0, Kennwort1, Okay };

    // uhr: today's date for the proposed label; einstellungen: the save dialog's start folder.
    NeueDateiModell(const plattform::Einstellungen& einstellungen, plattform::Dialoge& dialoge,
                    const plattform::Uhr& uhr);

    static QString hinweis();

    QString txt_DateiPfad; // folder of the new file, native separators, without a final separator
    QString txt_DateiName; // file name with extension
    Fokus fokus = Fokus::DateiSuchen;
    bool bezeichnungMarkiert = false; // the whole label is selected (after choosing the place)

    // Typed text, cut to the field's limit; the label's selection ends.
    void bezeichnungSetzen(const QString& text);

    // Enter in a field moves on: label, name, password, confirmation, then the button cmd_Okay.
    void enter(Fokus in);
    // "neue Datei festlegen": the desktop's save dialog; a chosen place fills the folder and the
    // name and proposes "Passwörter " with today's date as the label.
    void cmdDateiSuchen();
    // "Passwortdatei anlegen": the checks in their order; when all pass the dialog closes accepted.
    void cmdOkay();

    // The full path of the new file (empty before a place was chosen).
    QString pfad() const;
    // The chosen file existed when it was chosen: the user confirmed its replacement in the save
    // dialog. A file that appears there only later is not replaced.
    bool ersetzen() const { return m_ersetzen; }

private:
    const plattform::Einstellungen& m_einstellungen;
    const plattform::Uhr& m_uhr;
    bool m_ersetzen = false;
};

} // namespace dialoge
