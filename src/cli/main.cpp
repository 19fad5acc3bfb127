// tresoria-cli: password files from scripts and terminals, on the same engine and with the same
// messages as the program.
#include "argumente.h"
#include "befehle.h"
#include "eingabe.h"
#include "verben.h"
#include "version.h"

#include "plattform/prozessschutz.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    plattform::prozessAbsichern();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tresoria-cli"));
    QCoreApplication::setApplicationVersion(QLatin1StringView(tresoria::VersionText));
    QStringList argumente = QCoreApplication::arguments();
    argumente.removeFirst();
    const cli::Argumente a = cli::parsen(argumente);
    if (a.version) {
        std::fputs(cli::versionText().toUtf8().constData(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    cli::Eingabe eingabe;
    return cli::ausfuehren(a, eingabe);
}
