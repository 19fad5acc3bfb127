// The window of the dialog NewDatei: mirrors NeueDateiModell and forwards every input to it. The
// place of the new file (read only, chosen with "neue Datei festlegen") stands above the hint,
// the label, the user name and the master password twice; Enter moves on as the model says.
#pragma once

#include "dialoge/neuedateimodell.h"

#include <QDialog>

#include <array>

class QLineEdit;

class QCheckBox;

namespace gui {

class NeueDateiFenster final : public QDialog
{
    Q_OBJECT

public:
    NeueDateiFenster(dialoge::NeueDateiModell& modell, QWidget* eltern = nullptr);
    // Before the window appears: kept on top as the model says.
    void setVisible(bool sichtbar) override;

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    using Fokus = dialoge::NeueDateiModell::Fokus;
    void darstellen();
    void verschluesselnDarstellen();
    // After a button: closes when the model is done, else shows its state.
    void weiter();

    dialoge::NeueDateiModell& m_modell;
    QLineEdit* m_pfad;
    QLineEdit* m_name;
    QLineEdit* m_bezeichnung;
    QLineEdit* m_benutzer;
    std::array<QLineEdit*, 2> m_kennwort{};
    QCheckBox* m_verschluesseln;
    // The controls that take the focus, by dialoge::NeueDateiModell::Fokus.
    std::array<QWidget*, 6> m_fokus{};
};

} // namespace gui
