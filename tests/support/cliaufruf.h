// Runs tresoria-cli as a user would: in a folder, with German locale (or the one given), a text
// on its standard input, and its exit status and both outputs as text. A crash or a hang gives
// status -1.
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace testhilfe {

struct CliLauf
{
    int status = -1;
    QString aus;
    QString fehler;
};

inline CliLauf cliStarten(const QString& programm, const QString& ordner, const QStringList& argumente,
                          const QByteArray& eingabe, QProcessEnvironment umgebung = {},
                          const QString& sprache = QStringLiteral("de_DE.UTF-8"))
{
    if (umgebung.isEmpty())
        umgebung = QProcessEnvironment::systemEnvironment();
    umgebung.insert(QStringLiteral("LC_ALL"), sprache);
    QProcess p;
    p.setProcessEnvironment(umgebung);
    p.setWorkingDirectory(ordner);
    p.start(programm, argumente);
    if (!p.waitForStarted())
        return {};
    p.write(eingabe);
    p.closeWriteChannel();
    if (!p.waitForFinished(60000))
        return {};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

} // namespace testhilfe
