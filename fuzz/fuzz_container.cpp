// The reader of encrypted password files: any bytes give a result (a refusal or an image) without
// allocating what a header announces. The key is the committed test containers' (password "pw",
// salt 00 … 0f, least cost), so those containers (formats 1 and 2) and their mutations reach the
// key check and the decryption.
#include "passwortdatei/container.h"
#include "passwortdatei/offenedatei.h"

#include <QDir>
#include <QFile>

#include <cstring>
#include <unistd.h>

using namespace passwortdatei;

namespace {
QString pfad()
{
    static const QString ordner =
        QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    static const QString p = ordner + QStringLiteral("/tresoria-fuzz-container-%1.passwort").arg(getpid());
    return p;
}

const std::shared_ptr<const container::Schluessel>& schluessel()
{
    static const std::shared_ptr<const container::Schluessel> s = [] {
        std::array<unsigned char, container::SalzLaenge> salz{};
        for (int i = 0; i < container::SalzLaenge; ++i)
            salz[std::size_t(i)] = static_cast<unsigned char>(i);
        return std::shared_ptr<const container::Schluessel>(
            container::ableiten(u"pw", container::kleinsteKosten(), salz));
    }();
    return s;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse)
{
    if (groesse > 64 * 956)
        return 0;
    const char* bytes = reinterpret_cast<const char*>(daten);
    const qint64 laenge = qint64(groesse);
    const container::KopfLesung kopf = container::kopfLesen(bytes, laenge, laenge);
    if (kopf.ok()) {
        if (kopf.kopf.bytes() != QByteArray(bytes, container::FelderLaenge))
            __builtin_trap(); // the fields of a header that is accepted are written back the same
        container::beschreibung(kopf.kopf);
    }
    // Decrypted in place, as the engine does with a file's bytes.
    container::GeschuetzterPuffer puffer(groesse);
    if (!puffer.gueltig())
        return 0;
    if (groesse > 0)
        std::memcpy(puffer.daten(), daten, groesse);
    const container::Entschluesselung e = container::entschluesselnAmOrt(*schluessel(), puffer);
    const bool bild = e == container::Entschluesselung::Ok;
    if (e != container::Entschluesselung::Beschaedigt && !kopf.ok())
        __builtin_trap(); // a refused header is damage, and nothing decrypts behind it

    // The engine's read path over the same bytes, the file unlocked with the key.
    {
        QFile f(pfad());
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(bytes, laenge);
    }
    OffeneDatei datei(pfad());
    datei.entsperren(schluessel());
    const Verschluesselung v = datei.verschluesselungLesen();
    const Ladung ladung = datei.laden();
    if (v.verschluesselt && ladung.ergebnis.ok() && !bild)
        __builtin_trap(); // the engine read an image the container reader refused
    return 0;
}
