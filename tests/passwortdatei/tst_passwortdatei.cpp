// The file operations of the engine on real files in a temporary folder. Expected bytes come
// from the test's own file builder (dateibauer), never from the engine.
#include "dateibauer.h"

#include "dialoge/dateimeldungen.h"
#include "passwortdatei/offenedatei.h"
#include "passwortdatei/passwortdatei.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <QScopeGuard>

#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;
using namespace passwortdatei;
using testhilfe::EintragDaten;
using testhilfe::KopfDaten;

namespace {
// Every date in these tests is written and read in this form, e.g. 05.Dez.2026.
const QLocale Deutsch(QLocale::German, QLocale::Germany);

// The builder's record for an entry with this label: fixed other fields, a password derived from
// the label, date 46361.0 (5 Dec 2026) and database number 4711 by default. Passing another id,
// such as 17, makes the record foreign to a header numbered 4711.
EintragDaten eintrag(const QByteArray& bezeichnung, double datum = 46361.0, std::int16_t id = 4711)
{
    EintragDaten e;
    e.datenbankId = id;
    e.datum = datum;
    e.kategorie = "Bank";
    e.felder = {{0, bezeichnung},       {2, "max"},  {3, "pw-" + bezeichnung}, {4, "K-1"}, {5, "https://example.org"},
                {6, "max@example.org"}, {7, "Notiz"}};
    return e;
}

// The engine's row with the same content as eintrag(); column 8 holds the date text. datum is
// parsed from that text and the optional is dereferenced unchecked, so the text must be a date the
// German format can read.
Zeile zeile(const QString& bezeichnung, const QString& datum = u"05.Dez.2026"_s)
{
    Zeile z{bezeichnung,          u"Bank"_s,  u"max"_s, u"pw-"_s + bezeichnung, u"K-1"_s, u"https://example.org"_s,
            u"max@example.org"_s, u"Notiz"_s, datum};
    z.datum = datumsWert(*DatumsFormat(Deutsch).lesen(datum));
    return z;
}
} // namespace

class TestPasswortdatei : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void neueDateiHatDenBeschriebenenKopf();
    void neueDateiUeberschreibtNurAufWunsch();
    void neueDateiMitZuLangenWertenWirdAbgelehnt();
    void speichernSchreibtDieErwartetenBytes();
    void speichernUndLadenBehaltenFeldinhalte_data();
    void speichernUndLadenBehaltenFeldinhalte();
    void speichernLehntZuLangeZellenAbUndLaesstDieDateiStehen();
    void speichernBehaeltKopfUndLoeschtMittlerenEintrag();
    void speichernEinerLeerenTabelle();
    void zeileOhneDatumWirdTrotzdemGespeichert();
    void ladenErkenntFremdeDatensaetze();
    void ladenEinerDateiOhneEintraege();
    void ladenEinesAbgeschnittenenLetztenSatzes();
    void fremdeUndAngehaengteBytesUeberlebenDasSpeichern_data();
    void fremdeUndAngehaengteBytesUeberlebenDasSpeichern();
    void zeichenAusserhalbDerCodeseiteWerdenAbgelehnt_data();
    void zeichenAusserhalbDerCodeseiteWerdenAbgelehnt();
    void durchlaufZeigtDieZeilenDesLadens_data();
    void durchlaufZeigtDieZeilenDesLadens();
    void datumUeberlebtJedesGebietsschema_data();
    void datumUeberlebtJedesGebietsschema();
    void ladenMeldetDefekteCodes();
    void dateiPruefen_data();
    void dateiPruefen();
    void zugangPruefen_data();
    void zugangPruefen();
    void kopfDerNichtDekodiertIstNieGueltig();
    void einstellungenSpeichern();
    void einstellungenSpeichernMitUngueltigenMinuten();
    void zugangsdatenAendernNurBezeichnung();
    void zugangsdatenAendernMitFalschemAltenKennwort();
    void zugangsdatenAendernOhneKennwort();
    void beispielAusDerDokumentation();

private:
    QString pfad(const QString& name = u"test.passwort"_s) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

// The folder is shared by every test function. init removes its files, hidden ones included, so
// each function starts without a password file; subfolders are not removed.
void TestPasswortdatei::init()
{
    QVERIFY(m_dir.isValid());
    for (const QString& name : QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System))
        QFile::remove(m_dir.filePath(name));
}

void TestPasswortdatei::neueDateiHatDenBeschriebenenKopf()
{
    // 18:00:07 on 5 Dec 2026; the seven seconds also select the database number that is drawn.
    const QDateTime jetzt(QDate(2026, 12, 5), QTime(18, 0, 7));
    const Ergebnis e = OffeneDatei(pfad()).anlegen({u"Meine Daten"_s, u"Max"_s, u"pw"_s, jetzt}, false);
    QVERIFY(e.ok());
    QCOMPARE(dialoge::meldungText(e), u"Eine neue Datenbank wurde erstellt."_s);

    const QByteArray b = testhilfe::lesen(pfad());
    // A new file is the 937-byte header and nothing else.
    QCOMPARE(b.size(), 937);
    // The signature sits at 308, followed by 619 blanks up to byte 937.
    QCOMPARE(b.mid(308, 10), QByteArray("SN-39216XP"));
    QCOMPARE(b.mid(318, 619), QByteArray(619, ' '));
    // The label starts at 46 and is padded with blanks to 50 bytes.
    QCOMPARE(b.mid(46, 50), QByteArray("Meine Daten").leftJustified(50, ' '));
    QCOMPARE(testhilfe::int16Lesen(b, 218), std::int16_t(30));
    // Creation time at 220: 46361 for the day, 0.75 for 18:00 and 7/86400 for the seconds.
    QCOMPARE(testhilfe::doubleLesen(b, 220), 46361.75 + 7.0 / 86400.0);
    // The 40 bytes from 228 on are all zero.
    for (int i = 0; i < 40; ++i)
        QCOMPARE(int(b[228 + i]), 0);
    // The database number at 96 is drawn from the second of the creation time, here
    // datenbankIdZiehen(7).
    const int id = testhilfe::int16Lesen(b, 96);
    QVERIFY(id >= 0 && id <= 31999);
    QCOMPARE(id, int(datenbankIdZiehen(7)));
    // Password codes start at 98 and user name codes at 158. The user name has 30 positions, so
    // its last one sits at 158 + 2·29 and holds a blank after "Max".
    QCOMPARE(int(testhilfe::int16Lesen(b, 98)), 'p' * testhilfe::F_Kennwort);
    QCOMPARE(int(testhilfe::int16Lesen(b, 158)), 'M' * testhilfe::F_Benutzer);
    QCOMPARE(int(testhilfe::int16Lesen(b, 158 + 2 * 29)), ' ' * testhilfe::F_Benutzer);
    struct stat st
    {};
    QCOMPARE(::stat(QFile::encodeName(pfad()).constData(), &st), 0);
    // A new file is created with mode 0600.
    QCOMPARE(st.st_mode & 07777, 0600u);
    // No file named yxy.yxy is left in the folder.
    QVERIFY(!QFileInfo::exists(pfad(u"yxy.yxy"_s)));

    // The database number is drawn from the second and always within range.
    for (int s = 0; s < 60; ++s)
        QVERIFY(datenbankIdZiehen(s) >= 0 && datenbankIdZiehen(s) <= 31999);
}

void TestPasswortdatei::neueDateiUeberschreibtNurAufWunsch()
{
    QVERIFY(testhilfe::schreiben(pfad(), "vorher"));
    // Without overwrite, an existing file yields Vorhanden and keeps its bytes.
    QCOMPARE(OffeneDatei(pfad()).anlegen({u"a"_s, u"b"_s, u"c"_s}, false).status, Status::Vorhanden);
    QCOMPARE(testhilfe::lesen(pfad()), QByteArray("vorher"));
    QVERIFY(OffeneDatei(pfad()).anlegen({u"a"_s, u"b"_s, u"c"_s}, true).ok());
    // With overwrite it is replaced by a fresh 937-byte header.
    QCOMPARE(QFileInfo(pfad()).size(), 937);

    const Ergebnis fehlt =
        OffeneDatei(m_dir.filePath(u"gibtesnicht/neu.passwort"_s)).anlegen({u"a"_s, u"b"_s, u"c"_s}, false);
    // A missing parent folder is a write error; the message puts the reason after "\r(".
    QCOMPARE(fehlt.status, Status::SchreibFehler);
    QVERIFY(dialoge::meldungText(fehlt).startsWith(u"Datenbank konnte nicht korrekt erstellt werden!\r("_s));
}

void TestPasswortdatei::neueDateiMitZuLangenWertenWirdAbgelehnt()
{
    // 51 characters in the label or 31 in the user name are refused as Ungueltig before any file
    // is created.
    QCOMPARE(OffeneDatei(pfad()).anlegen({QString(51, u'x'), u"b"_s, u"c"_s}, false).status, Status::Ungueltig);
    QCOMPARE(OffeneDatei(pfad()).anlegen({u"a"_s, QString(31, u'x'), u"c"_s}, false).status, Status::Ungueltig);
    QVERIFY(!QFileInfo::exists(pfad()));
    // Exactly 50 characters fill the label without a trailing blank.
    QVERIFY(OffeneDatei(pfad()).anlegen({QString(50, u'L'), u"b"_s, u"c"_s}, false).ok());
    QCOMPARE(testhilfe::lesen(pfad()).mid(46, 50), QByteArray(50, 'L'));
}

void TestPasswortdatei::speichernSchreibtDieErwartetenBytes()
{
    const KopfDaten kopf;
    QVERIFY(testhilfe::schreiben(pfad(), testhilfe::datei(kopf, {})));
    const std::vector<Zeile> zeilen = {zeile(u"eins"_s), zeile(u"zwei"_s), zeile(u"drei"_s)};
    // Three rows saved over a file that holds only the default header.
    QVERIFY(OffeneDatei(pfad()).eintraegeSpeichern(zeilen).ok());

    const QByteArray erwartet = testhilfe::datei(kopf, {eintrag("eins"), eintrag("zwei"), eintrag("drei")});
    const QByteArray b = testhilfe::lesen(pfad());
    // 937 + 3·956 = 3805: the header plus three slots of 956 bytes each.
    QCOMPARE(b.size(), 3805);
    // A slot is 19 filler bytes followed by a 937-byte record, so the second record starts at 937
    // + 956 + 19 = 1912.
    QCOMPARE(b.mid(1912, 937), testhilfe::eintrag(eintrag("zwei")));
    QCOMPARE(b, erwartet);
    QVERIFY(!QFileInfo::exists(pfad(u"yxy.yxy"_s)));
}

void TestPasswortdatei::speichernUndLadenBehaltenFeldinhalte_data()
{
    QTest::addColumn<int>("spalte");
    QTest::addColumn<QString>("gespeichert");
    QTest::addColumn<QByteArray>("bytes"); // expected Windows-1252 content of the field
    QTest::addColumn<QString>("geladen");

    QTest::addRow("Kategorie mit 20 Zeichen wird auf 15 gekürzt")
        << 1 << u"ABCDEFGHIJKLMNOPQRST"_s << QByteArray("ABCDEFGHIJKLMNO") << u"ABCDEFGHIJKLMNO"_s;
    QTest::addRow("ä, € und Fragezeichen in der Webseite")
        << 5 << u"ä€?.de"_s << QByteArray("\xE4\x80?.de") << u"ä€?.de"_s;
    QTest::addRow("Bezeichnung mit genau 50 Zeichen")
        << 0 << QString(50, u'B') << QByteArray(50, 'B') << QString(50, u'B');
    QTest::addRow("sonstiges mit genau 150 Zeichen")
        << 7 << QString(150, u's') << QByteArray(150, 's') << QString(150, u's');
    QTest::addRow("führende Blanks werden gespeichert und beim Laden entfernt")
        << 2 << u"  max  "_s << QByteArray("  max  ") << u"max"_s;
}

void TestPasswortdatei::speichernUndLadenBehaltenFeldinhalte()
{
    QFETCH(int, spalte);
    QFETCH(QString, gespeichert);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, geladen);

    QVERIFY(testhilfe::schreiben(pfad(), testhilfe::datei({}, {})));
    Zeile z = zeile(u"x"_s);
    // Column 1 is the category, which the builder keeps apart from the numbered fields; every
    // other column is used as the builder's field number.
    z[spalte] = gespeichert;
    QVERIFY(OffeneDatei(pfad()).eintraegeSpeichern({z}).ok());

    EintragDaten e = eintrag("x");
    if (spalte == 1)
        e.kategorie = bytes;
    else
        e.felder[spalte] = bytes;
    // The only record starts at 937 + 19 = 956.
    QCOMPARE(testhilfe::lesen(pfad()).mid(956, 937), testhilfe::eintrag(e));

    const Ladung l = OffeneDatei(pfad()).laden(DatumsFormat(Deutsch));
    QVERIFY(l.ergebnis.ok());
    QVERIFY(l.fehlerfrei);
    QCOMPARE(l.zeilen.size(), std::size_t(1));
    QCOMPARE(l.zeilen[0][spalte], geladen);
    // Column 8, the date, shows the stored day in the German cell form.
    QCOMPARE(l.zeilen[0][8], u"05.Dez.2026"_s);
}

void TestPasswortdatei::speichernLehntZuLangeZellenAbUndLaesstDieDateiStehen()
{
    const QByteArray vorher = testhilfe::datei({}, {eintrag("alt")});
    QVERIFY(testhilfe::schreiben(pfad(), vorher));
    Zeile z = zeile(u"neu"_s);
    // 151 characters in column 7 (sonstiges), one more than it holds.
    z[7] = QString(151, u'n');
    // The first row is valid, yet the whole save is refused because of the second one, and the
    // file keeps its old bytes.
    const Ergebnis e = OffeneDatei(pfad()).eintraegeSpeichern({zeile(u"a"_s), z});
    QCOMPARE(e.status, Status::Ungueltig);
    QVERIFY2(
        dialoge::meldungText(e).contains(u"Eintrag „neu“, Spalte „sonstiges“: der Text ist länger als 150 Zeichen"_s),
        qPrintable(dialoge::meldungText(e)));
    QCOMPARE(testhilfe::lesen(pfad()), vorher);
    QVERIFY(!QFileInfo::exists(pfad(u"yxy.yxy"_s)));
}

void TestPasswortdatei::speichernBehaeltKopfUndLoeschtMittlerenEintrag()
{
    KopfDaten kopf;
    // Header options and the auto-logout time are set, so a save that rewrote the header would
    // show up in the comparison.
    kopf.optionen[3] = 1;
    kopf.autoLogout = 12;
    QVERIFY(testhilfe::schreiben(pfad(), testhilfe::datei(kopf, {eintrag("a"), eintrag("b"), eintrag("c")})));
    Ladung l = OffeneDatei(pfad()).laden(DatumsFormat(Deutsch));
    QCOMPARE(l.zeilen.size(), std::size_t(3));
    // Drops the middle row, "b".
    l.zeilen.erase(l.zeilen.begin() + 1);
    QVERIFY(OffeneDatei(pfad()).eintraegeSpeichern(l.zeilen).ok());
    QCOMPARE(testhilfe::lesen(pfad()), testhilfe::datei(kopf, {eintrag("a"), eintrag("c")}));
    // 937 + 2·956 = 2849.
    QCOMPARE(QFileInfo(pfad()).size(), 2849);
}

void TestPasswortdatei::speichernEinerLeerenTabelle()
{
    const QByteArray kopf = testhilfe::kopf({});
    QVERIFY(testhilfe::schreiben(pfad(), testhilfe::datei({}, {eintrag("a")})));
    // With no rows the file is cut back to the header alone.
    QVERIFY(OffeneDatei(pfad()).eintraegeSpeichern({}).ok());
    QCOMPARE(testhilfe::lesen(pfad()), kopf);
}

void TestPasswortdatei::zeileOhneDatumWirdTrotzdemGespeichert()
{
    // The tampered row has no date; it is written like every other row (as day 0).
    QVERIFY(testhilfe::schreiben(pfad(), testhilfe::datei({}, {})));
    // The second row's date text is 05.12.2026; the row is stored by its date value and loads back
    // in the cell form 05.Dez.2026.
    QVERIFY(OffeneDatei(pfad()).eintraegeSpeichern({manipulierteZeile(), zeile(u"b"_s, u"05.12.2026"_s)}).ok());
    const Ladung l = OffeneDatei(pfad()).laden(DatumsFormat(Deutsch));
    QCOMPARE(l.zeilen.size(), std::size_t(2));
    QCOMPARE(l.zeilen[0][0], u"WARNUNG"_s);
    // Day 0 shows as 30 Dec 1899.
    QCOMPARE(l.zeilen[0][8], u"30.Dez.1899"_s);
    QCOMPARE(l.zeilen[1][8], u"05.Dez.2026"_s);
}

void TestPasswortdatei::ladenErkenntFremdeDatensaetze()
{
    KopfDaten kopf;
    // The header's number matches eintrag's default id, so only the record with id 17 is foreign.
    kopf.datenbankId = 4711;
    QVERIFY(testhilfe::schreiben(pfad(), testhilfe::datei(kopf, {eintrag("eigen"), eintrag("fremd", 46361.0, 17)})));
    const Ladung l = OffeneDatei(pfad()).laden(DatumsFormat(Deutsch));
    QVERIFY(l.ergebnis.ok());
    QCOMPARE(l.zeilen.size(), std::size_t(2));
    // manipuliert counts the foreign rows.
    QCOMPARE(l.manipuliert, 1);
    QCOMPARE(l.zeilen[0][0], u"eigen"_s);
    // A foreign row shows only the warning, '?' in its other cells and no date.
    const Zeile erwartet = {
        u"WARNUNG"_s, u"Datensatz wurde manipuliert!"_s, u"?"_s, u"?"_s, u"?"_s, u"?"_s, u"?"_s, u"?"_s, QString()};
    QCOMPARE(l.zeilen[1].zellen, erwartet.zellen);
    // The row keeps the slot (filler and record) as it stands in the file.
    QCOMPARE(l.zeilen[1].fremd, testhilfe::lesen(pfad()).mid(937 + 956, 956));
}

void TestPasswortdatei::fremdeUndAngehaengteBytesUeberlebenDasSpeichern_data()
{
    QTest::addColumn<QByteArray>("datei");
    QTest::addColumn<int>("fremdeZeilen");

    KopfDaten kopf;
    const QByteArray zwei = testhilfe::datei(kopf, {eintrag("a"), eintrag("b")});
    QByteArray kopfGekippt = zwei;
    kopfGekippt[96] = char(kopfGekippt[96] ^ 0x01); // one bit of the header's database number
    // After the header's number changes, neither record matches it, so both load as foreign.
    QTest::addRow("ein gekipptes Bit in der Datenbanknummer") << kopfGekippt << 2;
    QTest::addRow("ein fremder Datensatz zwischen eigenen")
        << testhilfe::datei(kopf, {eintrag("a"), eintrag("fremd", 46361.0, 17), eintrag("c")}) << 1;
    // A fixed byte pattern, so the appended slots are not valid records and come out the same on
    // every run.
    QByteArray muell(3 * 956, '\0');
    for (int i = 0; i < muell.size(); ++i)
        muell[i] = char((i * 131 + 7) % 251);
    // 3·956 appended bytes form three whole slots and load as three foreign rows.
    QTest::addRow("drei angehängte Slots Datenmüll") << zwei + muell << 3;
    // 500 bytes make no whole slot and give no row.
    QTest::addRow("angehängte Bytes, die kein ganzer Slot sind") << zwei + muell.left(500) << 0;
    // Cutting 700 bytes off zwei (2849 bytes) leaves 2149: one whole slot and 256 bytes after it.
    QTest::addRow("Datei mitten im letzten Datensatz abgeschnitten") << zwei.left(zwei.size() - 700) << 0;
    QTest::addRow("nur ein paar Bytes nach dem letzten Datensatz") << zwei + QByteArray("xyz") << 0;
    QByteArray beschaedigt = zwei;
    // Flips the top bit of one byte among the second record's codes; the row loads with a defect
    // but does not count as foreign.
    beschaedigt[937 + 956 + 19 + 227 + 3] = char(beschaedigt[937 + 956 + 19 + 227 + 3] ^ 0x80);
    QTest::addRow("ein beschädigter Code in einem eigenen Datensatz") << beschaedigt << 0;
    QByteArray ohneDatum = zwei;
    // The first record's date (record offset 2) is replaced by eight 0xFF bytes, which are no
    // valid date; this row does not count as foreign either.
    ohneDatum.replace(937 + 19 + 2, 8, QByteArray(8, '\xff'));
    QTest::addRow("ein eigener Datensatz ohne gültiges Datum") << ohneDatum << 0;
}

void TestPasswortdatei::fremdeUndAngehaengteBytesUeberlebenDasSpeichern()
{
    QFETCH(QByteArray, datei);
    QFETCH(int, fremdeZeilen);
    QVERIFY(testhilfe::schreiben(pfad(), datei));
    Ladung l = OffeneDatei(pfad()).laden(DatumsFormat(Deutsch));
    QVERIFY(l.ergebnis.ok());
    QCOMPARE(l.manipuliert, fremdeZeilen);

    // A new entry is added the way every program adds one: load, append, rewrite.
    l.zeilen.push_back(zeile(u"neu"_s));
    QVERIFY(OffeneDatei(pfad()).eintraegeSpeichern(l.zeilen).ok());
    const QByteArray danach = testhilfe::lesen(pfad());

    // Every slot of the old file and its trailing bytes stand unchanged in the new one.
    const qsizetype slotAnzahl = (datei.size() - 937) / 956;
    for (qsizetype i = 0; i < slotAnzahl; ++i) {
        const QByteArray slot = datei.mid(937 + i * 956, 956);
        // Each old slot has to appear somewhere after the header, not necessarily at its old
        // offset.
        QVERIFY2(danach.indexOf(slot) >= 937, qPrintable(u"Slot %1 fehlt"_s.arg(i)));
    }
    const qsizetype rest = (datei.size() - 937) % 956;
    // The rest, the bytes after the last whole slot, stays at the end of the file.
    QCOMPARE(danach.right(rest), datei.right(rest));
    // Exactly one slot of 956 bytes is added, whatever the file held before.
    QCOMPARE(danach.size(), datei.size() + 956);
    const Ladung wieder = OffeneDatei(pfad()).laden(DatumsFormat(Deutsch));
    QCOMPARE(wieder.zeilen.size(), l.zeilen.size());
    // A second load counts the same foreign rows.
    QCOMPARE(wieder.manipuliert, fremdeZeilen);
}

void TestPasswortdatei::zeichenAusserhalbDerCodeseiteWerdenAbgelehnt_data()
{
    QTest::addColumn<int>("spalte");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("feld");
    // Each message names the column and the character; for the Japanese category the code (U+9280)
    // is added, and the direction override is named only by its code.
    QTest::addRow("kyrillisches Passwort") << 3 << u"мойпароль"_s << u"„Passwort“ steht das Zeichen „м“"_s;
    QTest::addRow("Omega in der Webseite") << 5 << u"ä€Ω.de"_s << u"„Webseite“ steht das Zeichen „Ω“"_s;
    QTest::addRow("Emoji in der Bezeichnung") << 0 << u"Bank 🔒"_s << u"„Bezeichnung“ steht das Zeichen „🔒“"_s;
    QTest::addRow("Kategorie auf Japanisch") << 1 << u"銀行"_s << u"„Kategorie“ steht das Zeichen „銀“ (U+9280)"_s;
    QTest::addRow("Richtungsumkehr nur mit ihrem Code genannt")
        << 7 << u"abc\u202Edef"_s << u"„sonstiges“ steht das Zeichen U+202E,"_s;
}

void TestPasswortdatei::zeichenAusserhalbDerCodeseiteWerdenAbgelehnt()
{
    QFETCH(int, spalte);
    QFETCH(QString, text);
    QFETCH(QString, feld);
    const QByteArray vorher = testhilfe::datei({}, {eintrag("alt")});
    QVERIFY(testhilfe::schreiben(pfad(), vorher));
    Zeile z = zeile(u"neu"_s);
    z[spalte] = text;
    // A valid first row and a rejected second one: the save is refused and the file stays
    // unchanged.
    const Ergebnis e = OffeneDatei(pfad()).eintraegeSpeichern({zeile(u"a"_s), z});
    QCOMPARE(e.status, Status::Ungueltig);
    QVERIFY2(dialoge::meldungText(e).contains(feld), qPrintable(dialoge::meldungText(e)));
    QCOMPARE(testhilfe::lesen(pfad()), vorher);

    // The header's texts are refused the same way, by creating and by changing the access data.
    const Ergebnis neu = OffeneDatei(pfad(u"neu.passwort"_s)).anlegen({u"Test"_s, u"Max"_s, u"пароль"_s}, false);
    QCOMPARE(neu.status, Status::Ungueltig);
    QVERIFY(!QFileInfo::exists(pfad(u"neu.passwort"_s)));
    QVERIFY(testhilfe::schreiben(pfad(), testhilfe::datei({}, {})));
    // The order is label, user name, old password, new password; the new password is the one
    // refused.
    const Ergebnis zugang = OffeneDatei(pfad()).zugangsdatenAendern({u"Test"_s, u"Max"_s, u"Geheim"_s, u"пароль"_s});
    QCOMPARE(zugang.status, Status::Ungueltig);
    QVERIFY2(dialoge::meldungText(zugang).contains(u"„п“"_s), qPrintable(dialoge::meldungText(zugang)));
    QCOMPARE(testhilfe::lesen(pfad()), testhilfe::datei({}, {}));
}

void TestPasswortdatei::ladenEinerDateiOhneEintraege()
{
    QVERIFY(testhilfe::schreiben(pfad(), testhilfe::datei({}, {})));
    const Ladung l = OffeneDatei(pfad()).laden();
    QVERIFY(l.ergebnis.ok());
    // A file that holds only the header reports that it has no entries.
    QVERIFY(!l.hatEintraege);
    QVERIFY(l.zeilen.empty());
}

void TestPasswortdatei::ladenEinesAbgeschnittenenLetztenSatzes()
{
    const QByteArray voll = testhilfe::datei({}, {eintrag("a"), eintrag("zweiter")});
    // Cut inside the password field of the second entry: what remains is no entry (it would be
    // saved as one with made-up blanks); the load says it is not error free.
    QVERIFY(testhilfe::schreiben(pfad(), voll.left(1912 + 235)));
    const Ladung l = OffeneDatei(pfad()).laden(DatumsFormat(Deutsch));
    QVERIFY(l.ergebnis.ok());
    QVERIFY(!l.fehlerfrei);
    QCOMPARE(l.zeilen.size(), std::size_t(1));
    QCOMPARE(l.zeilen[0][0], u"a"_s);

    // A few bytes of a record (less than its date) add no row.
    QVERIFY(testhilfe::schreiben(pfad(), voll.left(1912 + 5)));
    const Ladung kurz = OffeneDatei(pfad()).laden();
    QCOMPARE(kurz.zeilen.size(), std::size_t(1));
    QVERIFY(!kurz.fehlerfrei);
}

void TestPasswortdatei::ladenMeldetDefekteCodes()
{
    QByteArray b = testhilfe::datei({}, {eintrag("abc")});
    // The first record starts at 956 and its label codes at record offset 25; the second code is
    // set to 3, which gives no character.
    testhilfe::int16Setzen(b, 956 + 25 + 2, 3); // second character of the label
    QVERIFY(testhilfe::schreiben(pfad(), b));
    const Ladung l = OffeneDatei(pfad()).laden();
    QVERIFY(l.ergebnis.ok());
    QVERIFY(!l.fehlerfrei);
    QCOMPARE(l.zeilen.at(0)[0], u"ac"_s);
}

void TestPasswortdatei::dateiPruefen_data()
{
    QTest::addColumn<QByteArray>("inhalt"); // "-" for no file at all
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("meldungsanfang");

    // A missing file and an empty file both count as not found.
    QTest::addRow("fehlende Datei") << QByteArray("-") << int(Status::NichtGefunden) << u"Die Datenbank \""_s;
    QTest::addRow("leere Datei") << QByteArray() << int(Status::NichtGefunden) << u"Die Datenbank \""_s;
    QTest::addRow("500 Bytes")
        << QByteArray(500, 'x') << int(Status::ZuKurz)
        << u"Datei enthält nicht die benötigten Daten.\rWechseln Sie die Datenbank oder erstellen Sie eine neue."_s;
    // 821 bytes is still too short, while 822 bytes of 'x' pass even though they are no password
    // file.
    QTest::addRow("821 Bytes") << QByteArray(821, 'x') << int(Status::ZuKurz) << u"Datei enthält"_s;
    QTest::addRow("822 Bytes ohne Passwortdatei zu sein") << QByteArray(822, 'x') << int(Status::Ok) << QString();
    QTest::addRow("benannte Pipe blockiert nicht")
        << QByteArray("fifo") << int(Status::NichtLesbar) << u"Wechseln Sie die Datenbank"_s;
    QTest::addRow("Socket mit deutschem Fehlertext")
        << QByteArray("socket") << int(Status::NichtLesbar)
        << u"Wechseln Sie die Datenbank oder erstellen Sie eine neue.\r(An diesem Pfad steht ein Gerät oder Socket, "
           u"keine Datei)"_s;
}

void TestPasswortdatei::dateiPruefen()
{
    QFETCH(QByteArray, inhalt);
    QFETCH(int, status);
    QFETCH(QString, meldungsanfang);
    // Only the socket row opens a socket. The scope guard closes it on every exit, including the
    // early return of a failed QCOMPARE.
    const int sock = inhalt == "socket" ? ::socket(AF_UNIX, SOCK_STREAM, 0) : -1;
    const auto socketSchliessen = qScopeGuard([sock] {
        if (sock >= 0)
            ::close(sock);
    });
    if (inhalt == "fifo") {
        QCOMPARE(::mkfifo(QFile::encodeName(pfad()).constData(), 0600), 0);
    } else if (inhalt == "socket") {
        // Zero-initialized, so the copied path stays null-terminated as long as it is shorter than
        // sun_path, which the QVERIFY requires.
        sockaddr_un adresse{};
        adresse.sun_family = AF_UNIX;
        const QByteArray n = QFile::encodeName(pfad());
        QVERIFY(size_t(n.size()) < sizeof adresse.sun_path);
        std::memcpy(adresse.sun_path, n.constData(), size_t(n.size()));
        // bind creates the socket file at the path that the check then examines.
        QCOMPARE(::bind(sock, reinterpret_cast<const sockaddr*>(&adresse), sizeof adresse), 0);
    } else if (inhalt != "-")
        QVERIFY(testhilfe::schreiben(pfad(), inhalt));
    // For the pipe row the call has to return instead of blocking on a FIFO that has no writer.
    const Ergebnis e = passwortdatei::dateiPruefen(pfad());
    QCOMPARE(int(e.status), status);
    QVERIFY2(dialoge::meldungText(e).startsWith(meldungsanfang), qPrintable(dialoge::meldungText(e)));
    // A missing file is reported with its native path and is not created.
    if (inhalt == "-") {
        QCOMPARE(dialoge::meldungText(e),
                 u"Die Datenbank \"%1\" wurde nicht gefunden.\rWechseln Sie zu einer anderen Datenbank "
                 u"oder erstellen Sie eine neue."_s.arg(QDir::toNativeSeparators(pfad())));
        QVERIFY(!QFileInfo::exists(pfad()));
    }
}

void TestPasswortdatei::zugangPruefen_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kennwort");
    QTest::addColumn<bool>("gueltig");
    // The builder's default header accepts the name Max with the password Geheim.
    QTest::addRow("genau wie gespeichert") << u"Max"_s << u"Geheim"_s << true;
    // The name is compared ignoring letter case and surrounding blanks.
    QTest::addRow("Name klein mit Blanks davor und danach") << u" max "_s << u"Geheim"_s << true;
    // The password is compared ignoring surrounding blanks, but letter case counts.
    QTest::addRow("Passwort mit Blanks davor und danach") << u"MAX"_s << u"  Geheim "_s << true;
    QTest::addRow("Passwort in anderer Schreibweise wird abgelehnt") << u"Max"_s << u"geheim"_s << false;
    QTest::addRow("falscher Name") << u"Moritz"_s << u"Geheim"_s << false;
    // An empty password is refused when one is stored.
    QTest::addRow("leeres Passwort") << u"Max"_s << QString() << false;
}

void TestPasswortdatei::zugangPruefen()
{
    QFETCH(QString, name);
    QFETCH(QString, kennwort);
    QFETCH(bool, gueltig);
    QVERIFY(testhilfe::schreiben(pfad(), testhilfe::datei({}, {})));
    const KopfErgebnis k = OffeneDatei(pfad()).kopfLesen();
    QVERIFY(k.ergebnis.ok());
    QCOMPARE(passwortdatei::zugangPruefen(k.kopf, name, kennwort), gueltig);
    // The default header has a password.
    QVERIFY(!ohneKennwort(k.kopf));
}

void TestPasswortdatei::kopfDerNichtDekodiertIstNieGueltig()
{
    QByteArray fremd(900, '\xFF'); // codes -1 everywhere
    QVERIFY(testhilfe::schreiben(pfad(), fremd));
    KopfErgebnis k = OffeneDatei(pfad()).kopfLesen();
    QVERIFY(k.ergebnis.ok());
    QVERIFY(!k.kopf.signaturGueltig());
    // A header with a failed signature grants no access, even with an empty name and password, and
    // never counts as having no password.
    QVERIFY(!passwortdatei::zugangPruefen(k.kopf, QString(), QString()));
    QVERIFY(!ohneKennwort(k.kopf));

    KopfDaten ungeschuetzt;
    ungeschuetzt.kennwort = "";
    QVERIFY(testhilfe::schreiben(pfad(), testhilfe::datei(ungeschuetzt, {})));
    k = OffeneDatei(pfad()).kopfLesen();
    // With an empty stored password the header counts as unprotected, and any name with a password
    // of only blanks passes.
    QVERIFY(ohneKennwort(k.kopf));
    QVERIFY(passwortdatei::zugangPruefen(k.kopf, u"max"_s, u"  "_s));
    // The signature is compared exactly, letter case included.
    KopfDaten klein;
    klein.signatur = "sn-39216XP";
    QVERIFY(testhilfe::schreiben(pfad(), testhilfe::datei(klein, {})));
    QVERIFY(!OffeneDatei(pfad()).kopfLesen().kopf.signaturGueltig());
}

void TestPasswortdatei::einstellungenSpeichern()
{
    const std::vector<EintragDaten> eintraege = {eintrag("a"), eintrag("b")};
    KopfDaten kopf;
    kopf.optionen[15] = 1; // ignored when read, left as it is
    QVERIFY(testhilfe::schreiben(pfad(), testhilfe::datei(kopf, eintraege)));
    // Eleven switches, of which only 3 and 10 are set; header option 15 lies outside the eleven
    // written and keeps its 1.
    std::array<bool, 11> optionen{};
    optionen[3] = true;
    optionen[10] = true;
    // The minutes come as text: "10" becomes the auto-logout time.
    QVERIFY(passwortdatei::OffeneDatei(pfad()).einstellungenSpeichern(optionen, u"10"_s).ok());

    kopf.optionen[3] = 1;
    kopf.optionen[10] = 1;
    kopf.autoLogout = 10;
    QCOMPARE(testhilfe::lesen(pfad()), testhilfe::datei(kopf, eintraege));
}

void TestPasswortdatei::einstellungenSpeichernMitUngueltigenMinuten()
{
    KopfDaten kopf;
    kopf.autoLogout = 45;
    QVERIFY(testhilfe::schreiben(pfad(), testhilfe::datei(kopf, {eintrag("a")})));
    std::array<bool, 11> optionen{};
    optionen[5] = true;
    // A non-number, 40000 and empty text are each refused with Teilweise and a message. The
    // switches are still written and the auto-logout time keeps its 45.
    for (const QString& text : {u"abc"_s, u"40000"_s, QString()}) {
        const Ergebnis e = passwortdatei::OffeneDatei(pfad()).einstellungenSpeichern(optionen, text);
        QCOMPARE(e.status, Status::Teilweise);
        QVERIFY(!dialoge::meldungText(e).isEmpty());
    }
    kopf.optionen[5] = 1;
    QCOMPARE(testhilfe::lesen(pfad()), testhilfe::datei(kopf, {eintrag("a")}));
}

void TestPasswortdatei::zugangsdatenAendernNurBezeichnung()
{
    KopfDaten kopf;
    const std::vector<EintragDaten> eintraege = {eintrag("a"), eintrag("b")};
    QVERIFY(testhilfe::schreiben(pfad(), testhilfe::datei(kopf, eintraege)));
    // Same name and password, only a new label; the entries keep their bytes.
    const Ergebnis e =
        OffeneDatei(pfad()).zugangsdatenAendern({u"Neue Bezeichnung"_s, u"Max"_s, u"Geheim"_s, u"Geheim"_s});
    QVERIFY(e.ok());
    QCOMPARE(dialoge::meldungText(e), u"Geänderte Zugangsdaten wurden übernommen."_s);
    kopf.bezeichnung = "Neue Bezeichnung";
    QCOMPARE(testhilfe::lesen(pfad()), testhilfe::datei(kopf, eintraege));

    // New name in other letter case and a new password: stored as typed.
    QVERIFY(OffeneDatei(pfad()).zugangsdatenAendern({u"x"_s, u"mAX"_s, u"Geheim"_s, u"Neu"_s}).ok());
    const KopfErgebnis k = OffeneDatei(pfad()).kopfLesen();
    // The check ignores the name's case, so max matches the stored mAX, which keeps the case it
    // was typed in.
    QVERIFY(passwortdatei::zugangPruefen(k.kopf, u"max"_s, u"Neu"_s));
    QCOMPARE(k.kopf.benutzer()->left(3), u"mAX"_s);
}

void TestPasswortdatei::zugangsdatenAendernMitFalschemAltenKennwort()
{
    const QByteArray vorher = testhilfe::datei({}, {eintrag("a")});
    QVERIFY(testhilfe::schreiben(pfad(), vorher));
    // A trailing blank, another letter case and empty text: the old password must match exactly
    // here, although zugangPruefen ignores surrounding blanks.
    for (const QString& alt : {u"Geheim "_s, u"geheim"_s, QString()}) {
        const Ergebnis e = OffeneDatei(pfad()).zugangsdatenAendern({u"x"_s, u"y"_s, alt, u"z"_s});
        QCOMPARE(e.status, Status::AltesKennwortFalsch);
        QCOMPARE(dialoge::meldungText(e), u"Ihr altes Passwort stimmt nicht, Zugangsdaten wurden nicht verändert."_s);
    }
    // None of the attempts changes the file.
    QCOMPARE(testhilfe::lesen(pfad()), vorher);
}

void TestPasswortdatei::zugangsdatenAendernOhneKennwort()
{
    KopfDaten kopf;
    kopf.kennwort = "";
    QVERIFY(testhilfe::schreiben(pfad(), testhilfe::datei(kopf, {})));
    // Without a stored password an empty old password is accepted, and an empty new one leaves the
    // file without a password.
    QVERIFY(OffeneDatei(pfad()).zugangsdatenAendern({u"x"_s, u"Max"_s, QString(), QString()}).ok());
    QVERIFY(ohneKennwort(OffeneDatei(pfad()).kopfLesen().kopf));
}

void TestPasswortdatei::beispielAusDerDokumentation()
{
    // docs/dateiformat.md shows this file byte by byte.
    const QString beispiel = QStringLiteral(TRESORIA_TESTDATEN "/beispiel.passwort");
    const Ladung l = OffeneDatei(beispiel).laden(DatumsFormat(Deutsch));
    QVERIFY(l.ergebnis.ok() && l.fehlerfrei);
    QCOMPARE(l.kopf.bezeichnung(), u"Demo"_s);
    QCOMPARE(int(l.kopf.DatenbankID), 4711);
    QVERIFY(passwortdatei::zugangPruefen(l.kopf, u"Max"_s, u"pw"_s));
    QCOMPARE(l.kopf.Erstellt, 46361.75);
    Zeile erwartet = {u"abc"_s,  u"Bank"_s, u"max"_s,  u"pw1"_s,        QString(),
                      u"ä.de"_s, QString(), QString(), u"05.Dez.2026"_s};
    // datum is part of the comparison, so the expected row carries the value as well as the text.
    erwartet.datum = 46361.0;
    QCOMPARE(l.zeilen, std::vector<Zeile>{erwartet});

    // Written again by the engine it is the same file.
    QVERIFY(QFile::copy(beispiel, pfad()));
    // The copy is given owner read and write, so the engine can rewrite it in place.
    QVERIFY(QFile::setPermissions(pfad(), QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    QVERIFY(OffeneDatei(pfad()).eintraegeSpeichern(l.zeilen).ok());
    // Rewriting the loaded rows reproduces the sample byte for byte.
    QCOMPARE(testhilfe::lesen(pfad()), testhilfe::lesen(beispiel));
}

void TestPasswortdatei::durchlaufZeigtDieZeilenDesLadens_data()
{
    QTest::addColumn<QByteArray>("datei");
    const QByteArray zwei = testhilfe::datei({}, {eintrag("a"), eintrag("b")});
    QByteArray defekt = zwei;
    // The second label code of the first record is set to 3.
    testhilfe::int16Setzen(defekt, 956 + 25 + 2, 3); // a code that gives no character
    QByteArray ohneDatum = zwei;
    // Eight 0xFF bytes in the first record's date slot.
    ohneDatum.replace(956 + 2, 8, QByteArray(8, '\xff')); // NaN
    QTest::addRow("zwei Einträge") << zwei;
    QTest::addRow("fremder Datensatz") << testhilfe::datei({}, {eintrag("a"), eintrag("x", 46361.0, 17)});
    QTest::addRow("beschädigter Code") << defekt;
    QTest::addRow("Datum, das keines ist") << ohneDatum;
    QTest::addRow("Bytes nach dem letzten Eintrag") << zwei + QByteArray("xyz");
    QTest::addRow("ohne Einträge") << testhilfe::datei({}, {});
}

void TestPasswortdatei::durchlaufZeigtDieZeilenDesLadens()
{
    // Listings read row by row without keeping them; they must show exactly what a load shows.
    QFETCH(QByteArray, datei);
    QVERIFY(testhilfe::schreiben(pfad(), datei));
    const DatumsFormat format(Deutsch);
    const Ladung l = OffeneDatei(pfad()).laden(format);
    std::vector<std::array<QString, 9>> gesehen;
    // 4711 is the number own records must carry, the same as eintrag's default, so the record with
    // id 17 counts as foreign, as in a load. Cells arrive as views, and toString copies them so
    // they outlive the callback.
    const Durchlauf d = OffeneDatei(pfad()).eintraegeDurchlaufen(4711, format, [&](const ZeilenAnsicht& z) {
        std::array<QString, 9> zellen;
        for (std::size_t i = 0; i < 9; ++i)
            zellen[i] = z.zellen[i].toString();
        gesehen.push_back(zellen);
    });
    QVERIFY(d.ergebnis.ok());
    // The pass has to agree with the load on defects, on the foreign count and on every cell.
    QCOMPARE(d.fehlerfrei, l.fehlerfrei);
    QCOMPARE(d.manipuliert, l.manipuliert);
    QCOMPARE(gesehen.size(), l.zeilen.size());
    for (std::size_t i = 0; i < gesehen.size(); ++i)
        QCOMPARE(gesehen[i], l.zeilen[i].zellen);
}

void TestPasswortdatei::datumUeberlebtJedesGebietsschema_data()
{
    QTest::addColumn<QLocale>("gebiet");
    for (const char* name : {"C", "de_DE", "en_US", "ja_JP", "zh_CN", "ko_KR", "mn_MN", "sk_SK", "sl_SI", "dz_BT",
                             "fr_FR", "pl_PL", "ar_EG", "fa_IR", "th_TH"})
        QTest::addRow("%s", name) << QLocale(QString::fromLatin1(name));
}

void TestPasswortdatei::datumUeberlebtJedesGebietsschema()
{
    // Loading, adding and saving under any locale keeps every stored date; the new entry gets
    // today. Some locales' month names begin with a digit and cannot be read back from text.
    QFETCH(QLocale, gebiet);
    QVERIFY(testhilfe::schreiben(pfad(), testhilfe::datei({}, {eintrag("alt", 46361.0), eintrag("älter", 40000.0)})));
    const DatumsFormat format(gebiet);
    Ladung l = OffeneDatei(pfad()).laden(format);
    QVERIFY(l.ergebnis.ok() && l.fehlerfrei);
    // The first row shows the stored day in this locale's cell form.
    QCOMPARE(l.zeilen[0][8], format.zelle(QDate(2026, 12, 5)));
    Zeile neu = zeile(u"neu"_s);
    // The new row's date text is the short form, which some locales cannot read back; the value
    // set with it must still be the one stored.
    neu.datumSetzen(QDate::currentDate(), format.kurz(QDate::currentDate()));
    l.zeilen.push_back(neu);
    QVERIFY(OffeneDatei(pfad()).eintraegeSpeichern(l.zeilen).ok());

    const QByteArray b = testhilfe::lesen(pfad());
    // Dates at record offset 2 of slots 0, 1 and 2: bytes 958, 1914 and 2870.
    QCOMPARE(testhilfe::doubleLesen(b, 937 + 19 + 2), 46361.0);
    QCOMPARE(testhilfe::doubleLesen(b, 937 + 956 + 19 + 2), 40000.0);
    QCOMPARE(testhilfe::doubleLesen(b, 937 + 2 * 956 + 19 + 2), datumsWert(QDate::currentDate()));
}

QTEST_GUILESS_MAIN(TestPasswortdatei)
#include "tst_passwortdatei.moc"
