// The project's version as the build declares it (project(Tresoria VERSION …), handed to every test
// as TRESORIA_PROJEKTVERSION), read here on its own: tests neither repeat the number nor take it
// from the code they check, and server answers are built around it.
#pragma once

#include <QByteArray>
#include <QList>

namespace testhilfe {

struct Projektversion
{
    int haupt = 0;
    int neben = 0;
    int revision = 0;
};

inline Projektversion projektversion()
{
    const QList<QByteArray> teile = QByteArray(TRESORIA_PROJEKTVERSION).split('.');
    return {teile.value(0).toInt(), teile.value(1).toInt(), teile.value(2).toInt()};
}

// A version as the update server writes it: "1.4.0." (without the last dot: "1.4.0").
inline QByteArray versionstext(int haupt, int neben, int revision, bool punktDanach = true)
{
    return QByteArray::number(haupt) + '.' + QByteArray::number(neben) + '.' + QByteArray::number(revision) +
           (punktDanach ? "." : "");
}

} // namespace testhilfe
