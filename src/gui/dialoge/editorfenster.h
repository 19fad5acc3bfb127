// The entry editor window: mirrors EditorModell and forwards every input to it. The fields stand
// in two columns under their captions in the order of the Tab and Enter keys; Enter moves on as
// the model says and saves in the notes.
#pragma once

#include "dialoge/editormodell.h"

#include <QDialog>
#include <QPalette>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace gui {

class StaerkeBalken;

class EditorFenster final : public QDialog
{
    Q_OBJECT

public:
    EditorFenster(dialoge::EditorModell& modell, QWidget* eltern = nullptr);
    // Before the window appears: the model's activation, then kept on top as it says.
    void setVisible(bool sichtbar) override;

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    using Feld = dialoge::EditorModell::Feld;
    void darstellen();
    void markeDarstellen();
    void kategorieDarstellen();
    // After a button or Enter: closes when the model is done, else shows its state.
    void weiter();

    dialoge::EditorModell& m_modell;
    std::array<QLineEdit*, 6> m_eingabe{}; // Eingabe 0 to 5
    QPlainTextEdit* m_notizen;             // Eingabe 6
    QComboBox* m_kategorie;
    QComboBox* m_email;
    QLabel* m_datum;
    QLabel* m_status;
    StaerkeBalken* m_staerke;
    QCheckBox* m_checkNew;
    QCheckBox* m_checkPasswort;
    // The input fields by dialoge::EditorModell::Feld.
    std::array<QWidget*, 8> m_felder{};
    QPalette m_kategorieNormal;
};

} // namespace gui
