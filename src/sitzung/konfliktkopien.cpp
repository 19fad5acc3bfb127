/*
 * Recognises conflict copies by name, lists them beside a file, and moves a merged copy to a name
 * that marks it done. A name counts as a copy when it starts with the file's stem, ends with its
 * ending, and the part between matches one of the services' patterns. Identity and ownership are
 * judged from stat data (device, inode, owner id) rather than from paths. The rename works
 * relative to one opened folder descriptor: it checks the copy without following links, then tries
 * numbered names through umbenennenOhneErsetzen, moving on only while a name is taken.
 */
#include "konfliktkopien.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace sitzung {

namespace {

// The file's name split before its last dot: "NAME" and ".passwort".
std::pair<QString, QString> stammUndEndung(const QString& datei)
{
    // Splitting at the last dot keeps earlier dots in the stem: "a.b.passwort" gives "a.b" and
    // ".passwort".
    const qsizetype punkt = datei.lastIndexOf(u'.');
    // No dot, or only a leading one as in ".passwort", makes the whole name the stem with an empty
    // ending.
    if (punkt <= 0)
        return {datei, QString()};
    return {datei.left(punkt), datei.mid(punkt)};
}

} // namespace

bool dieselbeDatei(const QString& a, const QString& b)
{
    // Both stat calls must succeed; stat follows links, so a link and its target count as the same
    // file.
    struct stat sa = {};
    struct stat sb = {};
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0 && ::stat(QFile::encodeName(b).constData(), &sb) == 0 &&
           sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool eigeneDatei(const QString& pfad)
{
    // lstat reads the link's own owner, not its target's.
    struct stat st = {};
    return ::lstat(QFile::encodeName(pfad).constData(), &st) == 0 && st.st_uid == ::geteuid();
}

QString fremdeKopieVermerk()
{
    return u"(gehört einem anderen Benutzer, nicht angeboten)"_s;
}

bool istKonfliktkopie(const QString& name, const QString& datei)
{
    const auto [stamm, endung] = stammUndEndung(datei);
    // The file itself is never its own copy, and an empty stem would let every name pass the
    // prefix test.
    if (stamm.isEmpty() || name == datei || !name.startsWith(stamm) || !name.endsWith(endung))
        return false;
    // For "K.passwort" and "K (x conflicted copy).passwort" the middle is " (x conflicted copy)".
    const QString mitte = name.mid(stamm.size(), name.size() - stamm.size() - endung.size());
    // Built once; the anchors make the whole middle match a single form, and the bracketed forms
    // allow no nested brackets and no slash.
    static const QRegularExpression muster(uR"(^(?:\.sync-conflict-\d{8}-\d{6}-[A-Z0-9]{7})"
                                           uR"(|_conflict-\d{8}-\d{6})"
                                           uR"(| \([^()/]*conflicted copy[^()/]*\))"
                                           uR"(| \([^()/]*in Konflikt stehende Kopie[^()/]*\))$)"_s);
    return muster.match(mitte).hasMatch();
}

QStringList konfliktkopienFinden(const QString& pfad)
{
    const QFileInfo datei(pfad);
    const QDir ordner = datei.absoluteDir();
    QStringList gefunden;
    // Only the names are listed; the rules above decide.
    for (const QString& name : ordner.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
        if (!istKonfliktkopie(name, datei.fileName()))
            continue;
        const QFileInfo kopie(ordner.filePath(name));
        // isSymLink is tested first because QFileInfo::isFile follows links.
        if (kopie.isSymLink() || !kopie.isFile())
            continue;
        gefunden << kopie.filePath();
    }
    return gefunden;
}

Erledigung alsErledigtMarkieren(const QString& kopie)
{
    const QFileInfo info(kopie);
    const QByteArray ordnerName = QFile::encodeName(info.absolutePath());
    const QByteArray name = QFile::encodeName(info.fileName());
    // The folder is opened once so that the check and every rename attempt refer to the same
    // folder.
    const int ordner = ::open(ordnerName.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The folder cannot be opened: the errno is returned with an empty path.
    if (ordner < 0)
        return {{}, {errno, {}}};
    Erledigung e;
    struct stat st = {};
    // With AT_SYMLINK_NOFOLLOW a link is examined itself, so it fails the S_ISREG test below.
    if (::fstatat(ordner, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        e.fehler = {errno, {}};
    } else if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
        e.fehler = {0, u"Die Datei ist keine gewöhnliche Datei des eigenen Benutzers; sie wird nicht umbenannt."_s};
    } else {
        // The first try has no number, then "-2" up to "-100": "K.passwort.zusammengefuehrt", then
        // "K.passwort.zusammengefuehrt-2".
        for (int n = 1; n <= 100; ++n) {
            const QString neu = info.fileName() + QString::fromUtf16(ErledigtEndung) +
                                (n == 1 ? QString() : u"-"_s + QString::number(n));
            const int fehler = plattform::umbenennenOhneErsetzen(ordner, name, QFile::encodeName(neu));
            if (fehler == 0) {
                e.pfad = info.dir().filePath(neu);
                break;
            }
            // Only a taken name leads to the next number; any other error ends the attempts.
            if (fehler != EEXIST) {
                e.fehler = {fehler, {}};
                break;
            }
        }
        // All 100 names were taken: reported as EEXIST.
        if (e.pfad.isEmpty() && e.fehler.ok())
            e.fehler = {EEXIST, {}};
    }
    ::close(ordner);
    return e;
}

} // namespace sitzung
