// The lock file beside a password file: who may open it (and so hold the lock) follows who may
// change the file, an older world-readable one is narrowed, and one planted by a mere reader
// neither blocks the owner's save nor survives it.
#include "plattform/dateisperre.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;
using plattform::DateiSperre;

namespace {

constexpr uid_t Nobody = 65534;

mode_t rechteVon(const QString& pfad)
{
    struct stat st
    {};
    return ::lstat(QFile::encodeName(pfad).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

uid_t besitzerVon(const QString& pfad)
{
    struct stat st
    {};
    return ::lstat(QFile::encodeName(pfad).constData(), &st) == 0 ? st.st_uid : uid_t(-1);
}

bool anlegen(const QString& pfad, mode_t rechte, uid_t besitzer)
{
    QFile f(pfad);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.close();
    const QByteArray n = QFile::encodeName(pfad);
    return ::chmod(n.constData(), rechte) == 0 &&
           (besitzer == ::geteuid() || ::chown(n.constData(), besitzer, besitzer) == 0);
}

// Runs pruefung in a child process as the user with that single supplementary group.
template <class F> bool alsBenutzer(uid_t benutzer, gid_t gruppe, F pruefung)
{
    const pid_t kind = ::fork();
    if (kind == 0) {
        if (::setgroups(1, &gruppe) != 0 || ::setgid(benutzer) != 0 || ::setuid(benutzer) != 0)
            ::_exit(3);
        ::_exit(pruefung() ? 0 : 1);
    }
    int status = 0;
    return kind > 0 && ::waitpid(kind, &status, 0) == kind && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Runs pruefung as nobody in a child process; true when it returned true there.
template <class F> bool alsNobody(F pruefung)
{
    return alsBenutzer(Nobody, Nobody, pruefung);
}

} // namespace

class TestDateiSperre : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void rechteDerSperrdatei_data();
    void rechteDerSperrdatei();
    void leserKannNichtSperren();
    void frueherGeoeffneteSperrdateiBlockiertNicht();
    void gruppeDerDateiDarfSperren();
    void keineGewoehnlicheSperrdatei_data();
    void keineGewoehnlicheSperrdatei();
    void untergeschobeneSperrdatei_data();
    void untergeschobeneSperrdatei();

private:
    QString pfad(const QString& name) const { return m_dir->filePath(name); }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestDateiSperre::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(QFile::setPermissions(m_dir->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                     QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                                     QFileDevice::ExeOther));
}

void TestDateiSperre::rechteDerSperrdatei_data()
{
    QTest::addColumn<int>("datei");      // mode of the password file
    QTest::addColumn<int>("alteSperre"); // mode of a lock file left by an older version; -1: none
    QTest::addColumn<int>("erwartet");

    QTest::newRow("0644: nur der Besitzer") << 0644 << -1 << 0600;
    QTest::newRow("0600") << 0600 << -1 << 0600;
    QTest::newRow("0664: auch die Gruppe") << 0664 << -1 << 0640;
    QTest::newRow("0666: alle, die schreiben dürfen") << 0666 << -1 << 0644;
    QTest::newRow("alte 0644-Sperrdatei wird eingeengt") << 0644 << 0644 << 0600;
    QTest::newRow("alte 0666-Sperrdatei einer 0660-Datei") << 0660 << 0666 << 0640;
}

void TestDateiSperre::rechteDerSperrdatei()
{
    QFETCH(int, datei);
    QFETCH(int, alteSperre);
    QFETCH(int, erwartet);
    const QString ziel = pfad(u"test.passwort"_s);
    const QString sperrdatei = pfad(u".test.passwort.lock"_s);
    QVERIFY(anlegen(ziel, mode_t(datei), ::geteuid()));
    if (alteSperre >= 0)
        QVERIFY(anlegen(sperrdatei, mode_t(alteSperre), ::geteuid()));
    const mode_t maske = ::umask(0); // a lax umask changes nothing
    {
        DateiSperre sperre(ziel);
        const plattform::DateiFehler f = sperre.erwerben(0);
        ::umask(maske);
        QVERIFY2(f.ok(), qPrintable(f.meldung()));
    }
    QCOMPARE(rechteVon(sperrdatei), mode_t(erwartet));
}

void TestDateiSperre::leserKannNichtSperren()
{
    if (::geteuid() != 0)
        QSKIP("Einen zweiten Benutzer gibt es nur, wenn der Test als root läuft.");
    // The owner's 0644 file: nobody may read it but cannot open its lock file, so cannot block a save.
    const QString ziel = pfad(u"test.passwort"_s);
    QVERIFY(anlegen(ziel, 0644, ::geteuid()));
    {
        DateiSperre sperre(ziel);
        QVERIFY(sperre.erwerben(0).ok());
    }
    const QByteArray sperrdatei = QFile::encodeName(DateiSperre::sperrPfad(ziel));
    QVERIFY(alsNobody([&] {
        const int fd = ::open(sperrdatei.constData(), O_RDONLY | O_NOFOLLOW);
        return fd < 0 && errno == EACCES;
    }));
    // The same reader cannot take the lock through the class either, and is told that access is
    // denied, not that the owner's lock file is a stranger's to be deleted.
    QVERIFY(alsNobody([&] {
        const plattform::DateiFehler f = DateiSperre(ziel).erwerben(0);
        return f.nummer == EACCES && !f.meldung().contains(u"Sperrdatei"_s);
    }));
}

void TestDateiSperre::frueherGeoeffneteSperrdateiBlockiertNicht()
{
    // A reader opened the world-readable lock file of an older version before it was next used;
    // holding a lock on that descriptor afterwards must not block the owner's saves.
    const QString ziel = pfad(u"test.passwort"_s);
    const QString sperrdatei = DateiSperre::sperrPfad(ziel);
    QVERIFY(anlegen(ziel, 0644, ::geteuid()));
    QVERIFY(anlegen(sperrdatei, 0644, ::geteuid()));
    const int alt = ::open(QFile::encodeName(sperrdatei).constData(), O_RDONLY);
    QVERIFY(alt >= 0);
    QVERIFY(DateiSperre(ziel).erwerben(0).ok());
    QCOMPARE(rechteVon(sperrdatei), mode_t(0600));
    QCOMPARE(::flock(alt, LOCK_SH | LOCK_NB), 0);
    const plattform::DateiFehler f = DateiSperre(ziel).erwerben(0);
    ::close(alt);
    QVERIFY2(f.ok(), qPrintable(f.meldung()));
}

void TestDateiSperre::gruppeDerDateiDarfSperren()
{
    if (::geteuid() != 0)
        QSKIP("Zwei Benutzer einer Gruppe gibt es nur, wenn der Test als root läuft.");
    // A file shared by its group (0660): the owner's lock file must open for the other member too,
    // whichever of them made it first.
    constexpr uid_t Besitzer = 1001;
    constexpr uid_t Mitglied = 1002;
    constexpr gid_t Gruppe = 2000;
    const QByteArray ordner = QFile::encodeName(m_dir->path());
    QCOMPARE(::chown(ordner.constData(), Besitzer, Gruppe), 0);
    QCOMPARE(::chmod(ordner.constData(), 0770), 0);
    const QString ziel = pfad(u"test.passwort"_s);
    QVERIFY(anlegen(ziel, 0660, Besitzer));
    QCOMPARE(::chown(QFile::encodeName(ziel).constData(), Besitzer, Gruppe), 0);
    const auto erwerben = [&] {
        return DateiSperre(ziel).erwerben(0).ok();
    };
    QVERIFY(alsBenutzer(Besitzer, Gruppe, erwerben));
    QVERIFY(alsBenutzer(Mitglied, Gruppe, erwerben));
    QVERIFY(QFile::remove(DateiSperre::sperrPfad(ziel)));
    QVERIFY(alsBenutzer(Mitglied, Gruppe, erwerben));
    QVERIFY(alsBenutzer(Besitzer, Gruppe, erwerben));
}

void TestDateiSperre::keineGewoehnlicheSperrdatei_data()
{
    QTest::addColumn<QString>("art");
    QTest::addColumn<QString>("meldung");
    QTest::newRow("Verweis") << u"verweis"_s << u"ist ein symbolischer Verweis und keine Sperrdatei"_s;
    QTest::newRow("benannte Pipe") << u"pipe"_s << u"ist keine gewöhnliche Datei"_s;
    QTest::newRow("Ordner") << u"ordner"_s << u"ist keine gewöhnliche Datei"_s;
}

void TestDateiSperre::keineGewoehnlicheSperrdatei()
{
    // Something else at the lock file's name: the save stops at once and says what is there.
    QFETCH(QString, art);
    QFETCH(QString, meldung);
    const QString ziel = pfad(u"test.passwort"_s);
    QVERIFY(anlegen(ziel, 0600, ::geteuid()));
    const QByteArray sperrdatei = QFile::encodeName(DateiSperre::sperrPfad(ziel));
    if (art == u"verweis"_s)
        QCOMPARE(::symlink(QFile::encodeName(ziel).constData(), sperrdatei.constData()), 0);
    else if (art == u"pipe"_s)
        QCOMPARE(::mkfifo(sperrdatei.constData(), 0600), 0);
    else
        QCOMPARE(::mkdir(sperrdatei.constData(), 0700), 0);
    const plattform::DateiFehler f = DateiSperre(ziel).erwerben(0);
    QVERIFY2(f.meldung().contains(meldung), qPrintable(f.meldung()));
}

void TestDateiSperre::untergeschobeneSperrdatei_data()
{
    QTest::addColumn<bool>("sticky");   // the folder is a sticky one of root's, the file nobody's
    QTest::addColumn<bool>("gehalten"); // the planter holds a lock on it
    QTest::addColumn<bool>("gespeichert");

    QTest::newRow("eigener Ordner: ersetzt") << false << true << true;
    QTest::newRow("fremder Sticky-Ordner, frei: benutzt") << true << false << true;
    QTest::newRow("fremder Sticky-Ordner, gehalten: mit Namen verweigert") << true << true << false;
}

void TestDateiSperre::untergeschobeneSperrdatei()
{
    QFETCH(bool, sticky);
    QFETCH(bool, gehalten);
    QFETCH(bool, gespeichert);
    if (::geteuid() != 0)
        QSKIP("Eine Datei eines anderen Benutzers unterschieben kann der Test nur als root.");
    // The reader plants the lock file and holds a lock on it.
    QString ordner = m_dir->path();
    uid_t besitzer = 0;
    uid_t leser = Nobody;
    if (sticky) {
        ordner = pfad(u"geteilt"_s);
        QVERIFY(QDir().mkdir(ordner));
        QCOMPARE(::chmod(QFile::encodeName(ordner).constData(), 01777), 0);
        besitzer = Nobody;
        leser = 0;
    }
    const QString ziel = ordner + u"/test.passwort"_s;
    const QString sperrdatei = ordner + u"/.test.passwort.lock"_s;
    QVERIFY(anlegen(ziel, 0644, besitzer));
    QVERIFY(anlegen(sperrdatei, 0644, leser));
    const int fd = ::open(QFile::encodeName(sperrdatei).constData(), O_RDONLY);
    QVERIFY(fd >= 0);
    if (gehalten)
        QCOMPARE(::flock(fd, LOCK_SH), 0);

    const auto erwerben = [&] {
        DateiSperre sperre(ziel);
        const plattform::DateiFehler f = sperre.erwerben(0);
        return gespeichert ? f.ok() : f.meldung().contains(u"gehört einem anderen Benutzer"_s);
    };
    QVERIFY(besitzer == 0 ? erwerben() : alsNobody(erwerben));
    ::close(fd);
    // Replaced where the folder allowed it, else left as the planter made it.
    QCOMPARE(besitzerVon(sperrdatei), sticky ? leser : besitzer);
    QCOMPARE(rechteVon(sperrdatei), mode_t(sticky ? 0644 : 0600));
}

QTEST_GUILESS_MAIN(TestDateiSperre)
#include "tst_dateisperre.moc"
