// "Update suchen" and "Webseite besuchen" headless: a scripted fetch answers when the test says
// so, the scripted dialogs record every message, a recording opener stands for the browser.
#include "app/hersteller.h"
#include "app/updatepruefung.h"
#include "projektversion.h"
#include "skriptdialoge.h"

#include <QTemporaryDir>
#include <QTest>

#include <vector>

using namespace Qt::Literals::StringLiterals;
using plattform::AbrufErgebnis;
using plattform::Antwort;
using plattform::Knoepfe;
using plattform::Symbol;

namespace {

// Stands in for the network: each call only records the request, and the answer comes only when
// the test calls antworten. This lets a test check what the flow does while a fetch is still
// pending, and again after it ends.
class SkriptAbruf final : public plattform::Abruf
{
public:
    // One recorded call. Its callback is kept so the test can fire it later, even after the
    // requesting object is gone.
    struct Anfrage
    {
        QUrl adresse;
        int zeitlimitMs;
        std::function<void(AbrufErgebnis)> fertig;
    };
    // Requests in call order. Its size is the number of fetches started, which the tests use to
    // see whether a second search started a second fetch.
    std::vector<Anfrage> anfragen;

    void abrufen(const QUrl& adresse, int zeitlimitMs, std::function<void(AbrufErgebnis)> fertig) override
    {
        anfragen.push_back({adresse, zeitlimitMs, std::move(fertig)});
    }
    // Needs at least one recorded request and answers only the most recent one. The callback runs
    // directly inside this call, so any message it shows is already recorded when antworten
    // returns.
    void antworten(const AbrufErgebnis& ergebnis) { anfragen.back().fertig(ergebnis); }
};

// Stands in for the browser by recording each URL it is asked to open.
class MerkOeffner final : public plattform::Oeffner
{
public:
    QList<QUrl> geoeffnet;
    void oeffnen(const QUrl& adresse) override { geoeffnet << adresse; }
};

// The own version handed to every Updatepruefung built here.
const app::Version Eigene{1, 3, 12};

// Members are built in declaration order: ordner exists before einstellungen takes a path in it,
// and all collaborators exist before pruefung gets references to them. Destruction runs in
// reverse, so pruefung goes first.
struct Umgebung
{
    QTemporaryDir ordner;
    // The settings file lives in a fresh temporary folder, so each test starts with no
    // UpdateServer written.
    plattform::Einstellungen einstellungen{ordner.filePath(u"Tresoria.ini"_s)};
    testhilfe::SkriptDialoge dialoge;
    SkriptAbruf abruf;
    MerkOeffner oeffner;
    // The 1234 ms timeout is checked in adresse as forwarded to the fetch. The busy message in
    // wartetOhneZuBlockieren states it as 2 s.
    app::Updatepruefung pruefung{dialoge, abruf, oeffner, einstellungen, Eigene, 1234};
};

} // namespace

// Registers the enums so they can serve as QTest data columns and be read back with QFETCH.
Q_DECLARE_METATYPE(Symbol)
Q_DECLARE_METATYPE(Knoepfe)
Q_DECLARE_METATYPE(Antwort)

class TestUpdatepruefung : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls each _data slot to fill a table, then runs the matching slot once per row.
    void antwort_data();
    void antwort();
    void adresse_data();
    void adresse();
    void ungueltigeAdresse_data();
    void ungueltigeAdresse();
    void wartetOhneZuBlockieren();
    void antwortNachDemEndeDerPruefung();
    void webseiteBesuchen();
};

void TestUpdatepruefung::antwort_data()
{
    // ok, daten and fehlerText are what the fetch delivers. benutzer is the scripted button press.
    // text to knoepfe describe the one expected message, and geoeffnet says whether the web page
    // gets opened.
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QByteArray>("daten");
    QTest::addColumn<QString>("fehlerText");
    QTest::addColumn<Antwort>("benutzer");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("titel");
    QTest::addColumn<Symbol>("symbol");
    QTest::addColumn<Knoepfe>("knoepfe");
    QTest::addColumn<bool>("geoeffnet");

    // %1 takes the server text as displayed. Lines in a message are separated by a single \r.
    const QString frage = u"Die Version %1 wurde gefunden und liegt zum Download bereit.\r"
                          u"Möchten Sie jetzt die Webseite Besuchen?"_s;
    const QString keineNeue = u"Es wurde keine neue Version gefunden, Sie sind auf den neusten Stand."_s;
    const QString fehler = u"Konnte auf das Internet nicht zugreifen oder Versionsdatei wurde nicht gefunden."_s;
    const QString suche = u"Suche erfolgreich"_s;
    // Server answers around the project's own version.
    const testhilfe::Projektversion p = testhilfe::projektversion();
    // Server texts built around the project's version: equal, one revision higher, next minor, and
    // next major.
    const QByteArray gleich = testhilfe::versionstext(p.haupt, p.neben, p.revision);
    const QByteArray revision = testhilfe::versionstext(p.haupt, p.neben, p.revision + 1);
    const QByteArray nebennummer = testhilfe::versionstext(p.haupt, p.neben + 1, 0);
    const QByteArray hauptnummer = testhilfe::versionstext(p.haupt + 1, 0, 0);

    // The trailing "\r\n" does not appear in the question, which shows only the version line.
    QTest::addRow("neuere Revision, Ja öffnet die Webseite")
        << true << revision + "\r\n"
        << QString() << Antwort::Ja << frage.arg(QString::fromLatin1(revision)) << suche << Symbol::Information
        << Knoepfe::JaNein << true;
    QTest::addRow("neuere Hauptnummer, Nein öffnet nichts")
        << true << hauptnummer << QString() << Antwort::Nein << frage.arg(QString::fromLatin1(hauptnummer)) << suche
        << Symbol::Information << Knoepfe::JaNein << false;
    // Surrounding whitespace and the line end are dropped, but "0" and "x" stay: the question
    // quotes the text, not the numbers parsed from it.
    QTest::addRow("die Frage zeigt den Text selbst, nicht die gelesenen Zahlen")
        << true << " 0" + nebennummer + "x \n"
        << QString() << Antwort::Nein << frage.arg(u"0"_s + QString::fromLatin1(nebennummer) + u"x"_s) << suche
        << Symbol::Information << Knoepfe::JaNein << false;
    // The UTF-8 byte order mark is removed before the text is shown.
    QTest::addRow("UTF-8 mit Bytefolgemarke")
        << true << "\xEF\xBB\xBF" + nebennummer << QString() << Antwort::Nein
        << frage.arg(QString::fromLatin1(nebennummer)) << suche << Symbol::Information << Knoepfe::JaNein << false;
    // The markup arrives in the question character for character, so the message must present it
    // as plain text.
    QTest::addRow("Auszeichnung in der Antwort bleibt Text")
        << true << QByteArray("9.9.9 <a href=\"file:///etc/passwd\">Klick</a>") << QString() << Antwort::Nein
        << frage.arg(u"9.9.9 <a href=\"file:///etc/passwd\">Klick</a>"_s) << suche << Symbol::Information
        << Knoepfe::JaNein << false;
    // Of 501 lines, the first three are kept, "\r\n" becomes "\r", and a fourth line "…" stands
    // for the rest.
    QTest::addRow("von einer langen Antwort drei Zeilen")
        << true << QByteArray("9.9.9.\r\n") + QByteArray("Sicherheitswarnung\r\n").repeated(500) << QString()
        << Antwort::Nein << frage.arg(u"9.9.9.\rSicherheitswarnung\rSicherheitswarnung\r…"_s) << suche
        << Symbol::Information << Knoepfe::JaNein << false;
    // A 64 KiB line is cut to 60 characters, "9.9.9." (6) plus 54 "W", followed by "…".
    QTest::addRow("von einer langen Zeile 60 Zeichen")
        << true << "9.9.9." + QByteArray(64 * 1024, 'W') << QString() << Antwort::Nein
        << frage.arg(u"9.9.9."_s + QString(54, u'W') + u'…') << suche << Symbol::Information << Knoepfe::JaNein
        << false;
    // Not newer: an Ok message without a title and without the question.
    QTest::addRow("gleiche Version") << true << gleich + "\n"
                                     << QString() << Antwort::Ok << keineNeue << QString() << Symbol::Information
                                     << Knoepfe::Ok << false;
    QTest::addRow("ältere Version") << true << QByteArray("1.2.99.") << QString() << Antwort::Ok << keineNeue
                                    << QString() << Symbol::Information << Knoepfe::Ok << false;
    // Without a trailing "." the raised revision is read as 0, so the version is not newer than
    // the own one.
    QTest::addRow("höhere Revision ohne Punkt danach zählt als 0")
        << true << testhilfe::versionstext(p.haupt, p.neben, p.revision + 1, false) << QString() << Antwort::Ok
        << keineNeue << QString() << Symbol::Information << Knoepfe::Ok << false;
    // Text with no version still counts as a successful answer that is simply not newer. Only an
    // empty or blank body is treated as an error.
    QTest::addRow("kein Versionstext") << true << QByteArray("<html><body>Willkommen</body></html>") << QString()
                                       << Antwort::Ok << keineNeue << QString() << Symbol::Information << Knoepfe::Ok
                                       << false;
    // An empty body gives the critical error message, just like a failed fetch.
    QTest::addRow("leere Datei") << true << QByteArray() << QString() << Antwort::Ok << fehler << QString()
                                 << Symbol::Kritisch << Knoepfe::Ok << false;
    QTest::addRow("nur Leerzeichen und Zeilenende") << true << QByteArray("   \r\n") << QString() << Antwort::Ok
                                                    << fehler << QString() << Symbol::Kritisch << Knoepfe::Ok << false;
    // When the fetch fails, its reason is appended after "\r" in parentheses.
    QTest::addRow("Server nicht erreichbar: der Grund in Klammern auf eigener Zeile")
        << false << QByteArray() << u"Der Update-Server ist nicht erreichbar: Connection refused"_s << Antwort::Ok
        << fehler + u"\r(Der Update-Server ist nicht erreichbar: Connection refused)"_s << QString() << Symbol::Kritisch
        << Knoepfe::Ok << false;
    QTest::addRow("Zeitüberschreitung") << false << QByteArray()
                                        << u"Der Update-Server hat nach 10 s nicht geantwortet."_s << Antwort::Ok
                                        << fehler + u"\r(Der Update-Server hat nach 10 s nicht geantwortet.)"_s
                                        << QString() << Symbol::Kritisch << Knoepfe::Ok << false;
    // The reason keeps only its first line. The following lines are replaced by a single "…" line.
    QTest::addRow("ein langer Grund wird gekürzt")
        << false << QByteArray() << u"Grund\r\n"_s + QString(500, u'x') << Antwort::Ok << fehler + u"\r(Grund\r…)"_s
        << QString() << Symbol::Kritisch << Knoepfe::Ok << false;
    // A one-line reason is cut to 120 characters plus "…".
    QTest::addRow("eine lange Zeile als Grund wird gekürzt")
        << false << QByteArray() << QString(500, u'x') << Antwort::Ok
        << fehler + u"\r("_s + QString(120, u'x') + u"…)"_s << QString() << Symbol::Kritisch << Knoepfe::Ok << false;
}

void TestUpdatepruefung::antwort()
{
    QFETCH(bool, ok);
    QFETCH(QByteArray, daten);
    QFETCH(QString, fehlerText);
    QFETCH(Antwort, benutzer);
    QFETCH(QString, text);
    QFETCH(QString, titel);
    QFETCH(Symbol, symbol);
    QFETCH(Knoepfe, knoepfe);
    QFETCH(bool, geoeffnet);

    Umgebung u;
    // Expectations must be registered before the search, because the message appears inside
    // antworten.
    u.dialoge.erwarten(text, benutzer);
    u.pruefung.suchen();
    // suchen only starts the fetch and returns without showing anything.
    QCOMPARE(u.abruf.anfragen.size(), std::size_t{1});
    // Fills AbrufErgebnis in the order ok, data, error text.
    u.abruf.antworten({ok, daten, fehlerText});

    // erledigt means every expected message was shown. bericht explains which one was not.
    QVERIFY2(u.dialoge.erledigt(), qPrintable(u.dialoge.bericht()));
    QCOMPARE(u.dialoge.gezeigt.size(), std::size_t{1});
    const plattform::Meldung& m = u.dialoge.gezeigt.front();
    QCOMPARE(m.text, text);
    QCOMPARE(m.titel, titel);
    QCOMPARE(m.symbol, symbol);
    QCOMPARE(m.knoepfe, knoepfe);
    // In the yes/no question, Ja is the default button.
    if (knoepfe == Knoepfe::JaNein)
        QCOMPARE(m.standard, Antwort::Ja);
    // Only the Ja answer to a newer version opens the maker's web page.
    QCOMPARE(u.oeffner.geoeffnet, geoeffnet ? QList<QUrl>{QUrl(u"https://tresoria.example"_s)} : QList<QUrl>{});
    // After the answer the search is no longer running, so the next suchen fetches again.
    QVERIFY(!u.pruefung.laeuft());
}

void TestUpdatepruefung::adresse_data()
{
    QTest::addColumn<QString>("server"); // null: never written
    QTest::addColumn<QString>("adresse");

    QTest::addRow("ohne Einstellung die Adresse des Herstellers")
        << QString() << u"https://tresoria.example/update/version_passwort.txt"_s;
    // A setting holding only whitespace counts as unset and falls back to the maker's address.
    QTest::addRow("leere Einstellung wie keine")
        << u"  "_s << u"https://tresoria.example/update/version_passwort.txt"_s;
    QTest::addRow("Server mit Port") << u"http://127.0.0.1:8080"_s
                                     << u"http://127.0.0.1:8080/update/version_passwort.txt"_s;
    // A trailing slash on the server is not doubled before "update/".
    QTest::addRow("Schrägstrich am Ende")
        << u"http://127.0.0.1:8080/"_s << u"http://127.0.0.1:8080/update/version_passwort.txt"_s;
    // A path on the server is kept and the file path is appended to it.
    QTest::addRow("Ordner auf dem Server") << u"https://downloads.example/tresoria/"_s
                                           << u"https://downloads.example/tresoria/update/version_passwort.txt"_s;
}

void TestUpdatepruefung::adresse()
{
    QFETCH(QString, server);
    QFETCH(QString, adresse);

    Umgebung u;
    // A null row leaves the key unwritten, which is different from an empty value.
    if (!server.isNull())
        QVERIFY(u.einstellungen.schreiben(app::UpdateServer, server));
    u.pruefung.suchen();
    QCOMPARE(u.abruf.anfragen.size(), std::size_t{1});
    QCOMPARE(u.abruf.anfragen.front().adresse, QUrl(adresse));
    // The timeout given to the constructor reaches the fetch unchanged.
    QCOMPARE(u.abruf.anfragen.front().zeitlimitMs, 1234);
}

void TestUpdatepruefung::ungueltigeAdresse_data()
{
    QTest::addColumn<QString>("server");

    // Each row is rejected: no scheme, a file or FTP scheme, or no host.
    QTest::addRow("ohne Schema") << u"127.0.0.1:8080"_s;
    QTest::addRow("Datei") << u"file:///etc"_s;
    QTest::addRow("FTP") << u"ftp://tresoria.example"_s;
    QTest::addRow("ohne Rechner") << u"http://"_s;
}

void TestUpdatepruefung::ungueltigeAdresse()
{
    QFETCH(QString, server);

    Umgebung u;
    QVERIFY(u.einstellungen.schreiben(app::UpdateServer, server));
    // The expected text is only a part of the full error message.
    u.dialoge.erwarten(u"Konnte auf das Internet nicht zugreifen"_s);
    u.pruefung.suchen();

    // An address that is rejected starts no fetch at all.
    QVERIFY(u.abruf.anfragen.empty());
    QVERIFY2(u.dialoge.erledigt(), qPrintable(u.dialoge.bericht()));
    QCOMPARE(u.dialoge.gezeigt.size(), std::size_t{1});
    // The message names the configured server so the user can see which setting is wrong.
    QVERIFY2(u.dialoge.gezeigt.front().text.contains(server), qPrintable(u.dialoge.gezeigt.front().text));
    QCOMPARE(u.dialoge.gezeigt.front().symbol, Symbol::Kritisch);
    QVERIFY(!u.pruefung.laeuft());
}

// The search returns while the server has not answered; a second request meanwhile starts no
// second fetch but says that the first runs and when its answer comes at the latest; after the
// answer a new search fetches again.
void TestUpdatepruefung::wartetOhneZuBlockieren()
{
    Umgebung u;
    u.pruefung.suchen();
    // laeuft stays true as long as the recorded fetch is unanswered.
    QVERIFY(u.pruefung.laeuft());
    QVERIFY(u.dialoge.gezeigt.empty());
    u.dialoge.erwarten(u"Die Suche nach einer neuen Version läuft bereits. Die Antwort erscheint, sobald der "
                       u"Update-Server antwortet, spätestens 2 s nach dem Beginn der Suche."_s);
    u.pruefung.suchen();
    // The second suchen only showed the busy message and recorded no new request.
    QCOMPARE(u.abruf.anfragen.size(), std::size_t{1});
    QCOMPARE(u.dialoge.gezeigt.size(), std::size_t{1});
    QCOMPARE(u.dialoge.gezeigt.back().symbol, Symbol::Information);
    QVERIFY(u.pruefung.laeuft());

    u.dialoge.erwarten(u"keine neue Version"_s);
    const testhilfe::Projektversion p = testhilfe::projektversion();
    // Answering with the same version ends the search with the "keine neue Version" message.
    u.abruf.antworten({true, testhilfe::versionstext(p.haupt, p.neben, p.revision), {}});
    QVERIFY(!u.pruefung.laeuft());
    u.pruefung.suchen();
    // After the answer, a new suchen starts a second fetch. That fetch is left unanswered when u
    // is destroyed.
    QCOMPARE(u.abruf.anfragen.size(), std::size_t{2});
    QVERIFY2(u.dialoge.erledigt(), qPrintable(u.dialoge.bericht()));
    QCOMPARE(u.dialoge.gezeigt.size(), std::size_t{2});
}

// An answer that arrives after the flow is gone (the program ended meanwhile) shows nothing.
void TestUpdatepruefung::antwortNachDemEndeDerPruefung()
{
    // The collaborators are declared outside the block so they outlive pruefung, whose callback is
    // still held by abruf.
    QTemporaryDir ordner;
    plattform::Einstellungen einstellungen(ordner.filePath(u"Tresoria.ini"_s));
    testhilfe::SkriptDialoge dialoge;
    SkriptAbruf abruf;
    MerkOeffner oeffner;
    {
        // Built without a timeout argument, so the fetch gets StandardZeitlimitMs.
        app::Updatepruefung pruefung(dialoge, abruf, oeffner, einstellungen, Eigene);
        pruefung.suchen();
        QCOMPARE(abruf.anfragen.front().zeitlimitMs, app::Updatepruefung::StandardZeitlimitMs);
    }
    // The callback fires after pruefung is destroyed. It must show no message and open nothing.
    abruf.antworten({true, "9.0.0.", {}});
    QVERIFY(dialoge.gezeigt.empty());
    QVERIFY(oeffner.geoeffnet.empty());
}

void TestUpdatepruefung::webseiteBesuchen()
{
    Umgebung u;
    u.pruefung.webseiteBesuchen();
    // Opens the maker's address directly, without any fetch or message.
    QCOMPARE(u.oeffner.geoeffnet, QList<QUrl>{QUrl(app::hersteller::Webadresse.toString())});
    QVERIFY(u.dialoge.gezeigt.empty());
    QVERIFY(u.abruf.anfragen.empty());
}

// QCoreApplication without GUI suffices. The moc include is needed because the Q_OBJECT class sits
// in this .cpp.
QTEST_GUILESS_MAIN(TestUpdatepruefung)
#include "tst_updatepruefung.moc"
