// The command-line parser of tresoria-cli: arguments separated by NUL bytes.
#include "argumente.h"
#include "verben.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse)
{
    const QByteArrayView roh(reinterpret_cast<const char*>(daten), qsizetype(groesse));
    QStringList argumente;
    for (const QByteArrayView teil : roh.toByteArray().split('\0'))
        argumente << QString::fromUtf8(teil);
    const cli::Argumente a = cli::parsen(argumente);
    // Every verb the parser accepts has its work in the table.
    if (a.fehler.isEmpty() && !a.hilfe && !a.version &&
        (!cli::verbFinden(a.verb) || !cli::verbFinden(a.verb)->ausfuehren))
        __builtin_trap();
    if (const cli::VerbBeschreibung* v = cli::verbFinden(a.verb))
        cli::hilfeText(*v);
    return 0;
}
