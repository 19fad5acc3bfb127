// The typing sequence of "Eintrag eintippen" read into steps, its refusals, where it is kept, and
// which entries fit a window title.
#include "dialoge/eintippfolge.h"
#include "dialoge/fenstertitel.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using dialoge::Eintippschritt;
using Art = Eintippschritt::Art;
using Schritte = std::vector<Eintippschritt>;

// Registers the step list as a metatype so a QTest data column can hold a whole Schritte vector
// and QCOMPARE can compare it.
Q_DECLARE_METATYPE(Schritte)

class TestEintippfolge : public QObject
{
    Q_OBJECT

private slots:
    // Each *_data slot adds named rows that QTest runs one by one through the slot of the same
    // name without the suffix.
    void gelesen_data();
    void gelesen();
    void abgelehnt_data();
    void abgelehnt();
    void gespeichertJeDatei();
    void titel_data();
    void titel();
};

namespace {
// Builders for expected steps: only a Text step carries a string and only a Pause step carries
// milliseconds, so every other field stays empty or 0 and must be the same in what the parser
// returns.
Eintippschritt text(const QString& t)
{
    return {Art::Text, t, 0};
}
Eintippschritt art(Art a)
{
    return {a, {}, 0};
}
Eintippschritt pause(int ms)
{
    return {Art::Pause, {}, ms};
}
} // namespace

void TestEintippfolge::gelesen_data()
{
    QTest::addColumn<QString>("folge");
    QTest::addColumn<Schritte>("schritte");

    // Ties the text of StandardEintippfolge to the order user name, Tab, password, Enter.
    QTest::addRow("Vorgabe") << dialoge::StandardEintippfolge.toString()
                             << Schritte{art(Art::Benutzer), art(Art::Tab), art(Art::Passwort), art(Art::Enter)};
    // An empty sequence is accepted and yields no steps, not an error.
    QTest::addRow("leer") << QString() << Schritte{};
    // Placeholder names are matched without regard to case. Literal text becomes its own Text step
    // and is split at each placeholder, so "x" between {Tab} and {PassWort} stands alone.
    QTest::addRow("Text zwischen Platzhaltern, Groß- und Kleinschreibung gleich")
        << u"Kunde: {benutzer}{Tab}x{PassWort}{VERZOEGERUNG 250}{enter}"_s
        << Schritte{text(u"Kunde: "_s), art(Art::Benutzer), art(Art::Tab),  text(u"x"_s),
                    art(Art::Passwort), pause(250),         art(Art::Enter)};
    // 0 and 10000 are the inclusive bounds of one pause; abgelehnt_data shows that 10001 and -1
    // are refused.
    QTest::addRow("Grenzen der Verzögerung")
        << u"{VERZOEGERUNG 0}{verzoegerung 10000}"_s << Schritte{pause(0), pause(10000)};
    // "{{}" and "{}}" each stand for a literal brace and merge with the text around them, so
    // a{{}b{}}c gives the single step "a{b}c".
    QTest::addRow("Klammern selbst") << u"a{{}b{}}c"_s << Schritte{text(u"a{b}c"_s)};
    // Non-ASCII letters and a character made of two UTF-16 units pass through unchanged as text.
    QTest::addRow("Umlaute, € und Zeichen außerhalb der BMP")
        << u"Ää€😀{TAB}"_s << Schritte{text(u"Ää€😀"_s), art(Art::Tab)};
}

void TestEintippfolge::gelesen()
{
    QFETCH(QString, folge);
    QFETCH(Schritte, schritte);
    const dialoge::Eintippfolge ergebnis = dialoge::eintippfolgeLesen(folge);
    // On an unexpected refusal the parser's message is printed, so the failing row shows its
    // reason.
    QVERIFY2(ergebnis.ok(), qPrintable(ergebnis.fehler));
    QCOMPARE(ergebnis.schritte, schritte);
}

void TestEintippfolge::abgelehnt_data()
{
    QTest::addColumn<QString>("folge");
    QTest::addColumn<QString>("genannt"); // the part the message names

    // The second column pins what the message quotes. An unclosed placeholder is quoted from its
    // brace to the end, or to the next opening brace as in "{TAB{ENTER}". Unknown or malformed
    // placeholders are quoted whole, with both braces.
    QTest::addRow("nicht geschlossen") << u"{BENUTZER}{TAB}{PASSWORT"_s << u"„{PASSWORT“"_s;
    QTest::addRow("nicht geschlossen vor dem nächsten") << u"{TAB{ENTER}"_s << u"„{TAB“"_s;
    QTest::addRow("unbekannt") << u"{BENUTZER}{PASSWORD}"_s << u"„{PASSWORD}“"_s;
    QTest::addRow("leerer Platzhalter") << u"a{}b"_s << u"„{}“"_s;
    QTest::addRow("Verzögerung zu groß") << u"{VERZOEGERUNG 99999999}"_s << u"„{VERZOEGERUNG 99999999}“"_s;
    QTest::addRow("Verzögerung knapp zu groß") << u"{VERZOEGERUNG 10001}"_s << u"„{VERZOEGERUNG 10001}“"_s;
    QTest::addRow("Verzögerung negativ") << u"{verzoegerung -1}"_s << u"„{verzoegerung -1}“"_s;
    QTest::addRow("Verzögerung ohne Zahl") << u"{VERZOEGERUNG x}"_s << u"„{VERZOEGERUNG x}“"_s;
    QTest::addRow("Verzögerung leer") << u"{VERZOEGERUNG }"_s << u"„{VERZOEGERUNG }“"_s;
    // A lone closing brace is named by its 1-based position: in "ab}" it is Stelle 3.
    QTest::addRow("schließende Klammer allein") << u"ab}"_s << u"Stelle 3"_s;
    // Control characters are named as \x with two lowercase hex digits: NUL gives \x00 and the
    // newline below gives \x0a.
    QTest::addRow("Steuerzeichen") << u"a\u0000b"_s << u"„\\x00“"_s;
    QTest::addRow("Zeilenumbruch") << u"{BENUTZER}\n"_s << u"„\\x0a“"_s;
    // A high surrogate with no low one after it is named by position, here Stelle 1.
    QTest::addRow("einzelnes Ersatzzeichen") << QString(QChar(0xd800)) + u"x"_s << u"Stelle 1"_s;
    QTest::addRow("zu lang") << QString(1001, u'a') << u"1000 Zeichen"_s;
    // The pauses also have a total limit. Three pauses of 10000 are accepted, and the 1 ms pause
    // that brings the sum to 30001 is the one quoted.
    QTest::addRow("Pausen zusammen zu lang")
        << u"{VERZOEGERUNG 10000}{VERZOEGERUNG 10000}{VERZOEGERUNG 10000}{VERZOEGERUNG 1}"_s << u"„{VERZOEGERUNG 1}“"_s;
}

void TestEintippfolge::abgelehnt()
{
    QFETCH(QString, folge);
    QFETCH(QString, genannt);
    const dialoge::Eintippfolge ergebnis = dialoge::eintippfolgeLesen(folge);
    QVERIFY(!ergebnis.ok());
    // A refusal returns no partial steps, not even those read before the fault.
    QVERIFY(ergebnis.schritte.empty());
    QVERIFY2(ergebnis.fehler.contains(genannt), qPrintable(ergebnis.fehler));
}

void TestEintippfolge::gespeichertJeDatei()
{
    // Each file keeps its own sequence in the settings, beside the other per-path keys; the pause
    // between keys is read within its bounds.
    QTemporaryDir ordner;
    // The settings live in an INI file inside a temporary directory, which is removed when the
    // test ends.
    plattform::Einstellungen einstellungen(ordner.filePath(u"t.ini"_s));
    const QString a = u"/home/u/a.passwort"_s, b = u"/home/u/b.passwort"_s;
    // With nothing stored for the path, the text of the default sequence is returned.
    QCOMPARE(dialoge::eintippfolgeGespeichert(einstellungen, a), dialoge::StandardEintippfolge.toString());
    einstellungen.schreiben(u"Setup", dialoge::eintippfolgeSchluessel(a), u"{PASSWORT}{ENTER}"_s);
    // A second Einstellungen object on the same file reads the value back.
    plattform::Einstellungen neu(einstellungen.pfad());
    QCOMPARE(dialoge::eintippfolgeGespeichert(neu, a), u"{PASSWORT}{ENTER}"_s);
    // The key is derived from the path, so b still falls back to the default.
    QCOMPARE(dialoge::eintippfolgeGespeichert(neu, b), dialoge::StandardEintippfolge.toString());

    QCOMPARE(dialoge::tastenVerzoegerung(neu), dialoge::StandardTastenVerzoegerung);
    // Stored values from 0 to 10000 are used as they are. A value above the range, a negative
    // value or a non-number each gives 10.
    for (const auto& [gespeichert, erwartet] : std::initializer_list<std::pair<QString, int>>{
             {u"0"_s, 0}, {u"250"_s, 250}, {u"10000"_s, 10000}, {u"10001"_s, 10}, {u"-5"_s, 10}, {u"x"_s, 10}}) {
        neu.schreiben(u"Setup", u"Eintippen_Verzoegerung", gespeichert);
        QCOMPARE(dialoge::tastenVerzoegerung(neu), erwartet);
    }
}

void TestEintippfolge::titel_data()
{
    QTest::addColumn<QString>("titel");
    QTest::addColumn<QString>("bezeichnung");
    QTest::addColumn<QString>("webadresse");
    QTest::addColumn<bool>("passt");

    // The label is found inside the title regardless of case, between other words and dashes.
    QTest::addRow("Bezeichnung, andere Schreibung")
        << u"Anmelden – SPARKASSE Musterstadt — Firefox"_s << u"Sparkasse"_s << QString() << true;
    QTest::addRow("Host ohne www") << u"konto.bank.de/login - Chromium"_s << u"Meine Bank"_s
                                   << u"https://www.konto.bank.de/start"_s << true;
    // An address without a scheme still yields its host.
    QTest::addRow("Host ohne Schema") << u"Login | example.org"_s << u"Beispiel"_s << u"example.org/x"_s << true;
    QTest::addRow("weder noch") << u"Posteingang - Thunderbird"_s << u"Sparkasse"_s << u"https://bank.de"_s << false;
    // An empty label together with an empty address matches nothing, and labels made only of
    // spaces are treated the same.
    QTest::addRow("leere Bezeichnung und Adresse") << u"irgendein Fenster"_s << QString() << QString() << false;
    QTest::addRow("nur Leerzeichen") << u"a b c"_s << u"   "_s << u"  "_s << false;
    // A one-character label must stand as a word of its own: "a" inside "Anmelden" fails, while
    // the word "X" matches "x".
    QTest::addRow("ein Zeichen in einem Wort") << u"Anmelden bei der Bank"_s << u"a"_s << QString() << false;
    QTest::addRow("ein Zeichen als Wort") << u"Konto X – Anmeldung"_s << u"x"_s << QString() << true;
    QTest::addRow("zwei Zeichen in einem Wort") << u"Webmail"_s << u"ma"_s << QString() << false;
    // "mailto:" gives no host, so only the label counts, and "zzz" is not in the title.
    QTest::addRow("Adresse ohne Host") << u"mailto: Entwurf"_s << u"zzz"_s << u"mailto:"_s << false;
    // Control characters split the title into words, so "gm" is only part of the word "gmx". The
    // host gmx.net does not appear in the title either.
    QTest::addRow("Steuerzeichen im Titel trennen Wörter")
        << u"\u0000gmx\u0007Login\u001b"_s << u"gm"_s << u"https://gmx.net"_s << false;
    // A NUL does not end the title; the word after it is still searched.
    QTest::addRow("NUL im Titel, Treffer dahinter") << u"a\u0000Bank"_s << u"bank"_s << QString() << true;
    QTest::addRow("ungültiges UTF-8 als Ersatzzeichen")
        << QString::fromUtf8("\xff\xfe Bank \xc3") << u"bank"_s << QString() << true;
    // Only the start of a long title is searched: a label that begins at character 5002 is not
    // found.
    QTest::addRow("Treffer hinter der Grenze zählt nicht")
        << QString(5000, u'x') + u" Sparkasse"_s << u"Sparkasse"_s << QString() << false;
}

void TestEintippfolge::titel()
{
    QFETCH(QString, titel);
    QFETCH(QString, bezeichnung);
    QFETCH(QString, webadresse);
    QFETCH(bool, passt);
    QCOMPARE(dialoge::passtZuTitel(titel, bezeichnung, webadresse), passt);
}

QTEST_GUILESS_MAIN(TestEintippfolge)
#include "tst_eintippfolge.moc"
