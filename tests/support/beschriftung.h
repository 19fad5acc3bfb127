// Whether a window's captions fit: every visible label, button, group title and title band is as
// wide and as high as its text needs at the window's current font, and every one-line field as
// high as its font needs.
#pragma once

#include "gui/titelband.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QTest>
#include <QWidget>

namespace testhilfe {

// Every visible caption of the window that is cut off, with the size it has and the size it needs,
// one a line; empty when all fit. A label that wraps needs its height for its width.
inline QString abgeschnitten(const QWidget& fenster)
{
    QStringList liste;
    const auto melden = [&liste](const QString& text, const QWidget& w, QSize noetig) {
        if (w.width() < noetig.width() || w.height() < noetig.height())
            liste << QStringLiteral("„%1“: %2×%3 statt %4×%5")
                         .arg(text)
                         .arg(w.width())
                         .arg(w.height())
                         .arg(noetig.width())
                         .arg(noetig.height());
    };
    for (const QWidget* w : fenster.findChildren<QWidget*>()) {
        if (!w->isVisible())
            continue;
        if (const auto* l = qobject_cast<const QLabel*>(w); l && !l->text().isEmpty()) {
            const QFontMetrics fm = l->fontMetrics();
            const QSize rand = l->size() - l->contentsRect().size();
            melden(l->text(), *l,
                   l->wordWrap() ? QSize(0, l->heightForWidth(l->width()))
                                 : QSize(fm.horizontalAdvance(l->text()), fm.height()) + rand);
        } else if (const auto* b = qobject_cast<const QAbstractButton*>(w); b && !b->text().isEmpty()) {
            melden(b->text(), *b, b->minimumSizeHint().expandedTo(b->sizeHint()));
        } else if (const auto* g = qobject_cast<const QGroupBox*>(w); g && !g->title().isEmpty()) {
            const QFontMetrics fm = g->fontMetrics();
            melden(g->title(), *g, QSize(fm.horizontalAdvance(g->title()) + 2 * fm.averageCharWidth(), 0));
        } else if (const auto* t = qobject_cast<const app::Titelband*>(w); t && t->width() >= t->height()) {
            QFont fett = t->font();
            fett.setBold(true);
            melden(t->text(), *t, QSize(QFontMetrics(fett).horizontalAdvance(t->text()) + 12, 0));
        } else if ((qobject_cast<const QLineEdit*>(w) && !qobject_cast<const QComboBox*>(w->parentWidget())) ||
                   qobject_cast<const QComboBox*>(w)) {
            // An editable combo box's own field is measured with the box.
            melden(w->objectName(), *w, QSize(0, w->minimumSizeHint().height()));
        }
    }
    return liste.join(u'\n');
}

// The rows of a test run at the normal and at a larger font: column "faktor" for Schriftfaktor.
inline void schriftfaktorZeilen()
{
    QTest::addColumn<double>("faktor");
    QTest::addRow("normale Schrift") << 1.0;
    QTest::addRow("große Schrift") << 1.6;
}

// The application font scaled by a factor while the object lives (captions must fit at a larger
// font as well); the font before comes back at its end.
class Schriftfaktor
{
public:
    explicit Schriftfaktor(double faktor) : m_vorher(QApplication::font())
    {
        QFont schrift = m_vorher;
        schrift.setPointSizeF(m_vorher.pointSizeF() * faktor);
        QApplication::setFont(schrift);
    }
    Schriftfaktor(const Schriftfaktor&) = delete;
    Schriftfaktor& operator=(const Schriftfaktor&) = delete;
    ~Schriftfaktor() { QApplication::setFont(m_vorher); }

private:
    QFont m_vorher;
};

} // namespace testhilfe
