// A file's bytes into header and rows: every operation that reads a password file must return a
// result for any content, and a file the engine rewrites must load back to the same rows.
#include "passwortdatei/offenedatei.h"
#include "passwortdatei/passwortdatei.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstring>

#include <unistd.h>

using namespace passwortdatei;

namespace {
// In memory where possible: the rewrite flushes to the disk, which tmpfs makes free.
QString pfad()
{
    static const QString ordner =
        QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    static const QString p = ordner + QStringLiteral("/tresoria-fuzz-%1.passwort").arg(getpid());
    return p;
}

QByteArray dateiBytes()
{
    QFile f(pfad());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse)
{
    if (groesse > 64 * 956)
        return 0;
    {
        QFile f(pfad());
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char*>(daten), qint64(groesse));
    }
    static const DatumsFormat format(QLocale(QLocale::German, QLocale::Germany));
    const KopfErgebnis kopf = OffeneDatei(pfad()).kopfLesen();
    if (kopf.ergebnis.ok()) {
        zugangPruefen(kopf.kopf, u"max", u"geheim");
        ohneKennwort(kopf.kopf);
        kopf.kopf.bezeichnung();
    }
    const Ladung ladung = OffeneDatei(pfad()).laden(format);
    if (!ladung.ergebnis.ok() || !ladung.kopf.signaturGueltig())
        return 0;

    // What was loaded survives a rewrite and a second load unchanged.
    const Ergebnis gespeichert = OffeneDatei(pfad()).eintraegeSpeichern(ladung.zeilen);
    if (!gespeichert.ok())
        __builtin_trap(); // every loaded row can be written back
    const QByteArray einmal = dateiBytes();
    const Ladung wieder = OffeneDatei(pfad()).laden(format);
    if (!wieder.ergebnis.ok() || wieder.zeilen.size() != ladung.zeilen.size() ||
        wieder.manipuliert != ladung.manipuliert)
        __builtin_trap();
    for (std::size_t i = 0; i < ladung.zeilen.size(); ++i) {
        const Zeile& a = ladung.zeilen[i];
        const Zeile& b = wieder.zeilen[i];
        // Cells, the kept bytes of a foreign record and the stored day (bit for bit, NaN too).
        if (a.zellen != b.zellen || a.fremd != b.fremd || std::memcmp(&a.datum, &b.datum, sizeof a.datum) != 0)
            __builtin_trap();
    }
    // A second rewrite of what the first one wrote changes no byte.
    if (!OffeneDatei(pfad()).eintraegeSpeichern(wieder.zeilen).ok() || dateiBytes() != einmal)
        __builtin_trap();
    return 0;
}
