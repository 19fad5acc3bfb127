/*
 * Keeps, for the whole process, one entry per resolved file path holding a key, a decrypted image
 * and the identity that image belongs to, all in one static map behind one mutex. ablegen creates
 * an entry. bildMerken only fills an entry that already exists, and bildFinden returns the image
 * only when the identity matches. vergessen and alleVergessen drop whole entries.
 */
#include "schluesselbund.h"

#include "plattform/dateizugriff.h"

#include <QHash>

#include <mutex>

namespace passwortdatei::schluesselbund {

namespace {

struct Eintrag
{
    std::shared_ptr<const container::Schluessel> schluessel;
    std::shared_ptr<const container::GeschuetzterPuffer> bild;
    Kennung kennung;
};

struct Bund
{
    std::mutex sperre;
    QHash<QString, Eintrag> eintraege;
};

Bund& bund()
{
    // A function-local static is created on the first call, and the language makes its
    // initialisation thread-safe.
    static Bund b;
    return b;
}

// One file under every name that leads to it (links, relative paths).
QString schluesselName(const QString& pfad)
{
    return plattform::zielAufloesen(pfad);
}

} // namespace

void ablegen(const QString& pfad, std::shared_ptr<const container::Schluessel> schluessel)
{
    // The path is resolved before the mutex is taken, so the file-system lookup never runs under
    // the lock; every function here keys the map this same way.
    const QString k = schluesselName(pfad);
    const std::lock_guard lock(bund().sperre);
    // An image kept for the file stays: its identity still tells whether it is the file's.
    Eintrag& e = bund().eintraege[k];
    // For a new file, operator[] inserts an empty entry, so this is the only place an entry comes
    // into being.
    e.schluessel = std::move(schluessel);
}

std::shared_ptr<const container::Schluessel> finden(const QString& pfad)
{
    const QString k = schluesselName(pfad);
    const std::lock_guard lock(bund().sperre);
    const auto e = bund().eintraege.constFind(k);
    return e == bund().eintraege.constEnd() ? nullptr : e->schluessel;
}

void bildMerken(const QString& pfad, const Kennung& kennung, std::shared_ptr<const container::GeschuetzterPuffer> bild)
{
    const QString k = schluesselName(pfad);
    const std::lock_guard lock(bund().sperre);
    const auto e = bund().eintraege.find(k);
    // No entry means no key, so an image is never kept for a file without one.
    if (e == bund().eintraege.end())
        return;
    e->bild = std::move(bild);
    e->kennung = kennung;
}

std::shared_ptr<const container::GeschuetzterPuffer> bildFinden(const QString& pfad, const Kennung& kennung)
{
    const QString k = schluesselName(pfad);
    const std::lock_guard lock(bund().sperre);
    const auto e = bund().eintraege.constFind(k);
    // If the identity differs in device, inode, size or modification time, for instance after
    // another program rewrote the file, the lookup misses and the caller must decrypt again.
    if (e == bund().eintraege.constEnd() || !e->bild || !(e->kennung == kennung))
        return nullptr;
    return e->bild;
}

void bildVergessen(const QString& pfad)
{
    const QString k = schluesselName(pfad);
    const std::lock_guard lock(bund().sperre);
    const auto e = bund().eintraege.find(k);
    if (e != bund().eintraege.end())
        e->bild.reset();
}

void vergessen(const QString& pfad)
{
    const QString k = schluesselName(pfad);
    const std::lock_guard lock(bund().sperre);
    // Drops the key and the image together; a path with no entry is simply ignored.
    bund().eintraege.remove(k);
}

void alleVergessen()
{
    const std::lock_guard lock(bund().sperre);
    bund().eintraege.clear();
}

} // namespace passwortdatei::schluesselbund
