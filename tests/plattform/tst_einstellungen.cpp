// The settings store: defaults, keys without regard to letter case, paths as keys, the stored
// text forms, and a damaged or unreachable file.
#include "dateibauer.h"

#include "plattform/einstellungen.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;
using plattform::Einstellungen;

// Each test works on a settings file under a konfig folder inside one temporary directory that
// lives as long as the test object. No test relies on a file another test left behind.
class TestEinstellungen : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void vorgabenDerTabelle_data();
    void vorgabenDerTabelle();
    void schluesselOhneRuecksichtAufSchreibweise();
    void beliebigeZeichenImSchluessel_data();
    void beliebigeZeichenImSchluessel();
    void textformen();
    void unlesbareWerteMeldenFehler();
    void beschaedigteDateiGibtVorgaben_data();
    void beschaedigteDateiGibtVorgaben();
    void dateiIstNurFuerDenBenutzer();
    void schreibfehlerWirdGemeldet();
    void umgebungsvariableLenktDenOrt();
    void gesammeltWirdAmEndeGesichert_data();
    void gesammeltWirdAmEndeGesichert();
    void aenderungVonHandBleibtErhalten();

private:
    // The konfig folder is not made here. Tests that write the file by hand create it first, and a
    // fresh Einstellungen can still save into it, so the class must create a missing folder
    // itself.
    QString datei() const { return m_dir.filePath(u"konfig/Tresoria.ini"_s); }
    QTemporaryDir m_dir;
};

void TestEinstellungen::init()
{
    // QtTest calls init before every test function and every data row, so each one starts with
    // neither the settings file nor its folder.
    QDir(m_dir.filePath(u"konfig"_s)).removeRecursively();
}

void TestEinstellungen::vorgabenDerTabelle_data()
{
    QTest::addColumn<QString>("sektion");
    QTest::addColumn<QString>("schluessel");
    QTest::addColumn<QString>("vorgabe");
    // Each row is section, key and the value an Einstellungen without a file must give. The
    // InitDir row is taken from the working directory when the data is built, in native
    // separators. The path key under Pfad has an empty default.
    const QList<std::array<QString, 3>> tabelle = {
        {u"Setup"_s, u"Autosize"_s, u"True"_s},
        {u"Setup"_s, u"Check_AutoLogin"_s, u"0"_s},
        {u"Setup"_s, u"Form_Focus"_s, u"True"_s},
        {u"Setup"_s, u"RoList_Doppelklick"_s, u"0"_s},
        {u"Setup"_s, u"Menü_Hover"_s, u"False"_s},
        {u"Setup"_s, u"View"_s, u"0"_s},
        {u"Setup"_s, u"Vordergrund"_s, u"False"_s},
        {u"Setup"_s, u"Menü_Animation"_s, u"False"_s},
        {u"Setup"_s, u"Menü_Minimize"_s, u"False"_s},
        {u"Setup"_s, u"Check_New"_s, u"0"_s},
        {u"Setup"_s, u"Check_Passwort"_s, u"0"_s},
        {u"Setup"_s, u"Zwischenablage_Sekunden"_s, u"30"_s},
        {u"Setup"_s, u"Sperre_Abmelden"_s, u"True"_s},
        {u"Width"_s, u"Width"_s, u"7380"_s},
        {u"Width"_s, u"Height"_s, u"7380"_s},
        {u"Width"_s, u"WindowState"_s, u"0"_s},
        {u"Width"_s, u"roWidth_1"_s, u"1000"_s},
        {u"Width"_s, u"roWidth_9"_s, u"1000"_s},
        {u"Pfad"_s, u"File"_s, u"kennwort.passwort"_s},
        {u"Pfad"_s, u"Check_LastName"_s, u"0"_s},
        {u"Pfad"_s, u"UserLogin_/a/b.passwort"_s, u""_s},
        {u"Font"_s, u"FontName"_s, u"MS Sans Serif"_s},
        {u"Font"_s, u"FontBold"_s, u"False"_s},
        {u"Font"_s, u"FontItalic"_s, u"False"_s},
        {u"Font"_s, u"FontSize"_s, u"8"_s},
        {u"Pfad"_s, u"InitDir"_s, QDir::toNativeSeparators(QDir::currentPath())},
    };
    // Rows are named section/key, for example "Setup/Autosize".
    for (const auto& [s, k, v] : tabelle)
        QTest::addRow("%s/%s", qPrintable(s), qPrintable(k)) << s << k << v;
}

void TestEinstellungen::vorgabenDerTabelle()
{
    QFETCH(QString, sektion);
    QFETCH(QString, schluessel);
    QFETCH(QString, vorgabe);
    const Einstellungen leer(datei());
    QCOMPARE(leer.lesen(sektion, schluessel), vorgabe);
    // An explicit third argument takes the place of the table's default.
    QCOMPARE(leer.lesen(sektion, schluessel, u"eigene"_s), u"eigene"_s);
}

void TestEinstellungen::schluesselOhneRuecksichtAufSchreibweise()
{
    {
        Einstellungen e(datei());
        QVERIFY(e.schreiben(u"Setup"_s, u"Menü_Hover"_s, u"True"_s));
        // Letter case is ignored in both section and key, so this overwrites the value just
        // written instead of adding a second entry.
        QVERIFY(e.schreiben(u"SETUP"_s, u"MENÜ_HOVER"_s, u"False"_s)); // the same key
        QVERIFY(e.schreiben(u"width"_s, u"ROWIDTH_3"_s, u"1500"_s));
    }
    const Einstellungen e(datei());
    QCOMPARE(e.lesen(u"setup"_s, u"menü_hover"_s), u"False"_s);
    QCOMPARE(e.lesen(u"Width"_s, u"roWidth_3"_s), u"1500"_s);
    // Exactly one line holds the key, and it keeps the spelling of the first write: a stored
    // MENÜ_HOVER would not match this pattern.
    QCOMPARE(testhilfe::lesen(datei()).count("enü_Hover="), 1);
}

void TestEinstellungen::beliebigeZeichenImSchluessel_data()
{
    QTest::addColumn<QString>("schluessel");
    QTest::addColumn<QString>("wert");
    // Each row puts characters that the file format itself uses into a key, and the pair must come
    // back unchanged.
    QTest::addRow("Pfad mit Schrägstrichen") << u"UserLogin_/home/max/Dokumente/kennwort.passwort"_s << u"Max"_s;
    QTest::addRow("doppelter Schrägstrich bleibt") << u"UserLogin_//server/freigabe/a.passwort"_s << u"max"_s;
    QTest::addRow("Gleichheitszeichen, Klammern und Prozent")
        << u"UserLogin_/a=b/[c]/100%/;x.passwort"_s << u"wert = mit % und ;"_s;
    // Leading and trailing blanks and a line break must survive in both key and value, not be
    // trimmed or split.
    QTest::addRow("Zeilenumbruch und Blanks am Rand") << u" UserLogin_/a\nb/c "_s << u" zwei\nZeilen "_s;
    QTest::addRow("Windows-Pfad") << u"UserLogin_C:\\Daten\\kennwort.passwort"_s << u"Ömer"_s;
}

void TestEinstellungen::beliebigeZeichenImSchluessel()
{
    QFETCH(QString, schluessel);
    QFETCH(QString, wert);
    {
        Einstellungen e(datei());
        QVERIFY(e.schreiben(u"Pfad"_s, schluessel, wert));
        // This second write, after the odd key, shows that key did not spoil the entries around
        // it.
        QVERIFY(e.schreiben(u"Pfad"_s, u"File"_s, u"danach.passwort"_s));
    }
    const Einstellungen e(datei());
    QCOMPARE(e.lesen(u"Pfad"_s, schluessel), wert);
    // Upper-casing the whole key, path included, and lowering the section must still find the same
    // entry.
    QCOMPARE(e.lesen(u"pfad"_s, schluessel.toUpper()), wert);
    QCOMPARE(e.lesen(u"Pfad"_s, u"File"_s), u"danach.passwort"_s);
}

void TestEinstellungen::textformen()
{
    {
        Einstellungen e(datei());
        QVERIFY(e.schreibenFlag(u"Setup"_s, u"Vordergrund"_s, true));
        // The size is stored in its shortest decimal form: 7380.5 is saved as the text 7380.5.
        QVERIFY(e.schreibenGroesse(u"Width"_s, u"Width"_s, 7380.5f));
        QVERIFY(e.schreibenZahl(u"Width"_s, u"WindowState"_s, 2));
    }
    const Einstellungen e(datei());
    QCOMPARE(e.lesen(u"Setup"_s, u"Vordergrund"_s), u"True"_s);
    QCOMPARE(e.flag(u"Setup"_s, u"Vordergrund"_s), std::optional<bool>(true));
    // Autosize was never written, so flag parses the table default "True".
    QCOMPARE(e.flag(u"Setup"_s, u"Autosize"_s), std::optional<bool>(true)); // default
    QCOMPARE(e.lesen(u"Width"_s, u"Width"_s), u"7380.5"_s);
    QCOMPARE(e.zahl(u"Width"_s, u"Width"_s), std::optional<double>(7380.5));
    QCOMPARE(e.ganzzahl(u"Width"_s, u"WindowState"_s), std::optional<int>(2));
    QCOMPARE(Einstellungen::flagText(false), u"False"_s);
}

void TestEinstellungen::unlesbareWerteMeldenFehler()
{
    Einstellungen e(datei());
    QVERIFY(e.schreiben(u"Setup"_s, u"Autosize"_s, u"vielleicht"_s));
    QVERIFY(e.schreiben(u"Width"_s, u"Height"_s, u"hoch"_s));
    // A value that cannot be read gives an empty optional, not the table default.
    QVERIFY(!e.flag(u"Setup"_s, u"Autosize"_s));
    QVERIFY(!e.ganzzahl(u"Width"_s, u"Height"_s));
    QVERIFY(!e.zahl(u"Width"_s, u"Height"_s));
}

void TestEinstellungen::beschaedigteDateiGibtVorgaben_data()
{
    QTest::addColumn<QByteArray>("inhalt");
    // 7919 is odd, so i*7919 mod 256 runs through every byte value, zero included, once in each
    // block of 256. That makes 16 of each value in 4096 bytes.
    QByteArray binaer(4096, '\0');
    for (int i = 0; i < binaer.size(); ++i)
        binaer[i] = char((i * 7919) & 0xFF);
    QTest::addRow("Binärdaten") << binaer;
    // This row holds a key before any section, a lone bracket, a key-less "=", an unclosed section
    // name and a trailing percent sign.
    QTest::addRow("ungültiges UTF-8 und Schlüssel ohne Sektion") << QByteArray("Autosize=\xFF\xFE\n[\n=\n[Setup\n%");
    // The percent sequences are cut short or carry no valid digits.
    QTest::addRow("abgebrochene Prozentfolge") << QByteArray("[Setup]\nView%4=%Z\nAutosize=False%");
}

void TestEinstellungen::beschaedigteDateiGibtVorgaben()
{
    QFETCH(QByteArray, inhalt);
    QVERIFY(QDir().mkpath(m_dir.filePath(u"konfig"_s)));
    QVERIFY(testhilfe::schreiben(datei(), inhalt));
    Einstellungen e(datei());
    // Whatever the damage, keys it does not hold fall back to the table.
    QCOMPARE(e.lesen(u"Width"_s, u"Height"_s), u"7380"_s);
    QCOMPARE(e.lesen(u"Pfad"_s, u"File"_s), u"kennwort.passwort"_s);
    // Writing replaces the damaged file with a readable one.
    QVERIFY(e.schreiben(u"Setup"_s, u"View"_s, u"2"_s));
    QCOMPARE(Einstellungen(datei()).lesen(u"Setup"_s, u"View"_s), u"2"_s);
}

void TestEinstellungen::dateiIstNurFuerDenBenutzer()
{
    Einstellungen e(datei());
    QVERIFY(e.schreiben(u"Pfad"_s, u"File"_s, u"x.passwort"_s));
    struct stat st
    {};
    QCOMPARE(::stat(QFile::encodeName(datei()).constData(), &st), 0);
    // Only the owner may read or write the saved file, whatever else the mode bits would allow.
    QCOMPARE(st.st_mode & 0777, 0600u);
    // After a successful save, no temporary file of this name is left beside the settings.
    QVERIFY(!QFileInfo::exists(m_dir.filePath(u"konfig/.Tresoria.ini.neu"_s)));
}

void TestEinstellungen::schreibfehlerWirdGemeldet()
{
    // A folder where the settings file should be: it can be neither read nor replaced.
    QVERIFY(QDir().mkpath(datei()));
    Einstellungen e(datei());
    // A folder at the file's place reads as no file, so the table defaults apply.
    QCOMPARE(e.lesen(u"Width"_s, u"Width"_s), u"7380"_s);
    QVERIFY(!e.schreiben(u"Width"_s, u"Width"_s, u"9000"_s));
    // A failed write leaves a message in fehler() as well as returning false.
    QVERIFY(!e.fehler().isEmpty());
    QCOMPARE(e.lesen(u"Width"_s, u"Width"_s), u"9000"_s); // still held for this run
}

void TestEinstellungen::umgebungsvariableLenktDenOrt()
{
    // The variable names the file directly and takes precedence. Only once it is unset does the
    // XDG folder decide, with Tresoria/Tresoria.ini below it.
    qputenv("TRESORIA_EINSTELLUNGEN", datei().toLocal8Bit());
    QCOMPARE(Einstellungen::standardPfad(), datei());
    qunsetenv("TRESORIA_EINSTELLUNGEN");
    qputenv("XDG_CONFIG_HOME", m_dir.path().toLocal8Bit());
    QCOMPARE(Einstellungen::standardPfad(), m_dir.filePath(u"Tresoria/Tresoria.ini"_s));
}

void TestEinstellungen::gesammeltWirdAmEndeGesichert_data()
{
    QTest::addColumn<QStringList>("werte"); // values of Setup/View written while collecting
    QTest::addRow("mehrere Werte, eine Sicherung am Ende") << QStringList{u"1"_s, u"3"_s, u"2"_s};
    QTest::addRow("nichts geschrieben, keine Datei") << QStringList{};
}

void TestEinstellungen::gesammeltWirdAmEndeGesichert()
{
    QFETCH(QStringList, werte);
    Einstellungen e(datei());
    // From here on, writes are held in memory, and the file is left untouched until
    // sammelnBeenden.
    e.sammeln();
    for (const QString& w : werte) {
        QVERIFY(e.schreiben(u"Setup", u"View", w));
        QCOMPARE(e.lesen(u"Setup", u"View"), w); // held values are read at once
    }
    QVERIFY(!QFile::exists(datei()));
    QVERIFY(e.sammelnBeenden());
    // Ending a collection with nothing written creates no file, and reads then give the default
    // "0".
    QCOMPARE(QFile::exists(datei()), !werte.isEmpty());
    QCOMPARE(Einstellungen(datei()).lesen(u"Setup", u"View"), werte.isEmpty() ? u"0"_s : werte.last());

    // Afterwards every write is saved at once again.
    QVERIFY(e.schreibenZahl(u"Setup", u"View", 3));
    QCOMPARE(Einstellungen(datei()).lesen(u"Setup", u"View"), u"3"_s);
}

void TestEinstellungen::aenderungVonHandBleibtErhalten()
{
    QVERIFY(QDir().mkpath(m_dir.filePath(u"konfig"_s)));
    QVERIFY(testhilfe::schreiben(datei(), "[Setup]\nView=1\nVordergrund=False\n[Width]\nWidth=8000\n"));
    Einstellungen e(datei());
    // This write is saved at once, before the hand edit below.
    QVERIFY(e.schreiben(u"Width"_s, u"Width"_s, u"9000"_s));
    // Edited by hand while the program runs: a new key, a changed one, a removed one, and one the
    // program has written itself.
    QVERIFY(testhilfe::schreiben(datei(), "[Setup]\nVordergrund=True\nMen\xc3\xbc_Hover=True\n[Width]\nWidth=1\n"
                                          "[Eigenes]\nNotiz=von Hand\n"));
    // The save after collecting merges with the file as it is now. Keys the program wrote in this
    // run win, and everything else, including removals, is taken from the file.
    e.sammeln();
    QVERIFY(e.schreiben(u"Pfad"_s, u"File"_s, u"x.passwort"_s));
    QVERIFY(e.sammelnBeenden());

    const Einstellungen danach(datei());
    QCOMPARE(danach.lesen(u"Setup"_s, u"Vordergrund"_s), u"True"_s);
    QCOMPARE(danach.lesen(u"Setup"_s, u"Menü_Hover"_s), u"True"_s);
    QCOMPARE(danach.lesen(u"Eigenes"_s, u"Notiz"_s, QString()), u"von Hand"_s);
    // View was dropped by hand and stays dropped, because the program never wrote it.
    QVERIFY(!danach.enthaelt(u"Setup"_s, u"View"_s));
    // The hand edit to 1 loses to the program's own earlier write.
    QCOMPARE(danach.lesen(u"Width"_s, u"Width"_s), u"9000"_s); // written by the program
    QCOMPARE(danach.lesen(u"Pfad"_s, u"File"_s), u"x.passwort"_s);
    // What the program reads afterwards is what the file holds.
    QCOMPARE(e.lesen(u"Setup"_s, u"Vordergrund"_s), u"True"_s);
}

// QtTest runs the slots in the order they are declared, with a QCoreApplication and no GUI.
QTEST_GUILESS_MAIN(TestEinstellungen)
#include "tst_einstellungen.moc"
