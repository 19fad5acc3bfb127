// Merging two files' rows: equal entries once, one side only, the same entry changed on both
// sides under each choice, tampered rows as bytes, a damaged row of the source taking the
// target's number; and the sync services' conflict copies found beside a file and moved aside.
#include "sitzung/konfliktkopien.h"
#include "sitzung/zusammenfuehrung.h"

#include "passwortdatei/format.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;
using passwortdatei::Spalte;
using sitzung::Konfliktwahl;
using sitzung::Zeile;

using Zeilen = std::vector<Zeile>;
// Registers both types with the meta-type system so they can be used as QTest data columns.
Q_DECLARE_METATYPE(Zeilen)
Q_DECLARE_METATYPE(Konfliktwahl)

namespace {

// label, user name, password, web address; the day as stored.
Zeile eintrag(const QString& bezeichnung, const QString& benutzer, const QString& passwort,
              const QString& webseite = {}, double tag = 46361.0)
{
    // Fixes every other cell of the row, so rows built here differ only in the given values and
    // the day.
    Zeile z{bezeichnung, u"Privat"_s, benutzer, passwort, QString(), webseite, QString(), QString(), u"x"_s};
    z.datum = tag;
    return z;
}

Zeile fremd(char fuellung)
{
    // Builds a tampered row as a full slot filled with one byte. Rows with the same fill compare
    // equal; rows with different fills never do.
    return passwortdatei::manipulierteZeile(QByteArray(passwortdatei::format::SlotLaenge, fuellung));
}

// "label/password" per row, "#x" for a tampered row filled with x.
QStringList kurz(const Zeilen& zeilen)
{
    // Builds a short form per row, for example "Bank/neu" for Bank2 and "#a" for fremd('a'), so
    // results can be compared as string lists.
    QStringList t;
    for (const Zeile& z : zeilen)
        t << (z.istFremd() ? QString(u"#"_s + QChar::fromLatin1(z.fremd.at(0)))
                           : QString(z[Spalte::Bezeichnung] + u'/' + z[Spalte::Passwort]));
    return t;
}

// Bank1 and Bank2 share label, user and web address but differ in password and day. Bank2 is four
// days later, so together they form a conflict in which Bank2 is the newer.
const Zeile Bank1 = eintrag(u"Bank"_s, u"anna"_s, u"alt"_s, u"bank.de"_s, 46361.0);
const Zeile Bank2 = eintrag(u"Bank"_s, u"anna"_s, u"neu"_s, u"bank.de"_s, 46365.0);
const Zeile Mail = eintrag(u"Mail"_s, u"anna"_s, u"m1"_s);
const Zeile Shop = eintrag(u"Shop"_s, u"bert"_s, u"s1"_s, u"shop.de"_s);

} // namespace

class TestZusammenfuehrung : public QObject
{
    Q_OBJECT

private slots:
    void regeln_data();
    void regeln();
    void beschaedigteZeileWirdEintragDesZiels();
    void konflikteNachNeuemLesen();
    void konfliktkopieNamen_data();
    void konfliktkopieNamen();
    void konfliktkopienFindenUndErledigen();
};

// Each row gives the target, the source, the choice for conflicts, the expected result and rows
// reported as older, and the counts of equal, conflicting and added rows.
void TestZusammenfuehrung::regeln_data()
{
    QTest::addColumn<Zeilen>("ziel");
    QTest::addColumn<Zeilen>("quelle");
    QTest::addColumn<Konfliktwahl>("wahl");
    QTest::addColumn<QStringList>("ergebnis");
    QTest::addColumn<QStringList>("aeltere");
    QTest::addColumn<int>("gleich");
    QTest::addColumn<int>("konflikte");
    QTest::addColumn<int>("hinzugefuegt");

    const auto B = Konfliktwahl::Beide;
    const auto N = Konfliktwahl::Neuere;
    Zeile mailAndererTag = Mail;
    mailAndererTag.datum = 46000.0;
    // Equality ignores order: {Mail, Shop} against {Shop, Mail} finds 2 equal rows and adds
    // nothing.
    QTest::addRow("gleich: einmal") << Zeilen{Mail, Shop} << Zeilen{Shop, Mail} << B
                                    << QStringList{u"Mail/m1"_s, u"Shop/s1"_s} << QStringList{} << 2 << 0 << 0;
    // The stored day plays no part in equality.
    QTest::addRow("gleich trotz anderem Datum")
        << Zeilen{Mail} << Zeilen{mailAndererTag} << N << QStringList{u"Mail/m1"_s} << QStringList{} << 1 << 0 << 0;
    // Rows found only in the target stay, and rows found only in the source are appended; merging
    // never deletes.
    QTest::addRow("nur eine Seite: beide bleiben, nichts gelöscht")
        << Zeilen{Mail, Bank1} << Zeilen{Shop} << B << QStringList{u"Mail/m1"_s, u"Bank/alt"_s, u"Shop/s1"_s}
        << QStringList{} << 0 << 0 << 1;
    // Each source row matches at most one target row: the second Mail is added, giving gleich 1
    // and hinzugefuegt 1.
    QTest::addRow("doppelt in der Quelle: zweimal")
        << Zeilen{Mail} << Zeilen{Mail, Mail} << B << QStringList{u"Mail/m1"_s, u"Mail/m1"_s} << QStringList{} << 1 << 0
        << 1;
    QTest::addRow("doppelt im Ziel: bleibt zweimal")
        << Zeilen{Mail, Mail} << Zeilen{Mail} << B << QStringList{u"Mail/m1"_s, u"Mail/m1"_s} << QStringList{} << 1 << 0
        << 0;
    // With Beide, Bank/alt stays in place and Bank/neu is appended and counted as added.
    QTest::addRow("beide geändert, beide behalten")
        << Zeilen{Bank1, Mail} << Zeilen{Bank2} << B << QStringList{u"Bank/alt"_s, u"Mail/m1"_s, u"Bank/neu"_s}
        << QStringList{} << 0 << 1 << 1;
    // With Neuere and a newer source row, the row is replaced in place, the old one is reported in
    // aeltere, and nothing counts as added.
    QTest::addRow("beide geändert, Quelle neuer: ersetzt am selben Platz")
        << Zeilen{Bank1, Mail} << Zeilen{Bank2} << N << QStringList{u"Bank/neu"_s, u"Mail/m1"_s}
        << QStringList{u"Bank/alt"_s} << 0 << 1 << 0;
    // When the target row is newer it stays, and the older source row is neither added nor
    // reported.
    QTest::addRow("beide geändert, Ziel neuer: bleibt, Quelle bleibt Quelle")
        << Zeilen{Bank2} << Zeilen{Bank1} << N << QStringList{u"Bank/neu"_s} << QStringList{} << 0 << 1 << 0;
    Zeile bankGleicherTag = Bank2;
    bankGleicherTag.datum = Bank1.datum;
    // On the same day Neuere cannot choose, so both rows are kept, just as with Beide.
    QTest::addRow("beide am selben Tag geändert: beide")
        << Zeilen{Bank1} << Zeilen{bankGleicherTag} << N << QStringList{u"Bank/alt"_s, u"Bank/neu"_s} << QStringList{}
        << 0 << 1 << 1;
    Zeile andererBenutzer = Bank2;
    andererBenutzer[Spalte::Benutzername] = u"ANNA2"_s;
    // Label and web address alone are enough for a conflict, even though the user names differ.
    QTest::addRow("gleiche Bezeichnung und Webseite: Konflikt")
        << Zeilen{Bank1} << Zeilen{andererBenutzer} << N << QStringList{u"Bank/neu"_s} << QStringList{u"Bank/alt"_s}
        << 0 << 1 << 0;
    Zeile grossKlein = Bank2;
    grossKlein[Spalte::Bezeichnung] = u"BANK"_s;
    grossKlein[Spalte::Webseite] = QString();
    // "BANK" against "Bank" with the same user and no web address is still a conflict, and the
    // newer row keeps its own spelling.
    QTest::addRow("Bezeichnung und Benutzer ohne Rücksicht auf Groß-/Kleinschreibung")
        << Zeilen{Bank1} << Zeilen{grossKlein} << N << QStringList{u"BANK/neu"_s} << QStringList{u"Bank/alt"_s} << 0
        << 1 << 0;
    Zeile andereBank = Bank2;
    andereBank[Spalte::Benutzername] = u"bert"_s;
    andereBank[Spalte::Webseite] = u"andere-bank.de"_s;
    // A matching label alone is not a conflict: both rows stay.
    QTest::addRow("gleiche Bezeichnung, sonst alles anders: zwei Einträge")
        << Zeilen{Bank1} << Zeilen{andereBank} << N << QStringList{u"Bank/alt"_s, u"Bank/neu"_s} << QStringList{} << 0
        << 0 << 1;
    // Tampered rows are matched by their bytes: #a is present once, #b is added, and the order of
    // first appearance is kept.
    QTest::addRow("manipulierte Zeilen: als Bytes, gleiche einmal")
        << Zeilen{Mail, fremd('a')} << Zeilen{fremd('a'), fremd('b'), Shop} << B
        << QStringList{u"Mail/m1"_s, u"#a"_s, u"#b"_s, u"Shop/s1"_s} << QStringList{} << 1 << 0 << 2;
    // Differing tampered rows never form a conflict, so even Neuere keeps both.
    QTest::addRow("manipulierte Zeile ist nie ein Konflikt")
        << Zeilen{fremd('a')} << Zeilen{fremd('c')} << N << QStringList{u"#a"_s, u"#c"_s} << QStringList{} << 0 << 0
        << 1;
}

void TestZusammenfuehrung::regeln()
{
    QFETCH(Zeilen, ziel);
    QFETCH(Zeilen, quelle);
    QFETCH(Konfliktwahl, wahl);
    QFETCH(QStringList, ergebnis);
    QFETCH(QStringList, aeltere);
    QFETCH(int, gleich);
    QFETCH(int, konflikte);
    QFETCH(int, hinzugefuegt);

    // The comparison is computed first and then passed to zusammenfuehren together with the choice
    // and 4711, the target's number.
    const sitzung::Vergleich v = sitzung::vergleichen(ziel, quelle);
    QCOMPARE(v.gleich, gleich);
    QCOMPARE(int(v.konflikte.size()), konflikte);
    const sitzung::Zusammenfuehrung z = sitzung::zusammenfuehren(ziel, quelle, v, wahl, 4711);
    QCOMPARE(kurz(z.zeilen), ergebnis);
    QCOMPARE(kurz(z.aeltere), aeltere);
    QCOMPARE(z.hinzugefuegt, hinzugefuegt);
    // Nothing of the target is lost: each of its rows is in the result or in the report.
    for (const Zeile& e : ziel) {
        const QString k = kurz({e}).front();
        QVERIFY2(ergebnis.contains(k) || aeltere.contains(k), qPrintable(k));
    }
}

// A row that did not decode without loss is written back as its bytes; in the target those bytes
// must carry the target's number, or the row would turn into a tampered one.
void TestZusammenfuehrung::beschaedigteZeileWirdEintragDesZiels()
{
    Zeile roh = Shop;
    // Zeroed raw bytes with the number 1234 stored little-endian at FuellLaenge give a row that is
    // carried as bytes.
    roh.roh = QByteArray(passwortdatei::format::SlotLaenge, '\0');
    qToLittleEndian<std::int16_t>(1234, roh.roh.data() + passwortdatei::format::FuellLaenge);
    const Zeilen quelle{roh};
    const sitzung::Zusammenfuehrung z =
        sitzung::zusammenfuehren({Mail}, quelle, sitzung::vergleichen({Mail}, quelle), Konfliktwahl::Beide, 4711);
    // Mail stays first and the damaged row is appended. Its number 1234 is replaced by 4711, and
    // its decoded cells are unchanged.
    QCOMPARE(z.zeilen.size(), 2u);
    QCOMPARE(qFromLittleEndian<std::int16_t>(z.zeilen[1].roh.constData() + passwortdatei::format::FuellLaenge),
             std::int16_t(4711));
    QCOMPARE(z.zeilen[1].zellen, Shop.zellen);
}

// The target read again under the lock: the same conflicts at other places count as the same;
// a conflict row changed meanwhile does not.
void TestZusammenfuehrung::konflikteNachNeuemLesen()
{
    // The conflict is first computed on one target, then the target is read again with Mail placed
    // before Bank1.
    const Zeilen quelle{Bank2};
    const Zeilen vorher{Bank1};
    const auto v = sitzung::vergleichen(vorher, quelle);
    const Zeilen verschoben{Mail, Bank1};
    QVERIFY(
        sitzung::gleicheKonflikte(vorher, v.konflikte, verschoben, sitzung::vergleichen(verschoben, quelle).konflikte));
    Zeile bankDritte = Bank1;
    // Bank1 with a third password is a conflict row that changed in between, so the conflicts no
    // longer count as the same.
    bankDritte[Spalte::Passwort] = u"dritte"_s;
    const Zeilen geaendert{bankDritte};
    QVERIFY(
        !sitzung::gleicheKonflikte(vorher, v.konflikte, geaendert, sitzung::vergleichen(geaendert, quelle).konflikte));
}

void TestZusammenfuehrung::konfliktkopieNamen_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("kopie");
    // The Syncthing form needs a seven-character code: "ABCDEF1" passes, while the six-character
    // "ABCDEF" in the next row does not.
    QTest::addRow("Syncthing") << u"tresor.sync-conflict-20261213-101500-ABCDEF1.passwort"_s << true;
    QTest::addRow("Syncthing, Kennung zu kurz") << u"tresor.sync-conflict-20261213-101500-ABCDEF.passwort"_s << false;
    QTest::addRow("Dropbox") << u"tresor (conflicted copy 2026-12-13).passwort"_s << true;
    QTest::addRow("Dropbox mit Rechner") << u"tresor (laptop's conflicted copy 2026-12-13).passwort"_s << true;
    QTest::addRow("Nextcloud") << u"tresor (conflicted copy 2026-12-13 101500).passwort"_s << true;
    QTest::addRow("Dropbox deutsch") << u"tresor (in Konflikt stehende Kopie von laptop 2026-12-13).passwort"_s << true;
    QTest::addRow("ownCloud") << u"tresor_conflict-20261213-101500.passwort"_s << true;
    // The file itself, another base name, a ".zusammengefuehrt" suffix, another extension and a
    // path separator inside the brackets are all rejected.
    QTest::addRow("die Datei selbst") << u"tresor.passwort"_s << false;
    QTest::addRow("anderer Name") << u"tresorx.sync-conflict-20261213-101500-ABCDEF1.passwort"_s << false;
    QTest::addRow("Kopie einer anderen Datei") << u"tresor2 (conflicted copy 2026-12-13).passwort"_s << false;
    QTest::addRow("erledigt") << u"tresor.sync-conflict-20261213-101500-ABCDEF1.passwort.zusammengefuehrt"_s << false;
    QTest::addRow("andere Endung") << u"tresor.sync-conflict-20261213-101500-ABCDEF1.txt"_s << false;
    QTest::addRow("Ordnertrenner") << u"tresor (conflicted copy /x).passwort"_s << false;
}

void TestZusammenfuehrung::konfliktkopieNamen()
{
    QFETCH(QString, name);
    QFETCH(bool, kopie);
    QCOMPARE(sitzung::istKonfliktkopie(name, u"tresor.passwort"_s), kopie);
}

// Found: regular files only, no links; moved aside: never over an existing file, never a link.
void TestZusammenfuehrung::konfliktkopienFindenUndErledigen()
{
    // Sets up the target, a real conflict copy, an earlier moved-aside copy, a symlink with a
    // conflict name and a directory with a conflict name.
    QTemporaryDir ordner;
    QVERIFY(ordner.isValid());
    const QDir d(ordner.path());
    const auto anlegen = [&](const QString& name, const QByteArray& inhalt) {
        QFile f(d.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(inhalt);
    };
    anlegen(u"tresor.passwort"_s, "ziel");
    const QString kopie = u"tresor.sync-conflict-20261213-101500-ABCDEF1.passwort"_s;
    anlegen(kopie, "kopie");
    anlegen(kopie + u".zusammengefuehrt"_s, "früher erledigt");
    QVERIFY(QFile::link(d.filePath(u"tresor.passwort"_s), d.filePath(u"tresor_conflict-20261213-101500.passwort"_s)));
    QVERIFY(d.mkdir(u"tresor (conflicted copy 2026-12-13).passwort"_s));

    // Only the regular conflict file is found; the link, the directory and the moved-aside file
    // are skipped.
    QCOMPARE(sitzung::konfliktkopienFinden(d.filePath(u"tresor.passwort"_s)), QStringList{d.filePath(kopie)});

    // Because the ".zusammengefuehrt" name is taken, the copy is moved to "-2" instead, and the
    // earlier file keeps its contents.
    const sitzung::Erledigung e = sitzung::alsErledigtMarkieren(d.filePath(kopie));
    QVERIFY(e.ok());
    QCOMPARE(e.pfad, d.filePath(kopie + u".zusammengefuehrt-2"_s));
    QFile neu(e.pfad);
    QVERIFY(neu.open(QIODevice::ReadOnly));
    QCOMPARE(neu.readAll(), QByteArray("kopie"));
    QFile frueher(d.filePath(kopie + u".zusammengefuehrt"_s));
    QVERIFY(frueher.open(QIODevice::ReadOnly));
    QCOMPARE(frueher.readAll(), QByteArray("früher erledigt"));
    // Once moved aside, the copy is no longer found.
    QVERIFY(sitzung::konfliktkopienFinden(d.filePath(u"tresor.passwort"_s)).isEmpty());

    // A link is neither found nor moved.
    const sitzung::Erledigung verweis =
        sitzung::alsErledigtMarkieren(d.filePath(u"tresor_conflict-20261213-101500.passwort"_s));
    // Moving a link is refused, and the link stays where it was.
    QVERIFY(!verweis.ok());
    QVERIFY(QFileInfo(d.filePath(u"tresor_conflict-20261213-101500.passwort"_s)).isSymLink());
}

QTEST_GUILESS_MAIN(TestZusammenfuehrung)
#include "tst_zusammenfuehrung.moc"
