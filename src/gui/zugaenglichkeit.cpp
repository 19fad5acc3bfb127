/*
 * Installs, once per process, an accessibility factory that gives each QComboBox its own
 * interface. Its name comes from the accessible name or from the label that has the box as buddy,
 * and its value is the editable text or the current item's text. For any other class the factory
 * returns nullptr, which leaves the object to Qt's own interfaces.
 */
#include "zugaenglichkeit.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;

namespace gui {

namespace {

class KombiZugang final : public QAccessibleWidget
{
public:
    explicit KombiZugang(QComboBox* kombi) : QAccessibleWidget(kombi, QAccessible::ComboBox) {}

    QString text(QAccessible::Text art) const override
    {
        const auto* kombi = static_cast<const QComboBox*>(widget());
        if (art == QAccessible::Name) {
            if (!kombi->accessibleName().isEmpty())
                return kombi->accessibleName();
            // The label whose buddy the box is, as Qt names a line edit.
            for (const QLabel* label : kombi->window()->findChildren<QLabel*>()) {
                if (label->buddy() == kombi)
                    return QString(label->text()).remove(u'&');
            }
            return {};
        }
        if (art == QAccessible::Value)
            return kombi->isEditable() && kombi->lineEdit() ? kombi->lineEdit()->text() : kombi->currentText();
        return QAccessibleWidget::text(art);
    }
};

QAccessibleInterface* fabrik(const QString& klasse, QObject* objekt)
{
    if (klasse == u"QComboBox"_s && objekt && objekt->isWidgetType())
        return new KombiZugang(static_cast<QComboBox*>(objekt));
    return nullptr;
}

} // namespace

void zugaenglichkeitEinrichten()
{
    // The static flag keeps a second call from installing the factory twice.
    static bool eingerichtet = false;
    if (eingerichtet)
        return;
    eingerichtet = true;
    QAccessible::installFactory(fabrik);
}

} // namespace gui
