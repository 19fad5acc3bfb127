// Which window shows which dialog model: main fills the register once, the Qt side of the Dialoge
// port creates the window for a model from it. Adding a dialog adds an entry here, never a method
// to the port.
#pragma once

#include "plattform/ports.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>

namespace gui {

class DialogRegister final
{
public:
    using Fabrik = std::function<std::unique_ptr<QDialog>(plattform::DialogModell&, QWidget* eltern)>;

    // Fenster is constructed as Fenster(Modell&, QWidget* eltern).
    template <class Modell, class Fenster> void eintragen()
    {
        m_fabriken[std::type_index(typeid(Modell))] = [](plattform::DialogModell& modell, QWidget* eltern) {
            return std::make_unique<Fenster>(static_cast<Modell&>(modell), eltern);
        };
    }

    // The window for the model's type; nullptr when none is registered.
    std::unique_ptr<QDialog> erzeugen(plattform::DialogModell& modell, QWidget* eltern) const
    {
        const auto it = m_fabriken.find(std::type_index(typeid(modell)));
        return it == m_fabriken.end() ? nullptr : it->second(modell, eltern);
    }

private:
    std::unordered_map<std::type_index, Fabrik> m_fabriken;
};

// The register of the program's dialogs: every model with its window.
void dialogeEintragen(DialogRegister& register_);

} // namespace gui
