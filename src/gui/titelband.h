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
    // A band whose text changes while it is shown (the version in the about box).
    void textSetzen(const QString& text);
    QString text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent* ereignis) override;

private:
    QString m_text;
    Qt::Orientation m_richtung;
};

} // namespace app
