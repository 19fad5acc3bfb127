// The gradient title bands of the windows: horizontal at the top of a dialog, vertical at the
// left of the main window's tabs (text running upwards).
#pragma once

#include <QWidget>

namespace app {

class Titelband final : public QWidget
{
    Q_OBJECT

public:
    Titelband(QString text, Qt::Orientation richtung, QWidget* eltern = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* ereignis) override;

private:
    QString m_text;
    Qt::Orientation m_richtung;
};

} // namespace app
