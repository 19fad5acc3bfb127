// The Qt fetch and the whole update search against an HTTP server on the loopback interface,
// started inside the test: version files newer, equal, older and garbage, an error status, a
// server that never answers, a closed port, the size cap and redirects.
#include "app/updatepruefung.h"
#include "gui/qtabruf.h"
#include "projektversion.h"
#include "skriptdialoge.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <optional>

using namespace Qt::Literals::StringLiterals;
using plattform::AbrufErgebnis;
using plattform::Antwort;
using plattform::Symbol;

namespace {

// Builds a complete response whose Content-Length is the body's size, so http(404, "nicht da")
// announces 8 bytes; each extra header line in kopfzeilen must end with "\r\n" because it goes in
// just before the blank line that ends the head.
QByteArray http(int status, const QByteArray& koerper, const QByteArray& kopfzeilen = {})
{
    return "HTTP/1.1 " + QByteArray::number(status) +
           " X\r\nContent-Type: text/plain\r\nContent-Length: " + QByteArray::number(koerper.size()) +
           "\r\nConnection: close\r\n" + kopfzeilen + "\r\n" + koerper;
}

// Answers each GET with what antwort returns for its path; an empty answer leaves the connection
// open without a word. With tropfenMs the head goes out at once and the body one byte at a time at
// that interval.
class Testserver final : public QObject
{
public:
    std::function<QByteArray(const QByteArray& pfad)> antwort;
    // Every request path in order of arrival, redirect follow-ups included; tests count or compare
    // these to know how many requests reached the server.
    QList<QByteArray> pfade;
    int tropfenMs = 0;
    qsizetype gesendet = 0; // bytes of the body written while trickling

    Testserver()
    {
        // The port is picked by the system on the loopback address, and basis() reads it back.
        QVERIFY(m_server.listen(QHostAddress::LocalHost));
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* verbindung = m_server.nextPendingConnection()) {
                // The server owns each socket, so open or trickling connections go away with the
                // Testserver.
                verbindung->setParent(this);
                // A request head can arrive in several readyRead chunks; this per-connection
                // buffer, shared by the lambda copies, collects them.
                auto anfrage = std::make_shared<QByteArray>();
                connect(verbindung, &QTcpSocket::readyRead, this, [this, verbindung, anfrage] {
                    *anfrage += verbindung->readAll();
                    // Only the head is needed; any request body is ignored.
                    if (!anfrage->contains("\r\n\r\n"))
                        return;
                    // From "GET /start HTTP/1.1" the second token "/start" is taken; a malformed
                    // line gives an empty path.
                    const QByteArray pfad = anfrage->split(' ').value(1);
                    pfade << pfad;
                    const QByteArray text = antwort(pfad);
                    if (text.isEmpty())
                        return;
                    if (tropfenMs > 0) {
                        tropfen(verbindung, text);
                        return;
                    }
                    // disconnectFromHost closes only after pending bytes are written, so the whole
                    // answer goes out and the close marks the end of a body sent without
                    // Content-Length.
                    verbindung->write(text);
                    verbindung->disconnectFromHost();
                });
            }
        });
    }
    QString basis() const { return u"http://127.0.0.1:%1"_s.arg(m_server.serverPort()); }

private:
    void tropfen(QTcpSocket* verbindung, const QByteArray& ganz)
    {
        // The + 4 skips the blank line, so the head, blank line included, is written at once and
        // only the body trickles.
        const qsizetype kopfEnde = ganz.indexOf("\r\n\r\n") + 4;
        verbindung->write(ganz.left(kopfEnde));
        const QByteArray text = ganz.mid(kopfEnde);
        // The timer is a child of the socket and the slot uses the socket as context, so neither
        // outlives the connection.
        auto* uhr = new QTimer(verbindung);
        connect(uhr, &QTimer::timeout, verbindung, [this, verbindung, text, uhr] {
            // Stops once the client has dropped the connection or the body is done; with 1000
            // bytes at 200 ms the body would take 200 s, far beyond any limit used here.
            if (verbindung->state() != QAbstractSocket::ConnectedState || gesendet >= text.size()) {
                uhr->stop();
                return;
            }
            verbindung->write(text.mid(gesendet++, 1));
        });
        uhr->start(tropfenMs);
    }

    QTcpServer m_server;
};

// The address of a port that nobody listens on.
QString geschlossenerPort()
{
    // Binds a free port, notes it and closes it again, so a connection to that port is refused; an
    // empty string reports a failed bind and updatesuche checks for it.
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost))
        return {};
    const quint16 port = server.serverPort();
    server.close();
    return u"http://127.0.0.1:%1"_s.arg(port);
}

// Records addresses instead of opening them; the update tests check that nothing is opened when
// the question is answered with Nein.
class MerkOeffner final : public plattform::Oeffner
{
public:
    QList<QUrl> geoeffnet;
    void oeffnen(const QUrl& adresse) override { geoeffnet << adresse; }
};

// Fetches through QtAbruf and waits for the one answer.
std::optional<AbrufErgebnis> holen(gui::QtAbruf& abruf, const QUrl& adresse, int zeitlimitMs = 5000)
{
    // The result and the call count are locals caught by reference, so a callback that came
    // synchronously or twice can be told apart from a proper single answer.
    std::optional<AbrufErgebnis> ergebnis;
    int aufrufe = 0;
    abruf.abrufen(adresse, zeitlimitMs, [&](AbrufErgebnis e) {
        ++aufrufe;
        ergebnis = std::move(e);
    });
    if (aufrufe != 0) // never from inside abrufen
        return AbrufErgebnis{false, {}, u"synchron beantwortet"_s};
    // The 20 s wait does not depend on zeitlimitMs, so a fetch whose own limit never fires shows
    // up as nullopt.
    if (!QTest::qWaitFor([&] { return aufrufe > 0; }, 20000))
        return std::nullopt;
    QTest::qWait(50); // a second call would come now
    if (aufrufe != 1)
        return AbrufErgebnis{false, {}, u"%1 Antworten"_s.arg(aufrufe)};
    return ergebnis;
}

} // namespace

class TestQtAbruf : public QObject
{
    Q_OBJECT

private slots:
    void updatesuche_data();
    void updatesuche();
    void grenzen_data();
    void grenzen();
    void tropfenderServer();
    void keineWebadresse();
    void endeWaehrendDesAbrufs();
};

void TestQtAbruf::updatesuche_data()
{
    QTest::addColumn<QByteArray>("antwort"); // empty: the server never answers
    QTest::addColumn<bool>("portOffen");
    QTest::addColumn<QString>("text");
    QTest::addColumn<Symbol>("symbol");

    const QString keineNeue = u"Es wurde keine neue Version gefunden, Sie sind auf den neusten Stand."_s;
    const QString fehler = u"Konnte auf das Internet nicht zugreifen oder Versionsdatei wurde nicht gefunden."_s;

    const testhilfe::Projektversion p = testhilfe::projektversion();
    // One minor version above the project's own with revision 0 compares as newer whatever the
    // revision is; the expected text ends with "\r" because the message goes on after it.
    const QByteArray neuer = testhilfe::versionstext(p.haupt, p.neben + 1, 0);
    QTest::addRow("neuere Version") << http(200, neuer + "\r\n") << true
                                    << u"Die Version %1 wurde gefunden und liegt zum Download bereit.\r"_s.arg(
                                           QString::fromLatin1(neuer))
                                    << Symbol::Information;
    QTest::addRow("gleiche Version") << http(200, testhilfe::versionstext(p.haupt, p.neben, p.revision) + "\r\n")
                                     << true << keineNeue << Symbol::Information;
    QTest::addRow("ältere Version") << http(200, "1.2.9.") << true << keineNeue << Symbol::Information;
    QTest::addRow("kein Versionstext") << http(200, "<html>Hallo</html>") << true << keineNeue << Symbol::Information;
    // An empty file counts as an error, while a text without a version counts as no new version.
    QTest::addRow("leere Datei") << http(200, "") << true << fehler << Symbol::Kritisch;
    QTest::addRow("Datei fehlt") << http(404, "nicht da") << true
                                 << fehler + u"\r(Der Update-Server antwortet mit HTTP-Status 404.)"_s
                                 << Symbol::Kritisch;
    // The "1 s" in this text matches the 1000 passed as the last argument at construction.
    QTest::addRow("Server antwortet nie")
        << QByteArray() << true << fehler + u"\r(Der Update-Server hat nach 1 s nicht geantwortet.)"_s
        << Symbol::Kritisch;
    // The text stops at the colon because the system's description of the refusal follows;
    // updatesuche compares with startsWith.
    QTest::addRow("Port geschlossen") << QByteArray() << false
                                      << fehler + u"\r(Der Update-Server ist nicht erreichbar: "_s << Symbol::Kritisch;
}

void TestQtAbruf::updatesuche()
{
    QFETCH(QByteArray, antwort);
    QFETCH(bool, portOffen);
    QFETCH(QString, text);
    QFETCH(Symbol, symbol);

    Testserver server;
    server.antwort = [&](const QByteArray&) {
        return antwort;
    };
    const QString basis = portOffen ? server.basis() : geschlossenerPort();
    QVERIFY(!basis.isEmpty());

    QTemporaryDir ordner;
    plattform::Einstellungen einstellungen(ordner.filePath(u"Tresoria.ini"_s));
    QVERIFY(einstellungen.schreiben(app::UpdateServer, basis + u'/'));
    testhilfe::SkriptDialoge dialoge;
    dialoge.erwarten(text, Antwort::Nein);
    gui::QtAbruf abruf;
    MerkOeffner oeffner;
    // The expected texts of the "never answers" row name the 1000 passed last here as "1 s".
    app::Updatepruefung pruefung(dialoge, abruf, oeffner, einstellungen, {1, 3, 12}, 1000);

    QElapsedTimer uhr;
    uhr.start();
    // suchen returns with the search still running and no dialog shown yet, so the result always
    // comes later through the event loop.
    pruefung.suchen();
    QVERIFY(pruefung.laeuft());
    QVERIFY(dialoge.gezeigt.empty());
    QTRY_VERIFY_WITH_TIMEOUT(!pruefung.laeuft(), 20000);

    QVERIFY2(dialoge.erledigt(), qPrintable(dialoge.bericht()));
    QCOMPARE(dialoge.gezeigt.size(), std::size_t{1});
    QVERIFY2(dialoge.gezeigt.front().text.startsWith(text), qPrintable(dialoge.gezeigt.front().text));
    QCOMPARE(dialoge.gezeigt.front().symbol, symbol);
    QVERIFY(oeffner.geoeffnet.isEmpty());
    // Exactly one request, to the fixed version file below the configured base address.
    if (portOffen)
        QCOMPARE(server.pfade, QList<QByteArray>{"/update/version_passwort.txt"});
    if (antwort.isEmpty() && portOffen) // the time limit, not the test's patience, ended it
        QVERIFY2(uhr.elapsed() >= 900 && uhr.elapsed() < 15000, qPrintable(QString::number(uhr.elapsed())));
}

void TestQtAbruf::grenzen_data()
{
    QTest::addColumn<QByteArray>("start"); // the answer to /start; "%BASIS%" stands for the server
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QByteArray>("daten");
    QTest::addColumn<QString>("fehlerTeil");

    // 65536 bytes: the cap lets exactly this size through.
    const QByteArray voll(64 * 1024, '1');
    QTest::addRow("genau 64 KiB") << http(200, voll) << true << voll << QString();
    QTest::addRow("mehr als 64 KiB") << http(200, voll + '1') << false << QByteArray() << u"größer als 64 KiB"_s;
    // Without Content-Length the 128 KiB body ends only with the close, so the cap has to hold
    // while reading.
    QTest::addRow("mehr als 64 KiB ohne Längenangabe")
        << QByteArray("HTTP/1.1 200 X\r\nConnection: close\r\n\r\n" + voll + voll) << false << QByteArray()
        << u"größer als 64 KiB"_s;
    // Announces 65537 bytes but sends 6, so the refusal rests on the header alone.
    QTest::addRow("mehr als 64 KiB angekündigt, der Rest fehlt")
        << QByteArray("HTTP/1.1 200 X\r\nContent-Length: 65537\r\nConnection: close\r\n\r\n1.4.0.") << false
        << QByteArray() << u"größer als 64 KiB"_s;
    // The redirect target /ziel is answered with 200 and "1.4.0." by the lambda in grenzen.
    QTest::addRow("Umleitung auf http desselben Servers")
        << http(302, "", "Location: %BASIS%/ziel\r\n") << true << QByteArray("1.4.0.") << QString();
    QTest::addRow("Umleitung auf eine Datei")
        << http(302, "", "Location: file:///etc/passwd\r\n") << false << QByteArray()
        << u"Der Umleitung des Update-Servers wird nicht gefolgt"_s;
    QTest::addRow("Umleitung im Kreis") << http(302, "", "Location: %BASIS%/start\r\n") << false << QByteArray()
                                        << u"Der Umleitung des Update-Servers wird nicht gefolgt"_s;
    // The server answers every path but /ziel with this same redirect, so the chain never ends and
    // only the redirect limit stops it.
    QTest::addRow("endlose Kette von Umleitungen") << http(302, "", "Location: /kette\r\n") << false << QByteArray()
                                                   << u"Der Umleitung des Update-Servers wird nicht gefolgt"_s;
}

void TestQtAbruf::grenzen()
{
    QFETCH(QByteArray, start);
    QFETCH(bool, ok);
    QFETCH(QByteArray, daten);
    QFETCH(QString, fehlerTeil);

    Testserver server;
    // The base address is known only once the server listens, so the placeholder is filled here.
    start.replace("%BASIS%", server.basis().toUtf8());
    server.antwort = [&](const QByteArray& pfad) {
        return pfad == "/ziel" ? http(200, "1.4.0.") : start;
    };
    gui::QtAbruf abruf;
    const auto ergebnis = holen(abruf, QUrl(server.basis() + u"/start"_s));
    QVERIFY(ergebnis);
    QVERIFY2(ergebnis->ok == ok, qPrintable(ergebnis->fehlerText));
    QCOMPARE(ergebnis->daten, daten);
    QVERIFY2(ergebnis->fehlerText.contains(fehlerTeil), qPrintable(ergebnis->fehlerText));
    // At most the first request plus one per allowed redirect reached the server.
    QVERIFY(server.pfade.size() <= 1 + gui::QtAbruf::HoechstUmleitungen);
}

// A server that sends a byte every 200 ms keeps every single wait short: the limit of 1 s still
// ends the fetch, because it counts from the request.
void TestQtAbruf::tropfenderServer()
{
    Testserver server;
    server.tropfenMs = 200;
    server.antwort = [](const QByteArray&) {
        return http(200, QByteArray(1000, '1'));
    };
    gui::QtAbruf abruf;
    const auto ergebnis = holen(abruf, QUrl(server.basis() + u"/start"_s), 1000);
    QVERIFY2(ergebnis, "der Abruf endet nicht");
    QVERIFY(!ergebnis->ok);
    QCOMPARE(ergebnis->fehlerText, u"Der Update-Server hat nach 1 s nicht geantwortet."_s);
    QVERIFY(ergebnis->daten.isEmpty());
    // Bytes flowed during the wait, so each gap stayed short and only the limit counted from the
    // request could end the fetch.
    QVERIFY2(server.gesendet > 1, "der Server hat nicht getropft");
}

void TestQtAbruf::keineWebadresse()
{
    gui::QtAbruf abruf;
    // A file address is refused without any request.
    const auto ergebnis = holen(abruf, QUrl(u"file:///etc/passwd"_s));
    QVERIFY(ergebnis);
    QVERIFY(!ergebnis->ok);
    QVERIFY2(ergebnis->fehlerText.contains(u"keine http- oder https-Adresse"_s), qPrintable(ergebnis->fehlerText));
}

// The fetch ends with the program: the waiting function is never called afterwards.
void TestQtAbruf::endeWaehrendDesAbrufs()
{
    Testserver server;
    server.antwort = [](const QByteArray&) {
        return QByteArray();
    };
    int aufrufe = 0;
    {
        gui::QtAbruf abruf;
        abruf.abrufen(QUrl(server.basis() + u"/start"_s), 500, [&](const AbrufErgebnis&) { ++aufrufe; });
        // The request has reached the server before the QtAbruf is destroyed, so the fetch is
        // really pending.
        QTRY_COMPARE(server.pfade.size(), 1);
    }
    // Waits past the 500 ms limit, the point at which a still running fetch would have called
    // back.
    QTest::qWait(800);
    QCOMPARE(aufrufe, 0);
}

// No widgets are needed, so the test runs with a core application only.
QTEST_GUILESS_MAIN(TestQtAbruf)
#include "tst_qtabruf.moc"
