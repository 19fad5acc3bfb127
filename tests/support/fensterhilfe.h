// Small helpers of the window tests: a named control of a window, and a picture of a window for
// the screenshots folder TRESORIA_SCREENSHOTS (nothing is written when it is not set).
#pragma once

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QTest>
#include <QTimer>
#include <QWidget>

namespace testhilfe {

// The window's control of that type and name; nullptr with a warning naming it when there is none.
template <class W> W* finden(const QWidget& fenster, const QString& name)
{
    auto* w = fenster.findChild<W*>(name);
    if (!w)
        qWarning("control %s missing", qPrintable(name));
    return w;
}

inline void bildSpeichern(QWidget& fenster, const QString& name)
{
    const QString ordner = qEnvironmentVariable("TRESORIA_SCREENSHOTS");
    if (ordner.isEmpty())
        return;
    QDir().mkpath(ordner);
    QVERIFY(fenster.grab().save(QDir(ordner).filePath(name + QStringLiteral(".png"))));
}

// Closes the modal window shown next, once the event loop runs, with Escape or its close box, and
// notes its class in klasse.
inline void modalesSchliessen(QObject* kontext, bool escape, QString& klasse)
{
    QTimer::singleShot(0, kontext, [&klasse, escape] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w)
            return;
        klasse = QString::fromLatin1(w->metaObject()->className());
        if (escape)
            QTest::keyClick(w, Qt::Key_Escape);
        else
            w->close();
        if (QApplication::activeModalWidget() == w)
            w->close(); // the test failed: do not hang
    });
}

} // namespace testhilfe
