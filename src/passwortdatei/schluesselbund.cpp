#include "schluesselbund.h"

#include "plattform/dateizugriff.h"

#include <QHash>

#include <mutex>

namespace passwortdatei::schluesselbund {

namespace {

struct Bund
{
    std::mutex sperre;
    QHash<QString, std::shared_ptr<const container::Schluessel>> schluessel;
};

Bund& bund()
{
    static Bund b;
    return b;
}

// One file under every name that leads to it (links, relative paths).
QString kennung(const QString& pfad)
{
    return plattform::zielAufloesen(pfad);
}

} // namespace

void ablegen(const QString& pfad, std::shared_ptr<const container::Schluessel> schluessel)
{
    const QString k = kennung(pfad);
    const std::lock_guard lock(bund().sperre);
    bund().schluessel.insert(k, std::move(schluessel));
}

std::shared_ptr<const container::Schluessel> finden(const QString& pfad)
{
    const QString k = kennung(pfad);
    const std::lock_guard lock(bund().sperre);
    return bund().schluessel.value(k);
}

void vergessen(const QString& pfad)
{
    const QString k = kennung(pfad);
    const std::lock_guard lock(bund().sperre);
    bund().schluessel.remove(k);
}

void alleVergessen()
{
    const std::lock_guard lock(bund().sperre);
    bund().schluessel.clear();
}

} // namespace passwortdatei::schluesselbund
