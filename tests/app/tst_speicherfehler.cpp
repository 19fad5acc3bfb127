// Every change the main window writes, against every way the write can fail: a cell the file
// cannot store, a read-only file, a full disk, the lock held by another program past the wait,
// the file replaced by something that is no password file. Afterwards the window shows what a
// fresh load of the file gives (count, marking and title as before), the user got one message
// naming what was not saved, and the next ordinary change is saved.
#include "dateibauer.h"
#include "skriptdialoge.h"
#include "uebersichtaufbau.h"

#include "app/uebersichtmodell.h"
#include "dialoge/editormodell.h"
#include "dialoge/zugangmodell.h"
#include "plattform/dateisperre.h"

#include "passwortdatei/offenedatei.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

using namespace Qt::Literals::StringLiterals;
using app::UebersichtModell;
using plattform::Antwort;
using sitzung::Befehl;
using sitzung::Option;
using testhilfe::EintragDaten;

namespace {
EintragDaten eintrag(const QByteArray& bezeichnung)
{
    EintragDaten e;
    e.felder = {{0, bezeichnung}, {3, "pw-" + bezeichnung}, {6, bezeichnung + "@x.de"}};
    return e;
}

sitzung::Zeile zeile(const QString& bezeichnung, const QString& email = {})
{
    sitzung::Zeile z{bezeichnung, u"Bank"_s, u"max"_s, u"pw"_s};
    z[passwortdatei::Spalte::Email] = email;
    z.datumSetzen(QDate(2026, 12, 12), u"12.12.2026"_s);
    return z;
}

// The cells of every row, in the list's order.
QList<QStringList> zellen(const std::vector<sitzung::Zeile>& zeilen)
{
    QList<QStringList> alle;
    for (const sitzung::Zeile& z : zeilen)
        alle << QStringList(z.begin(), z.end());
    return alle;
}

// The bytes of a file grow no larger than this while it is set: a full disk.
class VolleSchreibgrenze final
{
public:
    explicit VolleSchreibgrenze(rlim_t grenze)
    {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_vorher);
        rlimit neu = m_vorher;
        neu.rlim_cur = grenze;
        setrlimit(RLIMIT_FSIZE, &neu);
    }
    ~VolleSchreibgrenze() { setrlimit(RLIMIT_FSIZE, &m_vorher); }

private:
    rlimit m_vorher{};
};
} // namespace

class TestSpeicherfehler : public QObject, private testhilfe::UebersichtAufbau
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void fehlschlagNimmtDieAenderungZurueck_data();
    void fehlschlagNimmtDieAenderungZurueck();
    void fehlgeschlagenesHinzufuegenImEditorLaesstMarkierungUndKette();
    void abmeldenMitNichtGespeichertenOptionenFragt_data();
    void abmeldenMitNichtGespeichertenOptionenFragt();

private:
    int zeileMit(const QString& bezeichnung) const;
};

void TestSpeicherfehler::init()
{
    aufbauen();
}

void TestSpeicherfehler::cleanup()
{
    plattform::DateiSperre::standardWartezeitSetzen(plattform::DateiSperre::StandardWartezeitMs);
    dialogeErledigt();
}

int TestSpeicherfehler::zeileMit(const QString& bezeichnung) const
{
    for (int i = 0; i < m_liste->anzahl(); ++i) {
        if (m_liste->zelle(i, 0) == bezeichnung)
            return i;
    }
    return -1;
}

void TestSpeicherfehler::fehlschlagNimmtDieAenderungZurueck_data()
{
    QTest::addColumn<QString>("ablauf");
    QTest::addColumn<QString>("fehler");
    QTest::addColumn<QString>("meldung"); // a part of the one message the user gets

    const QStringList fehlerArten = {u"zu lange Zelle"_s, u"schreibgeschützt"_s, u"Platte voll"_s, u"gesperrt"_s,
                                     u"ersetzt"_s};
    const std::pair<QString, QString> ablaeufe[] = {
        {u"hinzufügen"_s, u"Der neue Eintrag „neu“ wurde nicht in der Passwortdatei gespeichert."_s},
        {u"ändern"_s, u"Die Änderung am Eintrag „b“ wurde nicht in der Passwortdatei gespeichert."_s},
        {u"einen löschen"_s, u"Der Eintrag „b“ wurde nicht aus der Passwortdatei gelöscht."_s},
        {u"markierte löschen"_s, u"Die 2 markierten Einträge wurden nicht aus der Passwortdatei gelöscht."_s},
        {u"importieren"_s, u"Die importierten Einträge wurden nicht in der Passwortdatei gespeichert."_s},
        {u"Zugangsdaten"_s, u"Die Zugangsdaten wurden nicht geändert."_s}};
    for (const auto& [ablauf, meldung] : ablaeufe) {
        for (const QString& fehler : fehlerArten) {
            // Only a change that brings new text can bring a cell the file cannot store.
            const bool neuerText = ablauf == u"hinzufügen"_s || ablauf == u"ändern"_s || ablauf == u"importieren"_s;
            if (fehler == u"zu lange Zelle"_s && !neuerText)
                continue;
            QString erwartet = meldung;
            // The access data are checked against a header that is no longer there.
            if (ablauf == u"Zugangsdaten"_s && fehler == u"ersetzt"_s)
                erwartet = u"Datei enthält nicht die benötigten Daten."_s;
            QTest::addRow("%s, %s", qPrintable(ablauf), qPrintable(fehler)) << ablauf << fehler << erwartet;
        }
    }
}

void TestSpeicherfehler::fehlschlagNimmtDieAenderungZurueck()
{
    QFETCH(QString, ablauf);
    QFETCH(QString, fehler);
    QFETCH(QString, meldung);
    anmeldenMit({eintrag("a"), eintrag("b"), eintrag("c")});
    const QByteArray original = testhilfe::lesen(pfad());
    const int b = zeileMit(u"b"_s);
    if (ablauf == u"markierte löschen"_s)
        m_liste->markierungUebernehmen({zeileMit(u"a"_s), zeileMit(u"c"_s)}, zeileMit(u"c"_s));
    else
        m_liste->markierungUebernehmen({b}, b);
    const auto zeilenVorher = zellen(m_liste->zeilen());
    const int markiertVorher = m_liste->markierteAnzahl();
    const int aktuellVorher = m_liste->aktuelleZeile();
    const QString anzahlVorher = m_modell->zustand().statusPanel5;
    const QString titelVorher = m_modell->zustand().Label_Anmeldung[6];

    // How the write fails.
    const QString langeMail = QString(51, u'm') + u"@beisp.de"_s;
    const QString neueMail = fehler == u"zu lange Zelle"_s ? langeMail : u"neu@x.de"_s;
    std::optional<VolleSchreibgrenze> voll;
    QProcess halter;
    if (fehler == u"schreibgeschützt"_s) {
        QVERIFY(QFile::setPermissions(pfad(), QFile::ReadOwner));
    } else if (fehler == u"Platte voll"_s) {
        voll.emplace(1000); // the header fits, no entry after it
    } else if (fehler == u"gesperrt"_s) {
        plattform::DateiSperre::standardWartezeitSetzen(200);
        // The lock file made first as the program makes it: one with other rights would be
        // replaced by the probe below while bash has opened but not yet locked it, and bash would
        // then hold a lock nobody sees.
        QVERIFY(plattform::DateiSperre(pfad()).erwerben(0).ok());
        // The holder is the process that is killed afterwards: bash becomes the sleep.
        halter.start(u"bash"_s,
                     {u"-c"_s, u"exec 9>>\"$0\"; flock 9; exec sleep 30"_s, plattform::DateiSperre::sperrPfad(pfad())});
        QVERIFY(halter.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(!plattform::DateiSperre(pfad()).erwerben(0).ok(), 30000);
    } else if (fehler == u"ersetzt"_s) {
        QTest::qSleep(10);
        QVERIFY(testhilfe::schreiben(pfad(), "keine Passwortdatei"));
    }

    m_dialoge.erwarten(meldung);
    if (ablauf == u"hinzufügen"_s) {
        QVERIFY(!m_modell->eintragHinzufuegen(zeile(u"neu"_s, neueMail)).gespeichert);
    } else if (ablauf == u"ändern"_s) {
        sitzung::Zeile neu = m_liste->zeile(b);
        neu[passwortdatei::Spalte::Email] = neueMail;
        QVERIFY(!m_modell->eintragErsetzen(m_liste->zeile(b), neu).gespeichert);
    } else if (ablauf == u"einen löschen"_s) {
        QVERIFY(!m_modell->eintraegeEntfernen({m_liste->zeile(b)}).gespeichert);
    } else if (ablauf == u"markierte löschen"_s) {
        QVERIFY(!m_modell->eintraegeEntfernen({m_liste->zeile(zeileMit(u"a"_s)), m_liste->zeile(zeileMit(u"c"_s))})
                     .gespeichert);
    } else if (ablauf == u"importieren"_s) {
        QVERIFY(!m_modell
                     ->eintraegeHinzufuegen([&](const std::vector<sitzung::Zeile>&, std::vector<sitzung::Zeile>& neu) {
                         neu = {zeile(u"x1"_s), zeile(u"x2"_s, neueMail)};
                         return true;
                     })
                     .gespeichert);
    } else if (ablauf == u"Zugangsdaten"_s) {
        if (fehler != u"ersetzt"_s) {
            m_dialoge.skript<dialoge::ZugangModell>([](dialoge::ZugangModell& m) {
                m.bezeichnungSetzen(u"Neuer Titel"_s);
                m.kennwortAltSetzen(u"Geheim"_s);
                m.kennwortSetzen(0, u"Anderes9"_s);
                m.kennwortSetzen(1, u"Anderes9"_s);
                m.cmdOkay();
            });
        }
        m_modell->cmdZugangAendern();
    }
    QVERIFY2(m_dialoge.erledigt(), qPrintable(m_dialoge.bericht()));
    QCOMPARE(m_dialoge.gezeigt.size(), std::size_t(1));

    // The cause goes away; the file is what it was.
    voll.reset();
    if (halter.state() != QProcess::NotRunning) {
        halter.kill();
        halter.waitForFinished();
    }
    QVERIFY(QFile::setPermissions(pfad(), QFile::ReadOwner | QFile::WriteOwner));
    if (fehler == u"ersetzt"_s)
        QVERIFY(testhilfe::schreiben(pfad(), original));
    QCOMPARE(testhilfe::lesen(pfad()), original);

    // The window shows what a fresh load gives, as it showed it before.
    sitzung::ListenModell frisch(QLocale(QLocale::German, QLocale::Germany));
    frisch.zeilenSetzen(passwortdatei::OffeneDatei(pfad()).laden(m_liste->liste().datumsFormat()).zeilen);
    QCOMPARE(zellen(m_liste->zeilen()), zellen(frisch.zeilen()));
    QCOMPARE(zellen(m_liste->zeilen()), zeilenVorher);
    QCOMPARE(m_liste->markierteAnzahl(), markiertVorher);
    QCOMPARE(m_liste->aktuelleZeile(), aktuellVorher);
    QCOMPARE(m_modell->zustand().statusPanel5, anzahlVorher);
    QCOMPARE(m_modell->zustand().Label_Anmeldung[6], titelVorher);

    // A failed save leaves nothing behind that makes the next one fail.
    QVERIFY(m_modell->eintragHinzufuegen(zeile(u"danach"_s)).gespeichert);
    QStringList platte;
    for (const sitzung::Zeile& z : passwortdatei::OffeneDatei(pfad()).laden().zeilen)
        platte << z[0];
    platte.sort();
    QCOMPARE(platte, (QStringList{u"a"_s, u"b"_s, u"c"_s, u"danach"_s}));
    QCOMPARE(m_modell->zustand().statusPanel5, u"4 Einträge"_s);
}

void TestSpeicherfehler::fehlgeschlagenesHinzufuegenImEditorLaesstMarkierungUndKette()
{
    // Through the editor with "weitere Eingaben vornehmen": the entry the file did not take is not
    // in the list, the marking stays, and the chain of new entries ends with the message.
    anmeldenMit({eintrag("a"), eintrag("b")});
    QVERIFY(m_einstellungen->schreiben(u"Setup", u"Check_New", u"True"_s));
    m_liste->markierungUebernehmen({1}, 1);
    QVERIFY(QFile::setPermissions(pfad(), QFile::ReadOwner));
    m_dialoge.skript<dialoge::EditorModell>([](dialoge::EditorModell& e) {
        e.eingabeSetzen(0, u"Umbruch"_s);
        e.cmdSave();
    });
    m_dialoge.erwarten(u"Der neue Eintrag „Umbruch“ wurde nicht in der Passwortdatei gespeichert."_s);
    m_modell->befehlGeklickt(Befehl::NeuerEintrag);
    QCOMPARE(m_liste->anzahl(), 2);
    QCOMPARE(m_liste->markierteAnzahl(), 1);
    QCOMPARE(m_liste->aktuelleZeile(), 1);
    QCOMPARE(m_modell->zustand().statusPanel5, u"2 Einträge"_s);
}

void TestSpeicherfehler::abmeldenMitNichtGespeichertenOptionenFragt_data()
{
    QTest::addColumn<QString>("weg");
    QTest::addColumn<Antwort>("antwort");
    QTest::addColumn<bool>("bleibt");

    for (const QString& weg : {u"abmelden"_s, u"beenden"_s, u"Datei wechseln"_s}) {
        QTest::addRow("%s, Nein: bleibt angemeldet", qPrintable(weg)) << weg << Antwort::Nein << true;
        QTest::addRow("%s, Ja: ohne die Optionen", qPrintable(weg)) << weg << Antwort::Ja << false;
    }
    QTest::addRow("automatisch: meldet und meldet ab") << u"automatisch"_s << Antwort::Ok << false;
}

void TestSpeicherfehler::abmeldenMitNichtGespeichertenOptionenFragt()
{
    QFETCH(QString, weg);
    QFETCH(Antwort, antwort);
    QFETCH(bool, bleibt);
    anmeldenMit({eintrag("a")});
    const QByteArray vorher = testhilfe::lesen(pfad());
    m_modell->optionGeklickt(Option::Gitter, true);
    QVERIFY(QFile::setPermissions(pfad(), QFile::ReadOwner));

    m_dialoge.erwarten(weg == u"automatisch"_s
                           ? u"test.passwort"_s
                           : u"Die Optionen konnten nicht in der Passwortdatei gespeichert werden."_s,
                       antwort);
    if (weg == u"abmelden"_s) {
        m_modell->cmdLogout();
    } else if (weg == u"beenden"_s) {
        m_modell->cmdEnde();
        QCOMPARE(m_modell->endeLaeuft(), !bleibt);
    } else if (weg == u"Datei wechseln"_s) {
        testhilfe::KopfDaten ohneKennwort;
        ohneKennwort.kennwort = "";
        QVERIFY(testhilfe::schreiben(m_dir.filePath(u"andere.passwort"_s), testhilfe::datei(ohneKennwort, {})));
        m_dialoge.dateiWaehlen(m_dir.filePath(u"andere.passwort"_s));
        m_modell->cmdLogIn();
        QCOMPARE(m_modell->aktuellerPfad().endsWith(u"test.passwort"_s), bleibt);
    } else {
        m_modell->bildschirmGesperrt();
    }
    QVERIFY2(m_dialoge.erledigt(), qPrintable(m_dialoge.bericht()));
    if (weg == u"abmelden"_s || weg == u"automatisch"_s)
        QCOMPARE(m_modell->angemeldet(), bleibt);
    QCOMPARE(testhilfe::lesen(pfad()), vorher);
    if (bleibt) {
        // Stayed: once the file takes them again, the options are stored.
        QVERIFY(QFile::setPermissions(pfad(), QFile::ReadOwner | QFile::WriteOwner));
        m_modell->cmdLogout();
        QVERIFY(!m_modell->angemeldet());
        QCOMPARE(passwortdatei::OffeneDatei(pfad()).kopfLesen().kopf.Optionen[3], std::int16_t(1));
    }
}

QTEST_GUILESS_MAIN(TestSpeicherfehler)
#include "tst_speicherfehler.moc"
