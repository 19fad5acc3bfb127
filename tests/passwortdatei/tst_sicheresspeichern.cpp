// The rewrite of a password file never leaves it damaged: whatever stops a save (a kill at any
// moment, a full disk, a folder without write access, something foreign at the temporary name),
// the file is afterwards exactly the old or the new content.
#include "dateibauer.h"

#include "dialoge/dateimeldungen.h"
#include "passwortdatei/offenedatei.h"
#include "passwortdatei/passwortdatei.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;
using namespace passwortdatei;

namespace {

// Builds anzahl entries that differ only in the praefix-plus-index first field and the
// index-numbered password, so calls with different prefixes or counts give different file
// contents. The date is set twice, as the text "05.12.2026" and through datumsWert, so both forms
// of the date agree.
std::vector<Zeile> zeilen(int anzahl, const QString& praefix)
{
    std::vector<Zeile> z;
    z.reserve(anzahl);
    for (int i = 0; i < anzahl; ++i) {
        z.push_back({praefix + QString::number(i), u"Kategorie"_s, u"benutzer"_s, u"kennwort-"_s + QString::number(i),
                     u"123"_s, u"https://example.org"_s, u"a@example.org"_s, QString(120, u'n'), u"05.12.2026"_s});
        z.back().datum = datumsWert(QDate(2026, 12, 5));
    }
    return z;
}

// A function-local static, built on the first call and then shared by every laden call in this
// test, with German number and date conventions.
const DatumsFormat& format()
{
    static const DatumsFormat f(QLocale(QLocale::German, QLocale::Germany));
    return f;
}

} // namespace

// Each private slot is a Qt Test case, and init runs before each one. Every case therefore starts
// from a fresh folder whose test.passwort holds 20 entries, and m_vorher holds those bytes for
// comparison after a refused or failed save.
class TestSicheresSpeichern : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void resteEinesAbgebrochenenSpeicherns();
    void fremdesObjektNebenDerDatei_data();
    void fremdesObjektNebenDerDatei();
    void verknuepfteDateiWirdAmZielGeschrieben();
    void volleFestplatte_data();
    void volleFestplatte();
    void ordnerOhneSchreibrecht();
    void punktPunktNachVerknuepftemOrdner();
    void erweiterteAttributeBleiben();
    void besitzUndRechteBleiben_data();
    void besitzUndRechteBleiben();
    void abbruchDurchSigkill();

private:
    // With no argument this is the password file that every case saves; other names resolve inside
    // the same temporary folder.
    QString pfad(const QString& name = u"test.passwort"_s) const { return m_dir.filePath(name); }
    // A regular temporary file of a save of test.passwort.
    bool temporaerdateiDa() const
    {
        // Anchored at both ends, so only the exact file name, ".tresoria-" and exactly six ASCII
        // letters or digits match. The near-miss names in resteEinesAbgebrochenenSpeicherns (other
        // case, seven characters, a dot) do not match.
        const QRegularExpression muster(u"^\\.test\\.passwort\\.tresoria-[A-Za-z0-9]{6}$"_s);
        // Hidden is needed because the names start with a dot. Files with NoSymLinks counts only
        // regular files, so a link or folder placed at such a name is not taken for a temporary
        // file.
        const QStringList namen = QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
        return std::any_of(namen.begin(), namen.end(), [&](const QString& n) { return muster.match(n).hasMatch(); });
    }
    // Lives as long as the test object. init wipes and recreates its path instead of making a new
    // folder per case.
    QTemporaryDir m_dir;
    QByteArray m_vorher;
};

void TestSicheresSpeichern::init()
{
    QVERIFY(m_dir.isValid());
    // Removing and recreating the folder clears links, pipes, xattrs and changed permissions left
    // by the previous case.
    QDir(m_dir.path()).removeRecursively();
    QVERIFY(QDir().mkpath(m_dir.path()));
    // An empty file from testhilfe::datei must exist before OffeneDatei can save into it.
    QVERIFY(testhilfe::schreiben(pfad(), testhilfe::datei({}, {})));
    QVERIFY(OffeneDatei(pfad()).eintraegeSpeichern(zeilen(20, u"alt"_s)).ok());
    m_vorher = testhilfe::lesen(pfad());
}

// Only the exact leftover name for test.passwort may vanish. The leftover of another file, the
// unrelated file and the three near-miss names must keep their content.
void TestSicheresSpeichern::resteEinesAbgebrochenenSpeicherns()
{
    // Our own leftover of this file goes; anything that is not provably ours stays.
    QVERIFY(testhilfe::schreiben(pfad(u".test.passwort.tresoria-Ab12Cd"_s), "Rest eines abgebrochenen Speicherns"));
    QVERIFY(testhilfe::schreiben(pfad(u".andere.passwort.tresoria-Ab12Cd"_s), "Rest einer anderen Datei"));
    QVERIFY(testhilfe::schreiben(pfad(u"yxy.yxy"_s), "Datei eines Benutzers"));
    // Letter case and length count: these are not ours.
    const QStringList fremdeNamen = {u".TEST.passwort.tresoria-Ab12Cd"_s, u".test.passwort.tresoria-Ab12Cd7"_s,
                                     u".test.passwort.tresoria-Ab.2Cd"_s};
    for (const QString& name : fremdeNamen)
        QVERIFY(testhilfe::schreiben(pfad(name), "kein Rest"));
    QVERIFY(OffeneDatei(pfad()).eintraegeSpeichern(zeilen(3, u"neu"_s)).ok());
    for (const QString& name : fremdeNamen)
        QCOMPARE(testhilfe::lesen(pfad(name)), QByteArray("kein Rest"));
    // The same size expression, with the entry count substituted, recurs wherever a successful
    // save is checked. Here it confirms that the three new entries replaced the twenty old ones.
    QCOMPARE(QFileInfo(pfad()).size(), 937 + 3 * 956);
    // Because the seeded .test.passwort.tresoria-Ab12Cd matches the pattern, false here proves it
    // was removed and that the save left no temporary file of its own.
    QVERIFY(!temporaerdateiDa());
    QCOMPARE(testhilfe::lesen(pfad(u".andere.passwort.tresoria-Ab12Cd"_s)), QByteArray("Rest einer anderen Datei"));
    QCOMPARE(testhilfe::lesen(pfad(u"yxy.yxy"_s)), QByteArray("Datei eines Benutzers"));
}

// The name column says where a foreign object is placed, art says what it is (a link to opfer.txt,
// a dangling link, a folder or a FIFO), and gespeichert says whether the save must succeed. At
// temporary names the save goes on; at the lock-file name it must be refused with the file
// unchanged.
void TestSicheresSpeichern::fremdesObjektNebenDerDatei_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("art");
    QTest::addColumn<bool>("gespeichert");
    const QString rest = u".test.passwort.tresoria-Xy34Zw"_s;
    QTest::addRow("Verknüpfung unter einem Namen der temporären Dateien") << rest << u"link"_s << true;
    QTest::addRow("Verknüpfung ins Leere unter einem temporären Namen") << rest << u"leer"_s << true;
    QTest::addRow("Ordner unter einem temporären Namen") << rest << u"ordner"_s << true;
    QTest::addRow("Verknüpfung unter dem alten festen Namen") << u"yxy.yxy"_s << u"link"_s << true;
    QTest::addRow("Verknüpfung am Namen der Sperrdatei") << u".test.passwort.lock"_s << u"link"_s << false;
    QTest::addRow("Ordner am Namen der Sperrdatei") << u".test.passwort.lock"_s << u"ordner"_s << false;
    // The save has to return with an error. If it waited to open the FIFO without a peer, this
    // case would hang.
    QTest::addRow("benannte Pipe am Namen der Sperrdatei hält nicht auf")
        << u".test.passwort.lock"_s << u"pipe"_s << false;
}

void TestSicheresSpeichern::fremdesObjektNebenDerDatei()
{
    QFETCH(QString, name);
    QFETCH(QString, art);
    QFETCH(bool, gespeichert);
    const QString ziel = pfad(u"opfer.txt"_s);
    QVERIFY(testhilfe::schreiben(ziel, "darf nicht überschrieben werden"));
    // For rows at temporary names nothing exists yet, so this remove simply fails.
    QFile::remove(pfad(name)); // the lock file of the saves so far
    if (art == u"link"_s)
        QVERIFY(QFile::link(ziel, pfad(name)));
    else if (art == u"leer"_s)
        QVERIFY(QFile::link(pfad(u"gibtesnicht"_s), pfad(name)));
    else if (art == u"pipe"_s)
        QCOMPARE(::mkfifo(QFile::encodeName(pfad(name)).constData(), 0600), 0);
    else
        QVERIFY(QDir().mkdir(pfad(name)));

    // In every row the save either succeeds or is refused; it may never write through the object.
    const Ergebnis e = OffeneDatei(pfad()).eintraegeSpeichern(zeilen(3, u"neu"_s));
    QCOMPARE(e.ok(), gespeichert);
    if (gespeichert)
        QCOMPARE(QFileInfo(pfad()).size(), 937 + 3 * 956);
    else
        QCOMPARE(testhilfe::lesen(pfad()), m_vorher);
    // opfer.txt is the target of the link rows; its unchanged content shows no write went through
    // a link.
    QCOMPARE(testhilfe::lesen(ziel), QByteArray("darf nicht überschrieben werden"));
    // The dangling link must not have been followed to create gibtesnicht.
    QVERIFY(!QFileInfo::exists(pfad(u"gibtesnicht"_s)));
    // The foreign object must still be there unchanged. A FIFO is neither a link nor a folder, so
    // the art check covers it.
    QVERIFY(QFileInfo(pfad(name)).isSymLink() || QFileInfo(pfad(name)).isDir() || art == u"pipe"_s);
    QVERIFY(!temporaerdateiDa());
}

// The real file moves into echt/ and a symlink takes its place. The save must update the link
// target and leave test.passwort a link rather than put a regular file there.
void TestSicheresSpeichern::verknuepfteDateiWirdAmZielGeschrieben()
{
    QVERIFY(QDir().mkdir(pfad(u"echt"_s)));
    const QString echt = pfad(u"echt/daten.passwort"_s);
    QVERIFY(QFile::rename(pfad(), echt));
    QVERIFY(QFile::link(echt, pfad()));
    QVERIFY(OffeneDatei(pfad()).eintraegeSpeichern(zeilen(2, u"neu"_s)).ok());
    QVERIFY(QFileInfo(pfad()).isSymLink());
    QCOMPARE(QFileInfo(echt).size(), 937 + 2 * 956);
}

void TestSicheresSpeichern::volleFestplatte_data()
{
    // The per-file byte limit that the save runs under; it also limits the temporary file.
    QTest::addColumn<int>("grenze");
    QTest::addRow("nicht einmal der Kopf passt") << 100;
    QTest::addRow("Kopf passt, erster Eintrag nicht") << 1500;
    QTest::addRow("mitten in den Einträgen") << 60000;
    // The same size expression as the size checks, with 299 instead of the 300 entries written, so
    // the limit falls just before the end.
    QTest::addRow("knapp vor dem Ende") << 937 + 299 * 956;
}

void TestSicheresSpeichern::volleFestplatte()
{
    QFETCH(int, grenze);
    // RLIMIT_FSIZE makes every write past the limit fail with EFBIG, as a full disk does with
    // ENOSPC; the process keeps running because SIGXFSZ is ignored.
    struct rlimit alt
    {};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &alt), 0);
    // The previous handler is kept so it can be restored at 191.
    const auto alterHandler = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered. The hard limit stays, so the call at 190 may raise it back
    // without privileges.
    struct rlimit neu = alt;
    neu.rlim_cur = rlim_t(grenze);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &neu), 0);
    const Ergebnis e = OffeneDatei(pfad()).eintraegeSpeichern(zeilen(300, u"neu"_s));
    // The limit and the handler are restored before any check runs. A failing QCOMPARE returns at
    // once and would otherwise leave the limit in place for later cases.
    setrlimit(RLIMIT_FSIZE, &alt);
    std::signal(SIGXFSZ, alterHandler);

    // Every row, from the header to near the end, must yield the same error and message, the old
    // bytes and no leftover temporary file.
    QCOMPARE(e.status, Status::SchreibFehler);
    QCOMPARE(dialoge::meldungText(e), u"Die Datei ist zu groß"_s);
    QCOMPARE(testhilfe::lesen(pfad()), m_vorher);
    QVERIFY(!temporaerdateiDa());
}

void TestSicheresSpeichern::ordnerOhneSchreibrecht()
{
    // nurlesen gets read and search rights but no write right, so nothing new can be created
    // beside the file, which is itself read-only too.
    QVERIFY(QDir().mkdir(pfad(u"nurlesen"_s)));
    const QString datei = pfad(u"nurlesen/test.passwort"_s);
    QVERIFY(testhilfe::schreiben(datei, m_vorher));
    QVERIFY(QFile::setPermissions(datei, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    const auto lesbar = QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                        QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
    QVERIFY(QFile::setPermissions(pfad(u"nurlesen"_s), lesbar));
    // Search rights for group and others let a child running as another user reach nurlesen. The
    // owner keeps write access to the test folder.
    QVERIFY(QFile::setPermissions(m_dir.path(), lesbar | QFileDevice::WriteOwner));

    // root ignores permissions, so the save runs in a child that gave up root's rights.
    const pid_t kind = fork();
    QVERIFY(kind >= 0);
    if (kind == 0) {
        // Exit 100 tells the parent that rights could not be dropped, and the parent turns it into
        // a skip. A process that is not root simply keeps its own user.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(100);
        const Ergebnis e = OffeneDatei(datei).eintraegeSpeichern(zeilen(3, u"neu"_s));
        // Exits 0 only for SchreibFehler with exactly this message. Otherwise 1 plus the status,
        // so the failing QCOMPARE in the parent shows which status came back.
        _exit(e.status == Status::SchreibFehler && dialoge::meldungText(e) == u"Zugriff verweigert"_s
                  ? 0
                  : 1 + int(e.status));
    }
    int status = 0;
    QCOMPARE(waitpid(kind, &status, 0), kind);
    QVERIFY(WIFEXITED(status));
    if (WEXITSTATUS(status) == 100)
        QSKIP("Rechte konnten nicht abgegeben werden");
    QCOMPARE(WEXITSTATUS(status), 0);
    QCOMPARE(testhilfe::lesen(datei), m_vorher);
    // Exactly one entry means only test.passwort is there: neither a lock file nor a temporary
    // file was created in the read-only folder.
    QVERIFY(QDir(pfad(u"nurlesen"_s)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size() == 1);
    // Restores write access so the next init can empty and remove nurlesen.
    QFile::setPermissions(pfad(u"nurlesen"_s), lesbar | QFileDevice::WriteOwner);
}

void TestSicheresSpeichern::punktPunktNachVerknuepftemOrdner()
{
    // "kurz/../tresor" with kurz -> tief/ordner is tief/tresor for the kernel; the save must
    // write the file it read, not ./tresor.
    QVERIFY(QDir().mkpath(pfad(u"tief/ordner"_s)));
    QVERIFY(QFile::link(pfad(u"tief/ordner"_s), pfad(u"kurz"_s)));
    QVERIFY(testhilfe::schreiben(pfad(u"tief/tresor"_s), m_vorher));
    const QByteArray fremd = testhilfe::datei({}, {});
    QVERIFY(testhilfe::schreiben(pfad(u"tresor"_s), fremd));
    // The lexical "kurz/../tresor" would be ./tresor, but through the link the kernel resolves it
    // to tief/tresor.
    QVERIFY(OffeneDatei(pfad(u"kurz/../tresor"_s)).eintraegeSpeichern(zeilen(2, u"neu"_s)).ok());
    QCOMPARE(QFileInfo(pfad(u"tief/tresor"_s)).size(), 937 + 2 * 956);
    // fremd sits where lexical path cleaning would point, and it must stay untouched.
    QCOMPARE(testhilfe::lesen(pfad(u"tresor"_s)), fremd);
    // The lock file is created beside the file that was actually read, inside tief.
    QVERIFY(QFileInfo::exists(pfad(u"tief/.tresor.lock"_s)));
}

void TestSicheresSpeichern::erweiterteAttributeBleiben()
{
    const QByteArray n = QFile::encodeName(pfad());
    // The value is four bytes with no trailing NUL.
    if (::setxattr(n.constData(), "user.tresoria.test", "wert", 4, 0) != 0)
        QSKIP("Dieses Dateisystem kennt keine erweiterten Attribute für Benutzer");
    QVERIFY(OffeneDatei(pfad()).eintraegeSpeichern(zeilen(2, u"neu"_s)).ok());
    // Zero-filled, so after getxattr writes four bytes the fifth byte ends the string for
    // QByteArray.
    char wert[16] = {};
    // The attribute must be readable at the same path after the save, even if the save put a new
    // file there.
    QCOMPARE(::getxattr(n.constData(), "user.tresoria.test", wert, sizeof wert), ssize_t(4));
    QCOMPARE(QByteArray(wert), QByteArray("wert"));
}

void TestSicheresSpeichern::besitzUndRechteBleiben_data()
{
    QTest::addColumn<int>("besitzer"); // uid of the file; -1: the test's own
    QTest::addColumn<int>("gruppe");   // gid of the file; -1: the test's own
    QTest::addColumn<int>("rechte");
    QTest::addColumn<bool>("alsNobody");  // the save runs without root's rights
    QTest::addColumn<QString>("meldung"); // empty: saved
    constexpr int Nobody = 65534;
    // root saving a file owned by 65534 with mode 0600 must succeed and keep owner, group and
    // mode.
    QTest::addRow("root speichert die 0600-Datei eines Benutzers") << Nobody << Nobody << 0600 << false << QString();
    QTest::addRow("Gruppe einer geteilten 0640-Datei bleibt") << -1 << Nobody << 0640 << false << QString();
    QTest::addRow("schreibgeschützte 0400-Datei") << -1 << -1 << 0400 << false << u"ist schreibgeschützt"_s;
    // The file belongs to root while a child running as 65534 saves it; that child could not give
    // a new file root's ownership, so the save must be refused.
    QTest::addRow("fremde 0666-Datei, deren Besitz nicht erhalten werden kann")
        << 0 << 0 << 0666 << true << u"Besitzer und Gruppe der Datei"_s;
}

void TestSicheresSpeichern::besitzUndRechteBleiben()
{
    QFETCH(int, besitzer);
    QFETCH(int, gruppe);
    QFETCH(int, rechte);
    QFETCH(bool, alsNobody);
    QFETCH(QString, meldung);
    if (geteuid() != 0)
        QSKIP("Besitzer lassen sich nur als root setzen");
    // A sticky folder everyone may write to, with another user's leftover temporary file in it.
    const QString ordner = pfad(u"geteilt"_s);
    QVERIFY(QDir().mkdir(ordner));
    // The sticky bit plus write for everyone: anyone can create files here, but only an entry's
    // owner or root may remove or rename it.
    QCOMPARE(::chmod(QFile::encodeName(ordner).constData(), 01777), 0);
    // 0755 lets the child that runs as 65534 reach the shared folder.
    QCOMPARE(::chmod(QFile::encodeName(m_dir.path()).constData(), 0755), 0);
    const QString datei = ordner + u"/test.passwort"_s;
    const QString fremderRest = ordner + u"/.test.passwort.tresoria-FrEmD1"_s;
    QVERIFY(testhilfe::schreiben(datei, m_vorher));
    QVERIFY(testhilfe::schreiben(fremderRest, "Rest eines anderen Benutzers"));
    const QByteArray n = QFile::encodeName(datei);
    QCOMPARE(::chown(n.constData(), uid_t(besitzer), gid_t(gruppe)), 0);
    QCOMPARE(::chmod(n.constData(), mode_t(rechte)), 0);
    // A temporary-looking file owned by a third user, which must survive whether the save runs as
    // root or as 65534.
    QCOMPARE(::chown(QFile::encodeName(fremderRest).constData(), 12345, 12345), 0); // neither root nor nobody
    struct stat vorher
    {};
    QCOMPARE(::stat(n.constData(), &vorher), 0);

    const pid_t kind = fork();
    QVERIFY(kind >= 0);
    if (kind == 0) {
        if (alsNobody && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(100);
        const Ergebnis e = OffeneDatei(datei).eintraegeSpeichern(zeilen(3, u"neu"_s));
        // Exit 0 means the outcome fits the row; 1 or 2 mark a mismatch, and so does 100. Any of
        // these fails the QCOMPARE at 312.
        if (meldung.isEmpty())
            _exit(e.ok() ? 0 : 1);
        _exit(!e.ok() && dialoge::meldungText(e).contains(meldung) ? 0 : 2);
    }
    int status = 0;
    QCOMPARE(waitpid(kind, &status, 0), kind);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);

    struct stat nachher
    {};
    QCOMPARE(::stat(n.constData(), &nachher), 0);
    QCOMPARE(nachher.st_uid, vorher.st_uid);
    QCOMPARE(nachher.st_gid, vorher.st_gid);
    // Only permission and special bits are compared; 07777 drops the file-type bits. These must
    // match in every row, saved or refused.
    QCOMPARE(nachher.st_mode & 07777, vorher.st_mode & 07777);
    // The lock file belongs to the file's owner, so root's save never locks the owner out.
    struct stat sperre
    {};
    QCOMPARE(::stat(QFile::encodeName(ordner + u"/.test.passwort.lock"_s).constData(), &sperre), 0);
    // When the save ran as 65534, that user creates the lock file, so it owns it.
    QCOMPARE(sperre.st_uid, alsNobody ? uid_t(65534) : vorher.st_uid);
    if (meldung.isEmpty())
        QCOMPARE(nachher.st_size, off_t(937 + 3 * 956));
    else
        QCOMPARE(testhilfe::lesen(datei), m_vorher);
    QCOMPARE(testhilfe::lesen(fremderRest), QByteArray("Rest eines anderen Benutzers"));
    // The wildcard matches any suffix, so this list shows the foreign leftover is the only
    // temporary file left and this save removed its own.
    QCOMPARE(QDir(ordner).entryList({u".test.passwort.tresoria-*"_s}, QDir::Files | QDir::Hidden),
             QStringList{u".test.passwort.tresoria-FrEmD1"_s});
}

void TestSicheresSpeichern::abbruchDurchSigkill()
{
    // Two contents that the child writes in turn until it is killed.
    const auto a = zeilen(3000, u"a"_s);
    const auto b = zeilen(2500, u"b"_s);
    QVERIFY(OffeneDatei(pfad()).eintraegeSpeichern(b).ok());
    const QByteArray inhaltB = testhilfe::lesen(pfad());
    QVERIFY(OffeneDatei(pfad()).eintraegeSpeichern(a).ok());
    const QByteArray inhaltA = testhilfe::lesen(pfad());

    int mitTemporaerdatei = 0;
    constexpr int Durchlaeufe = 40;
    for (int runde = 0; runde < Durchlaeufe; ++runde) {
        const pid_t kind = fork();
        QVERIFY(kind >= 0);
        if (kind == 0) {
            // Alternates b, a, b and so on until killed. Exit 1 on a failed save makes WIFSIGNALED
            // false below.
            for (int i = 0;; ++i) {
                if (!OffeneDatei(pfad()).eintraegeSpeichern(i % 2 ? a : b).ok())
                    _exit(1);
            }
        }
        // bounded is exclusive at the top, so the child runs 5 to 119 ms before the kill.
        QTest::qSleep(int(QRandomGenerator::global()->bounded(5, 120)));
        QCOMPARE(kill(kind, SIGKILL), 0);
        int status = 0;
        QCOMPARE(waitpid(kind, &status, 0), kind);
        QVERIFY2(WIFSIGNALED(status), "das Kind hat sich vor dem Abbruch beendet");

        const QByteArray jetzt = testhilfe::lesen(pfad());
        QVERIFY2(jetzt == inhaltA || jetzt == inhaltB,
                 qPrintable(u"Runde %1: %2 Bytes"_s.arg(runde).arg(jetzt.size())));
        // Beyond matching the bytes, the file must load without errors, with 3000 entries for
        // content a or 2500 for b.
        const Ladung l = OffeneDatei(pfad()).laden(format());
        QVERIFY(l.ergebnis.ok() && l.fehlerfrei);
        QCOMPARE(l.zeilen.size(), std::size_t(jetzt == inhaltA ? 3000 : 2500));
        // A leftover temporary file after a kill is allowed, so it is only counted here.
        if (temporaerdateiDa())
            ++mitTemporaerdatei;
    }
    // A kill in the middle of writing leaves the temporary file; the next save replaces it.
    qInfo("%d von %d Abbrüchen fielen in einen laufenden Schreibvorgang", mitTemporaerdatei, Durchlaeufe);
    // The final save must succeed despite a possible leftover, remove it and write exactly b's
    // bytes.
    QVERIFY(OffeneDatei(pfad()).eintraegeSpeichern(b).ok());
    QCOMPARE(testhilfe::lesen(pfad()), inhaltB);
    QVERIFY(!temporaerdateiDa());
}

QTEST_GUILESS_MAIN(TestSicheresSpeichern)
#include "tst_sicheresspeichern.moc"
