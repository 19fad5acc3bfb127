// Which texts are handed to the desktop's opener, in which form, and the message for the others.
#include "dialoge/webadresse.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

// Calls webadresseZumOeffnen directly. Accepted rows compare the address it builds; rejected rows
// compare the exact message and require an empty address.
class TestWebadresse : public QObject
{
    Q_OBJECT

private slots:
    void geoeffnet_data();
    void geoeffnet();
    void abgelehnt_data();
    void abgelehnt();
};

void TestWebadresse::geoeffnet_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("adresse");

    QTest::addRow("https") << u"https://www.bank.de/login"_s << u"https://www.bank.de/login"_s;
    QTest::addRow("http mit Port, Abfrage und Anker")
        << u"http://bank.de:8080/a?b=1#c"_s << u"http://bank.de:8080/a?b=1#c"_s;
    QTest::addRow("ftp") << u"ftp://ftp.bank.de/datei.txt"_s << u"ftp://ftp.bank.de/datei.txt"_s;
    QTest::addRow("mailto") << u"mailto:kunde@bank.de"_s << u"mailto:kunde@bank.de"_s;
    QTest::addRow("Schema in Großbuchstaben") << u"HTTP://X.DE"_s << u"http://x.de"_s;
    QTest::addRow("MAILTO in Großbuchstaben") << u"MAILTO:a@b.de"_s << u"mailto:a@b.de"_s;
    // Recipient copy, subject and body fields pass through unchanged, including the capital S in
    // "Subject"; compare the attachment rows that are rejected.
    QTest::addRow("mailto mit Kopie, Betreff und Text")
        << u"mailto:a@b.de?cc=c@d.de&Subject=Hallo&body=Text"_s << u"mailto:a@b.de?cc=c@d.de&Subject=Hallo&body=Text"_s;
    QTest::addRow("ohne Schema: http davor") << u"www.bank.de"_s << u"http://www.bank.de"_s;
    QTest::addRow("ohne Schema, mit Pfad") << u"bank.de/login"_s << u"http://bank.de/login"_s;
    QTest::addRow("ohne Schema, mit Port") << u"bank.de:8080/login"_s << u"http://bank.de:8080/login"_s;
    QTest::addRow("ohne Schema, Rechnername mit Port") << u"localhost:8080"_s << u"http://localhost:8080"_s;
    // Outer spaces and tabs are removed before anything else is checked.
    QTest::addRow("Leerzeichen außen werden entfernt") << u"  www.bank.de \t"_s << u"http://www.bank.de"_s;
    QTest::addRow("Bindestrich im Host, nicht am Anfang") << u"https://mein-konto.de"_s << u"https://mein-konto.de"_s;
    // The host stays in Unicode in toString(); it is not turned into its ASCII form.
    QTest::addRow("Umlaute im Host") << u"http://bücher.de"_s << u"http://bücher.de"_s;
    // What a browser opens as it is: the characters it encodes itself are encoded here.
    QTest::addRow("geschweifte Klammern im Pfad")
        << u"https://intranet.firma.de/wiki/{team}"_s << u"https://intranet.firma.de/wiki/%7Bteam%7D"_s;
    // The double quote and the vertical bar in the query are percent-encoded.
    QTest::addRow("senkrechter Strich und Anführungszeichen in der Abfrage")
        << u"https://a.de/suche?q=\"a\"|b"_s << u"https://a.de/suche?q=%22a%22%7Cb"_s;
    // Adding the scheme and encoding these characters both happen on the same input.
    QTest::addRow("Zirkumflex, Gravis und spitze Klammern") << u"a.de/x^y`z<w>"_s << u"http://a.de/x%5Ey%60z%3Cw%3E"_s;
}

// On failure, the expected message is printed next to the row name.
void TestWebadresse::geoeffnet()
{
    QFETCH(QString, text);
    QFETCH(QString, adresse);
    const dialoge::ZuOeffnen ziel = dialoge::webadresseZumOeffnen(text);
    QVERIFY2(ziel.ok(), qPrintable(ziel.meldung));
    QCOMPARE(ziel.adresse.toString(), adresse);
}

// In the messages, %1 is the text after trimming (see "Bindestrich nach Leerzeichen"), with each
// control character replaced by U+FFFD. Empty or blank input shows as nothing between the quotes.
void TestWebadresse::abgelehnt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("meldung");

    const QString art = u"Die Adresse „%1“ wird nicht geöffnet: nur Webseiten (http, https, ftp) und "
                        u"E-Mail-Adressen (mailto) können geöffnet werden."_s;
    const QString zeichen = u"Die Adresse „%1“ wird nicht geöffnet: sie enthält Leerzeichen oder Steuerzeichen."_s;
    const QString fehlerhaft = u"Die Adresse „%1“ wird nicht geöffnet: sie ist unvollständig oder fehlerhaft."_s;

    QTest::addRow("file") << u"file:///etc/passwd"_s << art.arg(u"file:///etc/passwd"_s);
    QTest::addRow("FILE in Großbuchstaben") << u"FILE:///etc/passwd"_s << art.arg(u"FILE:///etc/passwd"_s);
    QTest::addRow("javascript") << u"javascript:alert(1)"_s << art.arg(u"javascript:alert(1)"_s);
    QTest::addRow("data") << u"data:text/html,<b>x</b>"_s << art.arg(u"data:text/html,<b>x</b>"_s);
    QTest::addRow("anderes Schema mit //") << u"smb://server/freigabe"_s << art.arg(u"smb://server/freigabe"_s);
    // A drive letter is treated as an unknown scheme and gets the scheme message, not the one for
    // a broken address.
    QTest::addRow("Laufwerk") << u"C:\\Programme"_s << art.arg(u"C:\\Programme"_s);
    QTest::addRow("absoluter Pfad") << u"/etc/passwd"_s << art.arg(u"/etc/passwd"_s);
    QTest::addRow("Pfad im Heimordner") << u"~/x"_s << art.arg(u"~/x"_s);
    QTest::addRow("relativer Pfad") << u"./skript.sh"_s << art.arg(u"./skript.sh"_s);
    QTest::addRow("Netzwerkpfad ohne Schema") << u"//server/x"_s << art.arg(u"//server/x"_s);
    // A text starting with a hyphen gets the scheme message. The same holds after trimming, as the
    // next row shows.
    QTest::addRow("beginnt mit Bindestrich") << u"--help"_s << art.arg(u"--help"_s);
    QTest::addRow("Bindestrich nach Leerzeichen") << u"  -x.de"_s << art.arg(u"-x.de"_s);

    // An inner space is shown as it is in the message; only control characters are replaced.
    QTest::addRow("Leerzeichen innen") << u"www.bank.de/a b"_s << zeichen.arg(u"www.bank.de/a b"_s);
    QTest::addRow("Tabulator innen") << u"http://bank.de/\tx"_s << zeichen.arg(u"http://bank.de/\uFFFDx"_s);
    QTest::addRow("Zeilenumbruch innen") << u"bank.de\nevil.de"_s << zeichen.arg(u"bank.de\uFFFDevil.de"_s);
    QTest::addRow("Nullzeichen") << u"bank.de\u0000x"_s << zeichen.arg(u"bank.de\uFFFDx"_s);
    // The right-to-left override character counts as a control character and is replaced in the
    // message.
    QTest::addRow("Richtungsumkehr") << u"http://bank.de/\u202Egpj.exe"_s
                                     << zeichen.arg(u"http://bank.de/\uFFFDgpj.exe"_s);

    QTest::addRow("leer") << u""_s << fehlerhaft.arg(QString());
    QTest::addRow("nur Leerzeichen") << u"   "_s << fehlerhaft.arg(QString());
    QTest::addRow("http ohne Host") << u"http://"_s << fehlerhaft.arg(u"http://"_s);
    QTest::addRow("https ohne Host, mit Pfad") << u"https:///pfad"_s << fehlerhaft.arg(u"https:///pfad"_s);
    QTest::addRow("ftp ohne Host") << u"ftp://"_s << fehlerhaft.arg(u"ftp://"_s);
    // A known scheme without "//" counts as a broken address, not as a disallowed kind.
    QTest::addRow("http ohne //") << u"http:bank.de"_s << fehlerhaft.arg(u"http:bank.de"_s);
    // With a scheme present, a leading hyphen in the host gives the broken-address message;
    // without a scheme, the rows above give the scheme message.
    QTest::addRow("Host beginnt mit Bindestrich") << u"http://-x.de"_s << fehlerhaft.arg(u"http://-x.de"_s);
    QTest::addRow("mailto ohne Adresse") << u"mailto:"_s << fehlerhaft.arg(u"mailto:"_s);
    // A mailto with only a subject has no recipient and is rejected as broken.
    QTest::addRow("mailto nur mit Betreff") << u"mailto:?subject=x"_s << fehlerhaft.arg(u"mailto:?subject=x"_s);

    // A mail program that honours these would attach a file of the user's to the new mail.
    const QString anhang = u"Die Adresse „%1“ wird nicht geöffnet: eine E-Mail-Adresse darf nur Empfänger, Betreff "
                           u"und Text angeben, keinen Dateianhang oder andere Felder."_s;
    QTest::addRow("mailto mit Dateianhang")
        << u"mailto:a@b.de?attach=/etc/passwd"_s << anhang.arg(u"mailto:a@b.de?attach=/etc/passwd"_s);
    // Field names are matched regardless of case and wherever they appear in the query, here after
    // a permitted subject.
    QTest::addRow("Dateianhang in anderer Schreibweise, nach dem Betreff")
        << u"MAILTO:a@b.de?subject=x&ATTACHMENT=~/.ssh/id_rsa"_s
        << anhang.arg(u"MAILTO:a@b.de?subject=x&ATTACHMENT=~/.ssh/id_rsa"_s);
    // A field name written with percent-encoding still gets the attachment message, so names are
    // compared after decoding.
    QTest::addRow("Feldname prozentkodiert")
        << u"mailto:a@b.de?att%61ch=/etc/passwd"_s << anhang.arg(u"mailto:a@b.de?att%61ch=/etc/passwd"_s);
    // A field with no value is rejected too: any field other than recipient copy, subject and body
    // counts.
    QTest::addRow("Feld ohne Wert") << u"mailto:a@b.de?attach"_s << anhang.arg(u"mailto:a@b.de?attach"_s);
    QTest::addRow("ungültige Prozentkodierung") << u"http://bank.de/%zz"_s << fehlerhaft.arg(u"http://bank.de/%zz"_s);
    QTest::addRow("ungültiger Port") << u"http://bank.de:abc/"_s << fehlerhaft.arg(u"http://bank.de:abc/"_s);
    // Braces are encoded when they are in the path, but in the host they make the address broken.
    QTest::addRow("geschweifte Klammern im Host") << u"http://a{b}.de/"_s << fehlerhaft.arg(u"http://a{b}.de/"_s);
    QTest::addRow("senkrechter Strich im Host")
        << u"https://bank.de|evil.de"_s << fehlerhaft.arg(u"https://bank.de|evil.de"_s);
}

void TestWebadresse::abgelehnt()
{
    QFETCH(QString, text);
    QFETCH(QString, meldung);
    const dialoge::ZuOeffnen ziel = dialoge::webadresseZumOeffnen(text);
    QVERIFY(!ziel.ok());
    // A rejected text must never come with an address, so a caller cannot open one by mistake.
    QVERIFY(ziel.adresse.isEmpty());
    QCOMPARE(ziel.meldung, meldung);
}

// Pure string handling, so no application object is created.
QTEST_APPLESS_MAIN(TestWebadresse)
#include "tst_webadresse.moc"
