// The rule for the files the program writes besides the password file (exports, the printout as
// PDF): what waits at the target, and what appears there while the file is written, against what
// is written and refused; and that the new file is the user's own 0600 file with no inherited
// access list.
#include "passwortdatei/ausgabedatei.h"

#include "dateibauer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// A plain password file's header (its signature at offset 308) or an encrypted one's magic.
QByteArray passwortdateiAnfang(bool verschluesselt)
{
    // The plain form is 308 blanks, the signature and 619 blanks, 937 bytes in all, the same size
    // as a new password file's header; the encrypted form is the 8-byte magic followed by 100 zero
    // bytes.
    if (verschluesselt)
        return QByteArray("\x89TRK\r\n\x1a\n", 8) + QByteArray(100, '\0');
    return QByteArray(308, ' ') + "SN-39216XP" + QByteArray(619, ' ');
}

// Kind and content (or link target) of every entry of the folder.
QMap<QString, QString> bestand(const QString& ordner)
{
    // Snapshot of the folder: each name maps to its mode (in octal) and its inode, plus either the
    // link target or the content as hex. Because the inode is part of it, a file that is deleted
    // and written anew with the same bytes still counts as changed.
    QMap<QString, QString> b;
    for (const QFileInfo& info :
         QDir(ordner).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        // lstat rather than stat, so a symbolic link is described as itself and its target is
        // never followed.
        struct stat st
        {};
        ::lstat(QFile::encodeName(info.filePath()).constData(), &st);
        QString text = u"%1 %2"_s.arg(st.st_mode, 0, 8).arg(st.st_ino);
        if (info.isSymLink())
            text += u" -> "_s + info.symLinkTarget();
        else if (info.isFile())
            text += u" "_s + QString::fromLatin1(testhilfe::lesen(info.filePath()).toHex());
        b.insert(info.fileName(), text);
    }
    return b;
}

} // namespace

class TestAusgabedatei : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void ziel_data();
    void ziel();
    void keineZugriffslisteVomOrdner();
    void resteEinesAbgebrochenenLaufs();

private:
    // Puts the named thing at pfad: eigen, schreibgeschuetzt, verweis, passwortdatei,
    // verschluesselt, ordner, pipe.
    bool hinlegen(const QString& was, const QString& pfad) const;
    QString pfad(const QString& name) const { return m_dir->filePath(name); }
    // A fresh temporary folder for each test function, made in init; assigning a new one destroys
    // the previous QTemporaryDir, which removes its folder.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestAusgabedatei::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // The file that a planted link points at; every ziel row ends by checking that its content is
    // untouched, so nothing may be written through a link.
    QVERIFY(testhilfe::schreiben(pfad(u"opfer.txt"_s), "Meine Arbeit"));
}

// An empty kind places nothing and succeeds; an unknown kind returns false, so a misspelled table
// entry fails the QVERIFY instead of passing unnoticed.
bool TestAusgabedatei::hinlegen(const QString& was, const QString& ziel) const
{
    const QByteArray n = QFile::encodeName(ziel);
    if (was == u"eigen"_s)
        return testhilfe::schreiben(ziel, "alt");
    if (was == u"schreibgeschuetzt"_s)
        return testhilfe::schreiben(ziel, "alt") && ::chmod(n.constData(), 0400) == 0;
    if (was == u"verweis"_s)
        return QFile::link(pfad(u"opfer.txt"_s), ziel);
    if (was == u"passwortdatei"_s || was == u"verschluesselt"_s)
        return testhilfe::schreiben(ziel, passwortdateiAnfang(was == u"verschluesselt"_s));
    if (was == u"ordner"_s)
        return QDir().mkdir(ziel);
    if (was == u"pipe"_s)
        return ::mkfifo(n.constData(), 0600) == 0;
    return was.isEmpty();
}

void TestAusgabedatei::ziel_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("vorher");   // at the target before
    QTest::addColumn<QString>("waehrend"); // appears there while the content is written
    QTest::addColumn<bool>("ersetzen");
    QTest::addColumn<QString>("meldung"); // empty: written

    const QString z = u"export.csv"_s;
    QTest::newRow("frei") << z << u""_s << u""_s << false << QString();
    // Without ersetzen even the user's own file is kept and the write reports that it exists; the
    // next row shows the same file replaced once ersetzen is set.
    QTest::newRow("eigene Datei ohne Ersetzen") << z << u"eigen"_s << u""_s << false << u"gibt es bereits"_s;
    QTest::newRow("eigene Datei ersetzt") << z << u"eigen"_s << u""_s << true << QString();
    QTest::newRow("schreibgeschützte Datei") << z << u"schreibgeschuetzt"_s << u""_s << true << u"schreibgeschützt"_s;
    QTest::newRow("Verweis") << z << u"verweis"_s << u""_s << true << u"ist ein symbolischer Verweis"_s;
    QTest::newRow("Passwortdatei") << z << u"passwortdatei"_s << u""_s << true << u"ist eine Passwortdatei"_s;
    QTest::newRow("verschlüsselte Passwortdatei")
        << u"x.passwort"_s << u"verschluesselt"_s << u""_s << true << u"ist eine Passwortdatei"_s;
    QTest::newRow("Ordner") << z << u"ordner"_s << u""_s << true << u"ist ein Ordner"_s;
    QTest::newRow("benannte Pipe") << z << u"pipe"_s << u""_s << true << u"keine gewöhnliche Datei"_s;
    // Both names are refused with nothing at the target, by their form alone: they have the shape
    // of a lock file and of a temporary file belonging to a password file named test.passwort.
    QTest::newRow("Name einer Sperrdatei") << u".test.passwort.lock"_s << u""_s << u""_s << true << u"Sperrdatei"_s;
    QTest::newRow("Name einer Zwischendatei")
        << u".test.passwort.tresoria-Ab12Cd"_s << u""_s << u""_s << true << u"Zwischendatei"_s;
    QTest::newRow("kein Dateiname") << u""_s << u""_s << u""_s << true << u"kein Dateiname"_s;
    // The waehrend rows swap the target inside the write callback, after the check has passed, so
    // the refusal has to come from the write itself and not from ausgabeZielPruefen.
    QTest::newRow("Verweis erscheint beim Schreiben")
        << z << u""_s << u"verweis"_s << true << u"ist ein symbolischer Verweis"_s;
    QTest::newRow("Verweis statt eigener Datei beim Schreiben")
        << z << u"eigen"_s << u"verweis"_s << true << u"ist ein symbolischer Verweis"_s;
    QTest::newRow("Datei erscheint beim Schreiben") << z << u""_s << u"eigen"_s << false << u"gibt es bereits"_s;
    QTest::newRow("Passwortdatei erscheint beim Schreiben")
        << z << u""_s << u"passwortdatei"_s << true << u"ist eine Passwortdatei"_s;
}

void TestAusgabedatei::ziel()
{
    QFETCH(QString, name);
    QFETCH(QString, vorher);
    QFETCH(QString, waehrend);
    QFETCH(bool, ersetzen);
    QFETCH(QString, meldung);
    // Built by hand, so with an empty name the path ends in the slash, which the kein Dateiname
    // row expects to be refused.
    const QString ziel = m_dir->path() + u'/' + name;
    QVERIFY(hinlegen(vorher, ziel));
    const passwortdatei::AusgabePruefung pruefung = passwortdatei::ausgabeZielPruefen(ziel);
    // Only the user's own plain file counts as present; a read-only file, a link, a folder or a
    // pipe does not.
    QCOMPARE(pruefung.vorhanden(), vorher == u"eigen"_s);
    // The check alone refuses only rows that expect a message, have nothing appearing during the
    // write and have no own file waiting. For example, in the row eigene Datei ohne Ersetzen the
    // check passes and the refusal comes from the write.
    QCOMPARE(pruefung.verweigert(), !meldung.isEmpty() && waehrend.isEmpty() && vorher != u"eigen"_s);

    QMap<QString, QString> erwartet;
    // With the umask at 0, a mode of exactly 0600 on success shows that the code sets the mode
    // itself; the old umask is restored right after the call.
    const mode_t maske = ::umask(0); // a lax umask changes nothing
    const plattform::DateiFehler f = passwortdatei::ausgabeSchreiben(
        ziel,
        [&](plattform::Schreiber& s, QString&) {
            // Simulates a swap between check and write: the target is removed and the waehrend
            // kind is put in its place while the content is being written.
            if (!waehrend.isEmpty()) {
                ::unlink(QFile::encodeName(ziel).constData());
                if (!hinlegen(waehrend, ziel))
                    return false;
            }
            // Taken inside the write, so the snapshot also holds the temporary .ausgabe- file next
            // to the target.
            erwartet = bestand(m_dir->path());
            return s.schreiben("neu");
        },
        ersetzen);
    ::umask(maske);
    // On refusal the message must contain the row's text, and the folder must look as it did
    // before: the snapshot taken inside the callback minus the temporary file, or a fresh snapshot
    // when the callback never ran.
    if (!meldung.isEmpty()) {
        QVERIFY2(f.meldung().contains(meldung), qPrintable(f.meldung()));
        if (erwartet.isEmpty()) // refused before anything was written
            erwartet = bestand(m_dir->path());
        else // the temporary file is gone again
            for (auto it = erwartet.begin(); it != erwartet.end();)
                it = it.key().contains(u".ausgabe-"_s) ? erwartet.erase(it) : std::next(it);
        QCOMPARE(bestand(m_dir->path()), erwartet);
    } else {
        QVERIFY2(f.ok(), qPrintable(f.meldung()));
        struct stat st
        {};
        QCOMPARE(::lstat(QFile::encodeName(ziel).constData(), &st), 0);
        QVERIFY(S_ISREG(st.st_mode));
        // The mask also takes in the setuid, setgid and sticky bits, so all of them must be clear
        // and only owner read and write set.
        QCOMPARE(st.st_mode & 07777, mode_t(0600));
        QCOMPARE(st.st_uid, ::geteuid());
        QCOMPARE(testhilfe::lesen(ziel), QByteArray("neu"));
        // No temporary file survives a successful write.
        QCOMPARE(QDir(m_dir->path()).entryList({u"*.ausgabe-*"_s}, QDir::AllEntries | QDir::Hidden), QStringList());
    }
    QCOMPARE(testhilfe::lesen(pfad(u"opfer.txt"_s)), QByteArray("Meine Arbeit"));
}

void TestAusgabedatei::keineZugriffslisteVomOrdner()
{
    // A default access list of the folder that would let nobody (65534) read and write new files.
    const QString ordner = pfad(u"geteilt"_s);
    QVERIFY(QDir().mkdir(ordner));
    struct Eintrag
    {
        quint16 art, rechte;
        quint32 wer;
    };
    // Each entry is packed as a 16-bit kind, 16-bit rights and a 32-bit id, 8 bytes with no
    // padding. The entries are appended in native byte order after a 4-byte head whose first byte
    // is the version.
    const Eintrag eintraege[] = {
        {0x01, 6, 0xffffffff}, {0x02, 6, 65534}, {0x04, 4, 0xffffffff}, {0x10, 6, 0xffffffff}, {0x20, 0, 0xffffffff}};
    QByteArray liste(4, '\0');
    liste[0] = 2; // version
    for (const Eintrag& e : eintraege)
        liste.append(reinterpret_cast<const char*>(&e), sizeof e);
    // When the file system refuses a default list the test is skipped, not failed.
    if (::setxattr(QFile::encodeName(ordner).constData(), "system.posix_acl_default", liste.constData(),
                   size_t(liste.size()), 0) != 0)
        QSKIP("Das Dateisystem des temporären Ordners kennt keine Zugriffslisten.");
    const QString ziel = ordner + u"/export.csv"_s;
    const plattform::DateiFehler f = passwortdatei::ausgabeSchreiben(
        ziel, [](plattform::Schreiber& s, QString&) { return s.schreiben("neu"); }, false);
    QVERIFY2(f.ok(), qPrintable(f.meldung()));
    // getxattr returning -1 with ENODATA means the new file has no access list of its own, so the
    // folder's default was not inherited.
    QCOMPARE(::getxattr(QFile::encodeName(ziel).constData(), "system.posix_acl_access", nullptr, 0), ssize_t(-1));
    QCOMPARE(errno, ENODATA);
    // The mask keeps Qt's user, group and other bits and drops the owner bits, which Qt reports
    // separately; only the user's read and write may be set.
    QCOMPARE(QFileInfo(ziel).permissions() & 0x0FFF, QFileDevice::ReadUser | QFileDevice::WriteUser);
}

void TestAusgabedatei::resteEinesAbgebrochenenLaufs()
{
    // A killed export's temporary file (every password in it), one being written right now, an
    // old one of another target, and an old file of the user's own (0644) under such a name.
    const QString alt = pfad(u".export.csv.ausgabe-AbC123"_s);
    const QString frisch = pfad(u".export.csv.ausgabe-XyZ789"_s);
    const QString anderes = pfad(u".anders.csv.ausgabe-Old111"_s);
    const QString eigenes = pfad(u".export.csv.ausgabe-Kopie1"_s);
    // Every file gets the same content; only eigenes is 0644, the others 0600.
    for (const QString& p : {alt, frisch, anderes, eigenes}) {
        QVERIFY(testhilfe::schreiben(p, "Passwörter"));
        QCOMPARE(::chmod(QFile::encodeName(p).constData(), p == eigenes ? 0644 : 0600), 0);
    }
    // Both the access and the modification time are set one hour back; frisch keeps the current
    // time.
    const struct timespec vorEinerStunde[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
    for (const QString& p : {alt, anderes, eigenes})
        QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(p).constData(), vorEinerStunde, 0), 0);
    const plattform::DateiFehler f = passwortdatei::ausgabeSchreiben(
        pfad(u"export.csv"_s), [](plattform::Schreiber& s, QString&) { return s.schreiben("neu"); }, false);
    QVERIFY2(f.ok(), qPrintable(f.meldung()));
    // Only the old 0600 file of the same target is removed. The fresh one, the one of another
    // target and the user's own 0644 file all remain.
    QVERIFY(!QFileInfo::exists(alt));
    QVERIFY(QFileInfo::exists(frisch));
    QVERIFY(QFileInfo::exists(anderes));
    QVERIFY(QFileInfo::exists(eigenes));
}

QTEST_GUILESS_MAIN(TestAusgabedatei)
#include "tst_ausgabedatei.moc"
