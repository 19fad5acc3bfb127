// tresoria-cli: password files from scripts and terminals, on the same engine and with the same
// messages as the program.
#include "argumente.h"
#include "befehle.h"
#include "eingabe.h"

#include "plattform/prozessschutz.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    plattform::prozessAbsichern();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tresoria-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.3.12"));
    QStringList argumente = QCoreApplication::arguments();
    argumente.removeFirst();
    cli::Eingabe eingabe;
    return cli::ausfuehren(cli::parsen(argumente), eingabe);
}
