// tresoria-cli on passwords: the generator's defaults, passphrases, single fields for scripts,
// quiet runs, the category filter and the health check, driven as a process on real files.
#include "cliaufruf.h"
#include "dateibauer.h"

#include "passwortdatei/datum.h"
#include "passwortdatei/offenedatei.h"
#include "passwortdatei/passwortdatei.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;
using namespace passwortdatei;
using testhilfe::EintragDaten;

namespace {

using Lauf = testhilfe::CliLauf;

// Dates are formatted the German way so they can be compared with the last-modified cells the CLI
// prints.
const QLocale Deutsch(QLocale::German, QLocale::Germany);
// The German list from the system's diceware package. The passphrase test requires it to hold
// exactly 7776 words, and the default passphrase draws from it.
const QString DicewareListe = u"/usr/lib/python3/dist-packages/diceware/wordlists/wordlist_de.txt"_s;

// Builds an entry for user hans from the given label, password, date and category. Customer number
// and note are derived from the label, so Bank gives KD-Bank and "Notiz Bank", and url and email
// are fixed.
EintragDaten eintrag(const QByteArray& bezeichnung, const QByteArray& passwort, QDate tag,
                     const QByteArray& kategorie = "Netz")
{
    EintragDaten e;
    e.datum = datumsWert(tag);
    e.kategorie = kategorie;
    e.felder = {{0, bezeichnung},           {2, "hans"},         {3, passwort},
                {4, "KD-" + bezeichnung},   {5, "https://x.de"}, {6, "h@x.de"},
                {7, "Notiz " + bezeichnung}};
    return e;
}

// Takes the last blank-separated token of each line, so "11111 wort" yields "wort". Blank lines
// add nothing, because simplified() leaves a single empty token. A file that cannot be opened
// yields an empty list.
QStringList woerter(const QString& pfad)
{
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList w;
    for (const QByteArray& zeile : f.readAll().split('\n')) {
        const QList<QByteArray> teile = zeile.simplified().split(' ');
        if (!teile.last().isEmpty())
            w << QString::fromUtf8(teile.last());
    }
    return w;
}

} // namespace

// Runs tresoria-cli against a file that init rebuilds before every slot. The file holds seven
// records, and pruefen counts six of them as entries.
class TestCliPasswoerter : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void erzeugen_data();
    void erzeugen();
    void passphrase_data();
    void passphrase();
    void falscheWortliste_data();
    void falscheWortliste();
    void hinzufuegenErzeugtNachDenVorgaben();
    void einzelneFelder_data();
    void einzelneFelder();
    void unbekanntesFeld();
    void leiseUndKategorie();
    void pruefen();

private:
    Lauf starten(const QStringList& argumente, const QByteArray& eingabe = {}) const;
    QString pfad(const QString& name = u"test.passwort"_s) const { return m_dir.filePath(name); }
    QString liste(const QString& name, int anzahl, int doppelte = 0) const;
    QTemporaryDir m_dir;
    QDate m_heute;
};

Lauf TestCliPasswoerter::starten(const QStringList& argumente, const QByteArray& eingabe) const
{
    return testhilfe::cliStarten(QStringLiteral(TRESORIA_CLI), m_dir.path(), argumente, eingabe);
}

// A word list of anzahl different words, the first doppelte of them twice.
QString TestCliPasswoerter::liste(const QString& name, int anzahl, int doppelte) const
{
    // Worked example: anzahl 1000 and doppelte 40 write 1000 single lines plus 40 padded repeats,
    // each followed by an empty line. That makes 1080 lines but only 1000 distinct words once
    // blanks are trimmed.
    QByteArray text;
    for (int i = 0; i < anzahl; ++i)
        text += "wort" + QByteArray::number(i) + "\n";
    for (int i = 0; i < doppelte; ++i)
        text += "  wort" + QByteArray::number(i) + " \n\n";
    // The same full path is returned so it can be passed to --wortliste.
    testhilfe::schreiben(m_dir.filePath(name), text);
    return m_dir.filePath(name);
}

void TestCliPasswoerter::init()
{
    QVERIFY(m_dir.isValid());
    // The date is taken once, so the dates written into entries and the dates expected in the
    // output are the same day.
    m_heute = QDate::currentDate();
    // One entry of each kind; Mail and Shop share a password; a tampered record stays out.
    EintragDaten fremd = eintrag("Fremd", "passwort", m_heute);
    fremd.datenbankId = 99;
    QVERIFY(testhilfe::schreiben(
        pfad(),
        testhilfe::datei({}, {eintrag("Bank", "Xq7#mK9!pLw2vR4z", m_heute, "Geld"), eintrag("Leer", "", m_heute),
                              eintrag("Forum", "passwort", m_heute), eintrag("Mail", "Tz8$wQ1!nB5xK3mY", m_heute),
                              eintrag("Alt", "Hr3%vN8*cJ6qL1sW", m_heute.addYears(-2).addDays(-3)),
                              eintrag("Shop", "Tz8$wQ1!nB5xK3mY", m_heute.addDays(-1), "geld "), fremd})));
}

void TestCliPasswoerter::erzeugen_data()
{
    QTest::addColumn<QStringList>("argumente");
    QTest::addColumn<int>("laenge");
    QTest::addColumn<QString>("erlaubt");     // one character
    QTest::addColumn<QStringList>("pflicht"); // a character of each must occur
    QTest::addColumn<bool>("warnung");
    const QStringList grund = {u"[a-z]"_s, u"[A-Z]"_s, u"[0-9]"_s};
    // The four ranges are the printable ASCII punctuation: everything from ! to ~ except letters
    // and digits.
    const QString satz = u"[!-/:-@\\[-`{-~]"_s;
    QTest::addRow("Vorgabe") << QStringList{} << 20 << u"[a-zA-Z0-9]"_s << grund << false;
    QTest::addRow("mit Satzzeichen") << QStringList{u"--symbole"_s} << 20 << u"[!-~]"_s << grund + QStringList{satz}
                                     << false;
    QTest::addRow("kurz: Warnung") << QStringList{u"--length"_s, u"8"_s} << 8 << u"[a-zA-Z0-9]"_s << grund << true;
    QTest::addRow("kurz und leise") << QStringList{u"--length=8"_s, u"-q"_s} << 8 << u"[a-zA-Z0-9]"_s << grund << false;
    // Naming classes replaces the default set, so only digits and punctuation may occur.
    QTest::addRow("Klassen ersetzen die Vorgabe") << QStringList{u"--digits"_s, u"--symbole"_s, u"--length"_s, u"12"_s}
                                                  << 12 << u"[0-9]|"_s + satz << QStringList{u"[0-9]"_s, satz} << false;
}

void TestCliPasswoerter::erzeugen()
{
    QFETCH(QStringList, argumente);
    QFETCH(int, laenge);
    QFETCH(QString, erlaubt);
    QFETCH(QStringList, pflicht);
    QFETCH(bool, warnung);
    // Several draws: every class must be there each time, not by luck.
    for (int i = 0; i < 8; ++i) {
        const Lauf l = starten(QStringList{u"generate"_s} + argumente);
        QCOMPARE(l.status, 0);
        QVERIFY(l.aus.endsWith(u'\n'));
        // The password is the output without its final newline.
        const QString passwort = l.aus.chopped(1);
        QCOMPARE(passwort.size(), laenge);
        // erlaubt is an alternation of one-character patterns, repeated so that it covers the
        // whole password.
        QVERIFY2(QRegularExpression(u"^(%1)+$"_s.arg(erlaubt)).match(passwort).hasMatch(), qPrintable(passwort));
        for (const QString& klasse : pflicht)
            QVERIFY2(passwort.contains(QRegularExpression(klasse)), qPrintable(klasse + u' ' + passwort));
        // The short-password warning goes to standard error at length 8, except when -q is given.
        QCOMPARE(l.fehler.contains(u"Warnung: Ein Passwort mit weniger als 12 Zeichen"_s), warnung);
    }
}

void TestCliPasswoerter::passphrase_data()
{
    QTest::addColumn<QStringList>("argumente");
    QTest::addColumn<int>("anzahl");
    QTest::addColumn<QString>("trenner");
    QTest::addColumn<QString>("wortliste"); // empty: the diceware list
    QTest::addColumn<QString>("staerke");   // the second line, empty for none
    QTest::addRow("Vorgabe: sechs Wörter der Diceware-Liste") << QStringList{} << 6 << u"-"_s << QString() << QString();
    // 51,7 is 4 × 12.925 printed with a German decimal comma.
    QTest::addRow("vier Wörter, Leerzeichen, Stärke")
        << QStringList{u"--woerter"_s, u"4"_s, u"--trenner"_s, u" "_s, u"--staerke"_s} << 4 << u" "_s << QString()
        << u"Entropie: 51,7 Bit"_s; // 4 × log2(7776)
    // --trenner= sets an empty separator. With 1000 distinct words, 3 × 9.966 ≈ 29.9 bits.
    QTest::addRow("eigene Liste mit Doppelten")
        << QStringList{u"--woerter=3"_s, u"--trenner="_s, u"--staerke"_s} << 3 << QString() << u"eigen"_s
        << u"Entropie: 29,9 Bit"_s; // 3 × log2(1000): the duplicates do not count
}

void TestCliPasswoerter::passphrase()
{
    QFETCH(QStringList, argumente);
    QFETCH(int, anzahl);
    QFETCH(QString, trenner);
    QFETCH(QString, wortliste);
    QFETCH(QString, staerke);
    QStringList erlaubt;
    if (wortliste.isEmpty()) {
        erlaubt = woerter(DicewareListe);
        // An exact count makes the test fail rather than check against some other list.
        QCOMPARE(erlaubt.size(), 7776);
    } else {
        // erlaubt is read from the same file, duplicates included, which does not affect
        // membership checks.
        argumente << u"--wortliste"_s << liste(wortliste, 1000, 40);
        erlaubt = woerter(m_dir.filePath(wortliste));
    }
    const Lauf l = starten(QStringList{u"passphrase"_s} + argumente);
    QCOMPARE(l.status, 0);
    const QStringList zeilen = l.aus.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(zeilen.size(), staerke.isEmpty() ? 1 : 2);
    if (!staerke.isEmpty())
        QCOMPARE(zeilen.at(1), staerke);
    if (trenner.isEmpty()) {
        // Without separator: the words must still add up to the text.
        QVERIFY(QRegularExpression(u"^(wort\\d+){%1}$"_s.arg(anzahl)).match(zeilen.at(0)).hasMatch());
        return;
    }
    const QStringList gezogen = zeilen.at(0).split(trenner);
    QCOMPARE(gezogen.size(), anzahl);
    for (const QString& w : gezogen)
        QVERIFY2(erlaubt.contains(w), qPrintable(w));
}

void TestCliPasswoerter::falscheWortliste_data()
{
    QTest::addColumn<QString>("datei");
    QTest::addColumn<QString>("meldung");
    QTest::addRow("999 Wörter, mit Doppelten über 1000 Zeilen")
        << u"kurz"_s << u"enthält 999 verschiedene Wörter; nötig sind mindestens 1000."_s;
    QTest::addRow("fehlende Datei") << u"fehlt"_s << u"kann nicht gelesen werden"_s;
    // Refused before anything is read into memory.
    QTest::addRow("64 MiB ohne Inhalt") << u"riesig"_s << u"ist größer als 16 MiB"_s;
    QTest::addRow("benannte Pipe") << u"pipe"_s << u"keine gewöhnliche Datei, sondern eine benannte Pipe"_s;
}

void TestCliPasswoerter::falscheWortliste()
{
    QFETCH(QString, datei);
    QFETCH(QString, meldung);
    // All candidate files are made on every row. The short list has 999 distinct words over 1099
    // non-empty lines, because its 100 duplicates are padded.
    liste(u"kurz"_s, 999, 100);
    QFile riesig(m_dir.filePath(u"riesig"_s));
    // resize extends the file to 64 << 20 bytes, 64 MiB, without writing any content. That is
    // above the 16 MiB limit in the expected message.
    QVERIFY(riesig.open(QIODevice::WriteOnly) && riesig.resize(qint64(64) << 20));
    riesig.close();
    // The FIFO stays in the directory across rows, so it is created only once, with mode 0600.
    if (!QFile::exists(m_dir.filePath(u"pipe"_s)))
        QCOMPARE(::mkfifo(QFile::encodeName(m_dir.filePath(u"pipe"_s)).constData(), 0600), 0);
    // Opening a FIFO for reading blocks until a writer appears, and none does here. This row
    // therefore finishes only if the CLI refuses the pipe without reading it.
    const Lauf l = starten({u"passphrase"_s, u"--wortliste"_s, m_dir.filePath(datei)});
    QCOMPARE(l.status, 1);
    QVERIFY(l.aus.isEmpty());
    QVERIFY2(l.fehler.contains(meldung), qPrintable(l.fehler));
    // add refuses it the same way and writes nothing.
    const QByteArray vorher = testhilfe::lesen(pfad());
    // add with --passphrase and the same bad list must fail with status 1 and write nothing.
    QCOMPARE(starten({u"add"_s, pfad(), u"-u"_s, u"max"_s, u"--label"_s, u"Neu"_s, u"--passphrase"_s, u"--wortliste"_s,
                      m_dir.filePath(datei)},
                     "Geheim\n")
                 .status,
             1);
    QCOMPARE(testhilfe::lesen(pfad()), vorher);
}

void TestCliPasswoerter::hinzufuegenErzeugtNachDenVorgaben()
{
    // --generate and --passphrase each succeed on their own, but together they are rejected with
    // status 2.
    QCOMPARE(starten({u"add"_s, pfad(), u"-u"_s, u"max"_s, u"--label"_s, u"Neu"_s, u"--generate"_s}, "Geheim\n").status,
             0);
    QCOMPARE(
        starten({u"add"_s, pfad(), u"-u"_s, u"max"_s, u"--label"_s, u"Satz"_s, u"--passphrase"_s}, "Geheim\n").status,
        0);
    QCOMPARE(
        starten({u"add"_s, pfad(), u"-u"_s, u"max"_s, u"--label"_s, u"Beides"_s, u"--passphrase"_s, u"--generate"_s},
                "Geheim\n")
            .status,
        2);
    // The file is read back through the library rather than the CLI, to reach the stored
    // passwords.
    const Ladung l = OffeneDatei(pfad()).laden();
    QString erzeugt, satz;
    for (const Zeile& z : l.zeilen) {
        if (z[Spalte::Bezeichnung] == u"Neu"_s)
            erzeugt = z[Spalte::Passwort];
        if (z[Spalte::Bezeichnung] == u"Satz"_s)
            satz = z[Spalte::Passwort];
    }
    // --generate follows generate's defaults: 20 letters and digits. --passphrase gives six
    // diceware words joined by "-".
    QVERIFY2(QRegularExpression(u"^[a-zA-Z0-9]{20}$"_s).match(erzeugt).hasMatch(), qPrintable(erzeugt));
    const QStringList gezogen = satz.split(u'-');
    QCOMPARE(gezogen.size(), 6);
    const QStringList erlaubt = woerter(DicewareListe);
    for (const QString& w : gezogen)
        QVERIFY2(erlaubt.contains(w), qPrintable(satz));
}

void TestCliPasswoerter::einzelneFelder_data()
{
    QTest::addColumn<QStringList>("felder");
    QTest::addColumn<QString>("ausgabe");
    // init writes Bank with today's date, so the expected cell is today formatted the German way.
    const QString datum = DatumsFormat(Deutsch).zelle(QDate::currentDate());
    QTest::addRow("Bezeichnung") << QStringList{u"Bezeichnung"_s} << u"Bank\n"_s;
    QTest::addRow("Kategorie") << QStringList{u"kategorie"_s} << u"Geld\n"_s;
    QTest::addRow("Benutzername") << QStringList{u"BENUTZERNAME"_s} << u"hans\n"_s;
    QTest::addRow("Passwort unverdeckt") << QStringList{u"Passwort"_s} << u"Xq7#mK9!pLw2vR4z\n"_s;
    QTest::addRow("Kundennummer") << QStringList{u"Kundennummer"_s} << u"KD-Bank\n"_s;
    QTest::addRow("Webseite") << QStringList{u"Webseite"_s} << u"https://x.de\n"_s;
    QTest::addRow("hinterlegte Email") << QStringList{u"Hinterlegte Email"_s} << u"h@x.de\n"_s;
    QTest::addRow("sonstiges") << QStringList{u"sonstiges"_s} << u"Notiz Bank\n"_s;
    QTest::addRow("letzte Änderung") << QStringList{u"letzte Änderung"_s} << datum + u'\n';
    // The English names, in any letter case and with "_" for "-".
    QTest::addRow("label") << QStringList{u"label"_s} << u"Bank\n"_s;
    QTest::addRow("Customer_Number") << QStringList{u"Customer_Number"_s} << u"KD-Bank\n"_s;
    QTest::addRow("EMAIL") << QStringList{u"EMAIL"_s} << u"h@x.de\n"_s;
    QTest::addRow("last-modified") << QStringList{u"last-modified"_s} << datum + u'\n';
    // Fields print one per line in the order given, repeats included.
    QTest::addRow("mehrere in der gegebenen Reihenfolge") << QStringList{u"Passwort"_s, u"Bezeichnung"_s, u"Passwort"_s}
                                                          << u"Xq7#mK9!pLw2vR4z\nBank\nXq7#mK9!pLw2vR4z\n"_s;
}

void TestCliPasswoerter::einzelneFelder()
{
    QFETCH(QStringList, felder);
    QFETCH(QString, ausgabe);
    // Each field name follows its own -a option.
    QStringList argumente = {u"show"_s, pfad(), u"Bank"_s, u"-u"_s, u"max"_s};
    for (const QString& f : felder)
        argumente << u"-a"_s << f;
    const Lauf l = starten(argumente, "Geheim\n");
    QCOMPARE(l.status, 0);
    QCOMPARE(l.aus, ausgabe);
}

void TestCliPasswoerter::unbekanntesFeld()
{
    // The unknown Pin stops the run with status 2 before the requested password is printed. The
    // message lists the English field names.
    const Lauf l = starten(
        {u"show"_s, pfad(), u"Bank"_s, u"-u"_s, u"max"_s, u"-a"_s, u"Passwort"_s, u"--feld"_s, u"Pin"_s}, "Geheim\n");
    QCOMPARE(l.status, 2);
    QVERIFY(l.aus.isEmpty());
    QVERIFY2(l.fehler.contains(u"Unbekanntes Feld „Pin“. Felder: label, category, username, password, "
                               u"customer-number, url, email, notes, last-modified."_s),
             qPrintable(l.fehler));
}

void TestCliPasswoerter::leiseUndKategorie()
{
    // The category compared as the list shows it, letter case aside.
    Lauf l = starten({u"ls"_s, pfad(), u"-u"_s, u"max"_s, u"--kategorie"_s, u"GELD"_s}, "Geheim\n");
    QCOMPARE(l.status, 0);
    const QStringList zeilen = l.aus.split(u'\n', Qt::SkipEmptyParts);
    // Bank (Geld) and Shop ("geld ") both match GELD. The leading number is the entry's position:
    // Bank first, Shop sixth.
    QCOMPARE(zeilen.size(), 2);
    QVERIFY(zeilen.at(0).startsWith(u"1\tBank\tGeld\t"_s));
    QVERIFY(zeilen.at(1).startsWith(u"6\tShop\tgeld\t"_s));
    l = starten({u"ls"_s, pfad(), u"-u"_s, u"max"_s, u"--kategorie"_s, u"Nichts"_s, u"--json"_s}, "Geheim\n");
    QCOMPARE(l.status, 0);
    // A category with no matches gives status 0 and an empty entries array, not an error.
    QCOMPARE(l.aus, u"{\n    \"format\": 1,\n    \"entries\": []\n}\n"_s);
    // The file is rewritten in the list's order from here on.
    l = starten({u"edit"_s, pfad(), u"Forum"_s, u"-u"_s, u"max"_s, u"--notes"_s, u"neu"_s}, "Geheim\n");
    QCOMPARE(l.status, 0);
    // Without --quiet, edit confirms on standard error. With it, standard error stays empty.
    QVERIFY(l.fehler.contains(u"Eintrag „Forum“ geändert."_s));
    l = starten({u"edit"_s, pfad(), u"Forum"_s, u"-u"_s, u"max"_s, u"--notes"_s, u"neuer"_s, u"--quiet"_s}, "Geheim\n");
    QCOMPARE(l.status, 0);
    QCOMPARE(l.fehler, QString());
    // Errors still speak.
    l = starten({u"show"_s, pfad(), u"Keiner"_s, u"-u"_s, u"max"_s, u"-q"_s}, "Geheim\n");
    // -q silences success messages but not the error about a missing entry, which ends with status
    // 1.
    QCOMPARE(l.status, 1);
    QVERIFY(l.fehler.contains(u"Es gibt keinen Eintrag"_s));
}

void TestCliPasswoerter::pruefen()
{
    const DatumsFormat format(Deutsch);
    Lauf l = starten({u"pruefen"_s, pfad(), u"-u"_s, u"max"_s}, "Geheim\n");
    QCOMPARE(l.status, 3); // findings, told apart from an error
    const QString heute = format.zelle(m_heute);
    // One line per finding, in this order: label, reason and the entry's date. Mail and Shop share
    // a password, and Bank has no finding.
    QCOMPARE(
        l.aus.split(u'\n', Qt::SkipEmptyParts),
        (QStringList{u"Leer\tkein Passwort eingetragen\t"_s + heute, u"Forum\tPasswort ist sehr schwach\t"_s + heute,
                     u"Mail\tdasselbe Passwort in 2 Einträgen\t"_s + heute,
                     u"Shop\tdasselbe Passwort in 2 Einträgen\t"_s + format.zelle(m_heute.addDays(-1)),
                     u"Alt\tseit über 2 Jahren nicht geändert\t"_s + format.zelle(m_heute.addYears(-2).addDays(-3))}));
    // No password, not even its first characters, may appear in the report.
    for (const char* passwort : {"Xq7#mK9", "Tz8$wQ1", "Hr3%vN8", "passwort"})
        QVERIFY(!l.aus.contains(QLatin1StringView(passwort)));
    // The summary on standard error counts 5 findings over 6 entries. The record with database id
    // 99 is not among them.
    QVERIFY(l.fehler.contains(u"5 Befunde bei 6 Einträgen."_s));

    // A file with nothing to find, and an error that is no finding.
    QVERIFY(testhilfe::schreiben(pfad(u"gut.passwort"_s),
                                 testhilfe::datei({}, {eintrag("Bank", "Xq7#mK9!pLw2vR4z", m_heute)})));
    // analyze is also accepted. A file with nothing to report gives status 0 and no output.
    l = starten({u"analyze"_s, pfad(u"gut.passwort"_s), u"-u"_s, u"max"_s}, "Geheim\n");
    QCOMPARE(l.status, 0);
    QCOMPARE(l.aus, QString());
    // A missing file and a wrong password both end with 1, kept apart from the 3 used for
    // findings.
    QCOMPARE(starten({u"analyze"_s, pfad(u"fehlt.passwort"_s), u"-u"_s, u"max"_s}, "Geheim\n").status, 1);
    QCOMPARE(starten({u"analyze"_s, pfad(), u"-u"_s, u"max"_s}, "falsch\n").status, 1);
}

QTEST_GUILESS_MAIN(TestCliPasswoerter)
#include "tst_cli_passwoerter.moc"
