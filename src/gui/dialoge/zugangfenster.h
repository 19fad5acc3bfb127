// The window of the dialog KennwortAendern: mirrors ZugangModell and forwards every input to it.
// Label and user name of the file, the old master password, the new one twice; Enter moves on as
// the model says.
#pragma once

#include "dialoge/zugangmodell.h"

#include <QDialog>

#include <array>

class QLineEdit;

class QCheckBox;

namespace gui {

class ZugangFenster final : public QDialog
{
    Q_OBJECT

public:
    ZugangFenster(dialoge::ZugangModell& modell, QWidget* eltern = nullptr);
    // Before the window appears: kept on top as the model says.
    void setVisible(bool sichtbar) override;

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    using Fokus = dialoge::ZugangModell::Fokus;
    void darstellen();
    void verschluesselnDarstellen();
    // After a button: closes when the model is done, else shows its state.
    void weiter();

    dialoge::ZugangModell& m_modell;
    // The input fields by dialoge::ZugangModell::Fokus (Bezeichnung to Kennwort1).
    std::array<QLineEdit*, 5> m_felder{};
    QCheckBox* m_verschluesseln;
    // The controls that take the focus, by dialoge::ZugangModell::Fokus.
    std::array<QWidget*, 6> m_fokus{};
};

} // namespace gui
