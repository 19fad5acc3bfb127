// The entry editor's model, headless: the checks of a save in their order and with their
// messages, the duplicate question, the Enter order, the field limits, the web-address mark, the
// two remembered check boxes, the activation and the generator opened from the editor.
#include "skriptdialoge.h"
#include "skriptzufall.h"

#include "dialoge/editormodell.h"
#include "dialoge/generatormodell.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using dialoge::EditorModell;
using Feld = dialoge::EditorModell::Feld;
using Marke = dialoge::EditorModell::Marke;
using plattform::Antwort;

// Runs the entry editor's model without any window, through an Aufbau that gives each test a
// temporary settings file, scripted dialogs, a scripted random source, the list's rows and a
// recording web-address check. Each test fills fields through the model's setters, runs a command
// such as cmdSave, enter, aktivieren or cmdGenerator, and then compares the model's public fields
// and the messages recorded in dialoge.gezeigt. Expected messages are announced with erwarten, or
// a generator script is set with skript, before the command runs; erledigt and bericht report the
// outcome afterwards. The two metatype declarations let Feld and Marke serve as data columns.
Q_DECLARE_METATYPE(Feld)
Q_DECLARE_METATYPE(Marke)

namespace {

// Platform window whose only behaviour is counting calls to verstecken, so a test can see whether
// the editor's activation hid the main window; the other calls do nothing.
class MerkendesFenster final : public plattform::Fenster
{
public:
    void aktivieren() override {}
    void obenHalten(bool) override {}
    void verstecken() override { ++versteckt; }
    void zeigen() override {}
    int versteckt = 0;
};

// An editor with its surroundings: a settings file of its own, scripted dialogs, the list's
// rows and a web-address check that accepts hosts ending in ".de".
struct Aufbau
{
    // The labels become list rows in their given order before the model is built, because the
    // model receives the rows at construction; the check lambda records each address it is asked
    // about in geprueft, so tests can tell whether and how often the model checked.
    explicit Aufbau(dialoge::EditorUmgebung umgebung = {}, QStringList bezeichnungen = {})
    {
        for (const QString& b : bezeichnungen)
            zeilen.push_back(passwortdatei::Zeile{b});
        modell = std::make_unique<EditorModell>(
            einstellungen, dialoge, zufall, zeilen,
            [this](QStringView adresse) {
                geprueft << adresse.toString();
                return adresse.endsWith(u".de");
            },
            &hauptfenster, umgebung);
    }
    EditorModell& m() { return *modell; }
    // Returns "-" when the key was never written, which lets a test tell an untouched box from one
    // stored as "0".
    QString gespeichert(QStringView name) const
    {
        // A fresh store reads the file: what was written has reached it.
        return plattform::Einstellungen(einstellungen.pfad()).lesen(u"Setup", name, u"-"_s);
    }

    // Members are initialized in declaration order: the directory must exist before einstellungen
    // builds its path inside it, and modell, declared last, is built after and destroyed before
    // everything it was handed.
    QTemporaryDir dir;
    plattform::Einstellungen einstellungen{dir.filePath(u"Tresoria.ini"_s)};
    testhilfe::SkriptDialoge dialoge;
    // Numbers handed out in this order; generatorAusDemEditor assigns a new sequence before
    // opening the generator.
    testhilfe::SkriptZufall zufall{{0, 1, 2, 3, 4, 5}};
    std::vector<passwortdatei::Zeile> zeilen;
    MerkendesFenster hauptfenster;
    // Every address the check was asked about, in call order.
    QStringList geprueft;
    std::unique_ptr<EditorModell> modell;
};

} // namespace

// Each _data slot fills the table for the slot of the same name, and QtTest runs that test once
// per row.
class TestEditorModell : public QObject
{
    Q_OBJECT

private slots:
    void vorgabeKategorienSortiert();
    void speichernPrueft_data();
    void speichernPrueft();
    void speichernEntferntRandLeerzeichen();
    void kategorieRot_data();
    void kategorieRot();
    void doppelteBezeichnung_data();
    void doppelteBezeichnung();
    void enterReihenfolge_data();
    void enterReihenfolge();
    void httpDavorsetzen();
    void feldGrenzen_data();
    void feldGrenzen();
    void webseitenMarke_data();
    void webseitenMarke();
    void checkBoxenSofortGespeichertUndGelesen();
    void klartextBeiAktivierung();
    void aktivierungFolgtHauptfenster_data();
    void aktivierungFolgtHauptfenster();
    void schliessenGiltAlsAbbruch();
    void generatorAusDemEditor_data();
    void generatorAusDemEditor();
    void staerkeMitWoerternDesEintrags_data();
    void staerkeMitWoerternDesEintrags();
};

// In every row the password is the entry's own word, differing at most in case or being only the
// part before @, so each row shows that words of the entry weaken the rating.
void TestEditorModell::staerkeMitWoerternDesEintrags_data()
{
    QTest::addColumn<int>("feld"); // where the word stands: 0 label, 1 user name, 7 e-mail
    QTest::addColumn<QString>("wort");
    QTest::addColumn<QString>("passwort");
    QTest::addRow("Bezeichnung") << 0 << u"Zugspitzbahnhof"_s << u"zugspitzbahnhof"_s;
    QTest::addRow("Benutzername") << 1 << u"hubertzaunkoenig"_s << u"Hubertzaunkoenig"_s;
    QTest::addRow("Emailadresse") << 7 << u"quirinbernstein@example.de"_s << u"quirinbernstein@example.de"_s;
    QTest::addRow("Teil vor @") << 7 << u"quirinbernstein@example.de"_s << u"quirinbernstein"_s;
}

void TestEditorModell::staerkeMitWoerternDesEintrags()
{
    QFETCH(int, feld);
    QFETCH(QString, wort);
    QFETCH(QString, passwort);
    // A fresh Aufbau per row, so no word from an earlier row is known to the model.
    Aufbau a;
    // With no password the meter is hidden.
    QVERIFY(!a.m().staerke().sichtbar);
    a.m().eingabeSetzen(2, passwort);
    // Rating taken before the entry holds the word, kept to compare with the one after.
    const dialoge::StaerkeAnzeige fremd = a.m().staerke();
    QVERIFY(fremd.sichtbar);
    // Column value 7 means the e-mail box, which has its own setter rather than an Eingabe index.
    if (feld == 7)
        a.m().emailSetzen(wort);
    else
        a.m().eingabeSetzen(feld, wort);
    const dialoge::StaerkeAnzeige eigen = a.m().staerke();
    QCOMPARE(eigen.stufe, 0);
    QCOMPARE(eigen.wort, u"sehr schwach"_s);
    // On failure the earlier rating's word is printed.
    QVERIFY2(fremd.stufe > eigen.stufe, qPrintable(fremd.wort));
    QVERIFY(!eigen.tooltip.isEmpty());
    // Clearing the password hides the meter again.
    a.m().eingabeSetzen(2, QString());
    QVERIFY(!a.m().staerke().sichtbar);
}

// The order is compared as is: "ab 18" before "Anbieter" and "sonstiges" between "Software" and
// "Spiel & Spaß" show that case is ignored when sorting.
void TestEditorModell::vorgabeKategorienSortiert()
{
    const QStringList erwartet = {u"ab 18"_s,
                                  u"Anbieter"_s,
                                  u"Auktion"_s,
                                  u"Auto"_s,
                                  u"Beruf"_s,
                                  u"Bonus & Rabatt"_s,
                                  u"Chat"_s,
                                  u"Club"_s,
                                  u"Computer"_s,
                                  u"Dienstleistung"_s,
                                  u"Email"_s,
                                  u"Forum"_s,
                                  u"Geld"_s,
                                  u"Glück"_s,
                                  u"Haus & Garten"_s,
                                  u"Information"_s,
                                  u"Internet"_s,
                                  u"Katalog"_s,
                                  u"Kids"_s,
                                  u"Kunst"_s,
                                  u"Lotto"_s,
                                  u"Mieten"_s,
                                  u"Nachschlagwerke"_s,
                                  u"Planung"_s,
                                  u"Privat"_s,
                                  u"Reisen"_s,
                                  u"Service"_s,
                                  u"Shop"_s,
                                  u"Sicherheit"_s,
                                  u"Software"_s,
                                  u"sonstiges"_s,
                                  u"Spiel & Spaß"_s,
                                  u"Sport & Fitness"_s,
                                  u"Umfrage"_s,
                                  u"Veranstaltungen"_s,
                                  u"Verkehr"_s,
                                  u"Webseite"_s,
                                  u"Wissen"_s};
    QCOMPARE(dialoge::vorgabeKategorien(), erwartet);
    Aufbau a;
    // A fresh editor offers exactly this list.
    QCOMPARE(a.m().kategorien, erwartet);
}

void TestEditorModell::speichernPrueft_data()
{
    // eingabe: Eingabe index of the extra text, -1 for the e-mail box.
    QTest::addColumn<QString>("bezeichnung");
    QTest::addColumn<QString>("kategorie");
    QTest::addColumn<int>("eingabe");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("meldung"); // empty: saved
    // Field expected to hold the focus after a rejected save; rows that save ignore it.
    QTest::addColumn<Feld>("fokus");

    // Sixteen characters, one more than the category allows.
    const QString kat16 = u"Sport & Fitness!"_s;
    const QString fremd = u"Haken ✓"_s; // U+2713 is not in the code page
    const QString zuLang =
        u"Die Länge der Kategorie beträgt 16 Zeichen, die maximal zulässige Länge beträgt 15 Zeichen."_s;
    const QString fehlt = u"Geben Sie eine Bezeichnung / Name an."_s;
    QTest::addRow("Eintrag mit allem wird gespeichert")
        << u"Bank"_s << u"Geld"_s << 2 << u"Geheim"_s << QString() << Feld::Bezeichnung;
    QTest::addRow("leere Bezeichnung wird abgelehnt")
        << QString() << u"Geld"_s << 2 << u"Geheim"_s << fehlt << Feld::Bezeichnung;
    // A label of blanks only counts as missing, so the label is trimmed before this check.
    QTest::addRow("Bezeichnung nur aus Leerzeichen wird abgelehnt")
        << u"    "_s << QString() << 2 << QString() << fehlt << Feld::Bezeichnung;
    // Rows with two faults show which check wins: missing label first, then category length, then
    // characters outside the code page.
    QTest::addRow("fehlende Bezeichnung vor zu langer Kategorie")
        << u" "_s << kat16 << 2 << fremd << fehlt << Feld::Bezeichnung;
    // "Nachschlagwerke" has exactly 15 characters, the largest length that saves.
    QTest::addRow("Kategorie mit 15 Zeichen wird gespeichert")
        << u"Bank"_s << u"Nachschlagwerke"_s << 2 << QString() << QString() << Feld::Bezeichnung;
    QTest::addRow("Kategorie mit 16 Zeichen nennt die Länge")
        << u"Bank"_s << kat16 << 2 << QString() << zuLang << Feld::Kategorie;
    QTest::addRow("zu lange Kategorie vor fremdem Zeichen")
        << u"Bank"_s << kat16 << 2 << fremd << zuLang << Feld::Kategorie;
    // For foreign characters only the start of the message is given, naming the field.
    QTest::addRow("fremdes Zeichen in der Bezeichnung")
        << fremd << u"Geld"_s << 2 << QString() << u"Im Feld „Bezeichnung“"_s << Feld::Bezeichnung;
    QTest::addRow("fremdes Zeichen in der Kategorie")
        << u"Bank"_s << u"✓"_s << 2 << QString() << u"Im Feld „Kategorie“"_s << Feld::Kategorie;
    QTest::addRow("fremdes Zeichen im Passwort")
        << u"Bank"_s << u"Geld"_s << 2 << fremd << u"Im Feld „Passwort“"_s << Feld::Passwort;
    QTest::addRow("fremdes Zeichen in der Emailadresse")
        << u"Bank"_s << u"Geld"_s << -1 << fremd << u"Im Feld „Emailadresse“"_s << Feld::Email;
    QTest::addRow("fremdes Zeichen in der Webseite")
        << u"Bank"_s << u"Geld"_s << 4 << fremd << u"Im Feld „Webseite“"_s << Feld::Webseite;
    QTest::addRow("fremdes Zeichen in den Notizen")
        << u"Bank"_s << u"Geld"_s << 6 << fremd << u"Im Feld „sonstiges“"_s << Feld::Notizen;
    // The e-mail address is a text of the box, not a field with a limit: its cell holds 50.
    const QString mail51 = QString(42, u'm') + u"@beisp.de"_s;
    // 51 letters plus 9 give 60, and the message names that length.
    QTest::addRow("Emailadresse mit 60 Zeichen wird abgelehnt")
        << u"Umbruch"_s << u"Geld"_s << -1 << QString(51, u'm') + u"@beisp.de"_s
        << u"Die Länge der Eingabe „Emailadresse“ beträgt 60 Zeichen, die maximal zulässige Länge beträgt 50 Zeichen."_s
        << Feld::Email;
    QTest::addRow("Emailadresse mit 51 Zeichen wird abgelehnt")
        << u"Umbruch"_s << u"Geld"_s << -1 << mail51
        << u"Die Länge der Eingabe „Emailadresse“ beträgt 51 Zeichen, die maximal zulässige Länge beträgt 50 Zeichen."_s
        << Feld::Email;
    // mid(1) leaves 50 characters; the three trailing blanks do not count against the limit and
    // the entry saves.
    QTest::addRow("Emailadresse mit 50 Zeichen und Blanks dahinter wird gespeichert")
        << u"Umbruch"_s << u"Geld"_s << -1 << mail51.mid(1) + u"   "_s << QString() << Feld::Bezeichnung;
    // The euro sign lies inside the code page, so no foreign-character message appears.
    QTest::addRow("Euro-Zeichen hat die Datei")
        << u"Bank"_s << u"Geld"_s << 6 << u"5 €"_s << QString() << Feld::Bezeichnung;
}

void TestEditorModell::speichernPrueft()
{
    QFETCH(QString, bezeichnung);
    QFETCH(QString, kategorie);
    QFETCH(int, eingabe);
    QFETCH(QString, text);
    QFETCH(QString, meldung);
    QFETCH(Feld, fokus);
    Aufbau a;
    EditorModell& m = a.m();
    m.eingabeSetzen(0, bezeichnung);
    m.kategorieSetzen(kategorie);
    if (eingabe < 0)
        m.emailSetzen(text);
    else
        m.eingabeSetzen(eingabe, text);
    // A known start for the focus, so each rejection row checks where the model put it; for the
    // notes row it stays on Notizen.
    m.fokus = Feld::Notizen;
    if (!meldung.isEmpty())
        a.dialoge.erwarten(meldung);
    m.cmdSave();
    QVERIFY2(a.dialoge.erledigt(), qPrintable(a.dialoge.bericht()));
    // Saving and closing go together: a passed save closes the editor, a rejection leaves it open.
    QCOMPARE(m.gespeichert(), meldung.isEmpty());
    QCOMPARE(m.geschlossen(), meldung.isEmpty());
    if (meldung.isEmpty())
        return;
    QCOMPARE(m.fokus, fokus);
    // The first recorded message is the rejection: information symbol, OK button, no title.
    const plattform::Meldung& gezeigt = a.dialoge.gezeigt.at(0);
    QCOMPARE(gezeigt.symbol, plattform::Symbol::Information);
    QCOMPARE(gezeigt.knoepfe, plattform::Knoepfe::Ok);
    QVERIFY(gezeigt.titel.isEmpty());
    // Foreign-character messages were announced only by their start, so the full text is compared
    // just for the other rows.
    if (!meldung.startsWith(u"Im Feld"))
        QCOMPARE(gezeigt.text, meldung);
}

void TestEditorModell::speichernEntferntRandLeerzeichen()
{
    Aufbau a;
    EditorModell& m = a.m();
    // All seven Eingabe fields, indices 0 to 6, get blanks on both sides.
    for (int i = 0; i < 7; ++i)
        m.eingabeSetzen(i, u"  wort  "_s);
    m.kategorieSetzen(u" Geld "_s);
    m.emailSetzen(u" a@b.de "_s);
    m.cmdSave();
    QVERIFY(m.gespeichert());
    // The save wrote the trimmed texts back into Eingabe.
    for (const QString& e : m.Eingabe)
        QCOMPARE(e, u"wort"_s);
    // The main window trims these two when it reads them back.
    QCOMPARE(m.Combo_Kategorie, u" Geld "_s);
    QCOMPARE(m.Combo_Email, u" a@b.de "_s);
}

// The red mark counts characters, not bytes: the row with ß, ä and ö stays at 15 and is not red.
void TestEditorModell::kategorieRot_data()
{
    QTest::addColumn<QString>("kategorie");
    QTest::addColumn<bool>("rot");
    QTest::addRow("leer") << QString() << false;
    QTest::addRow("15 Zeichen") << u"Sport & Fitness"_s << false;
    QTest::addRow("15 Zeichen mit Umlauten") << u"Spiel & Spaß äö"_s << false;
    QTest::addRow("16 Zeichen") << u"Sport & Fitness1"_s << true;
}

void TestEditorModell::kategorieRot()
{
    QFETCH(QString, kategorie);
    QFETCH(bool, rot);
    Aufbau a;
    // A 20-character category first turns the mark on, so each row also shows that it is switched
    // off again.
    a.m().kategorieSetzen(u"x"_s.repeated(20));
    a.m().kategorieSetzen(kategorie);
    // The text is kept whole even when too long; only the mark reacts.
    QCOMPARE(a.m().Combo_Kategorie, kategorie);
    QCOMPARE(a.m().kategorieRot, rot);
}

void TestEditorModell::doppelteBezeichnung_data()
{
    QTest::addColumn<QStringList>("liste");
    QTest::addColumn<QString>("bezeichnung");
    QTest::addColumn<bool>("hinzufuegen");
    QTest::addColumn<QString>("frage"); // empty: no question
    // The answer only matters on rows that ask; Ok fills the others.
    QTest::addColumn<Antwort>("antwort");
    QTest::addColumn<bool>("gespeichert");
    const QStringList liste = {u"Bank"_s, u"Post"_s, u"Mail"_s};
    // The two sentences are separated by \r; %1 takes the label trimmed but in the user's
    // spelling.
    const QString frage =
        u"Eine Bezeichnung mit dem Namen %1 ist bereits vorhanden.\rWollen Sie trotzdem fortfahren?"_s;
    // "  bANK  " matches "Bank" once blanks are trimmed and case is ignored; answering Nein leaves
    // the editor open and unsaved.
    QTest::addRow("andere Schreibweise fragt, Nein lässt offen")
        << liste << u"  bANK  "_s << true << frage.arg(u"bANK"_s) << Antwort::Nein << false;
    // "MAIL" matches the last row, so the search reaches the end of the list.
    QTest::addRow("letzte Zeile wird verglichen, Ja speichert")
        << liste << u"MAIL"_s << true << frage.arg(u"MAIL"_s) << Antwort::Ja << true;
    QTest::addRow("neue Bezeichnung fragt nicht") << liste << u"Konto"_s << true << QString() << Antwort::Ok << true;
    // When Check_New_sichtbar is false the list is not searched, even for an exact match.
    QTest::addRow("Bearbeiten fragt nie") << liste << u"Bank"_s << false << QString() << Antwort::Ok << true;
    QTest::addRow("leere Liste fragt nicht") << QStringList() << u"Bank"_s << true << QString() << Antwort::Ok << true;
}

void TestEditorModell::doppelteBezeichnung()
{
    QFETCH(QStringList, liste);
    QFETCH(QString, bezeichnung);
    QFETCH(bool, hinzufuegen);
    QFETCH(QString, frage);
    QFETCH(Antwort, antwort);
    QFETCH(bool, gespeichert);
    Aufbau a({}, liste);
    EditorModell& m = a.m();
    // Check_New_sichtbar is what tells adding from editing here.
    m.Check_New_sichtbar = hinzufuegen;
    m.eingabeSetzen(0, bezeichnung);
    // Neither answer to the question moves the focus.
    m.fokus = Feld::Webseite;
    if (!frage.isEmpty())
        a.dialoge.erwarten(frage, antwort);
    m.cmdSave();
    QVERIFY2(a.dialoge.erledigt(), qPrintable(a.dialoge.bericht()));
    QCOMPARE(m.gespeichert(), gespeichert);
    QCOMPARE(m.geschlossen(), gespeichert);
    QCOMPARE(m.fokus, Feld::Webseite);
    if (frage.isEmpty())
        return;
    // The question uses the question symbol, Ja/Nein buttons and no title.
    const plattform::Meldung& gezeigt = a.dialoge.gezeigt.at(0);
    QCOMPARE(gezeigt.text, frage);
    QCOMPARE(gezeigt.symbol, plattform::Symbol::Frage);
    QCOMPARE(gezeigt.knoepfe, plattform::Knoepfe::JaNein);
    QVERIFY(gezeigt.titel.isEmpty());
}

void TestEditorModell::enterReihenfolge_data()
{
    QTest::addColumn<Feld>("in");
    QTest::addColumn<Feld>("nach");
    QTest::addRow("Bezeichnung → Kategorie") << Feld::Bezeichnung << Feld::Kategorie;
    QTest::addRow("Kategorie → Benutzername") << Feld::Kategorie << Feld::Benutzer;
    QTest::addRow("Benutzername → Passwort") << Feld::Benutzer << Feld::Passwort;
    QTest::addRow("Passwort → Kundennummer") << Feld::Passwort << Feld::Kundennummer;
    QTest::addRow("Kundennummer → Emailadresse") << Feld::Kundennummer << Feld::Email;
    QTest::addRow("Emailadresse → Webseite") << Feld::Email << Feld::Webseite;
    QTest::addRow("Webseite → Notizen") << Feld::Webseite << Feld::Notizen;
}

// Each row pressed Enter in one field and checks that focus moved to the next one.
void TestEditorModell::enterReihenfolge()
{
    QFETCH(Feld, in);
    QFETCH(Feld, nach);
    Aufbau a;
    // A label is set so that the final Enter in the notes can save this same editor.
    a.m().eingabeSetzen(0, u"Bank"_s);
    a.m().fokus = in;
    a.m().enter(in);
    QCOMPARE(a.m().fokus, nach);
    // Moving on with Enter never closes the editor.
    QVERIFY(!a.m().geschlossen());

    // Enter in the notes saves exactly as the button: checks included.
    Aufbau leer;
    leer.dialoge.erwarten(u"Geben Sie eine Bezeichnung / Name an."_s);
    // Without a label the save is refused, and focus goes to the label.
    leer.m().enter(Feld::Notizen);
    QVERIFY(!leer.m().geschlossen());
    QCOMPARE(leer.m().fokus, Feld::Bezeichnung);
    a.m().enter(Feld::Notizen);
    QVERIFY(a.m().gespeichert());
    QVERIFY(a.dialoge.erledigt() && leer.dialoge.erledigt());
}

void TestEditorModell::httpDavorsetzen()
{
    Aufbau a;
    EditorModell& m = a.m();
    // webseiteGeaendert runs the address check and sets the mark; "beispiel.de" ends in ".de", so
    // it is valid.
    m.webseiteGeaendert(u"beispiel.de"_s);
    QCOMPARE(m.Image_Status, Marke::Okay);
    m.fokus = Feld::Bezeichnung;
    m.cmdHttp();
    QCOMPARE(m.Eingabe[4], u"http://www.beispiel.de"_s);
    QCOMPARE(m.fokus, Feld::Webseite);
    QVERIFY(m.cursorAmEnde);
    m.cmdHttp();
    // A second press adds the prefix again.
    QCOMPARE(m.Eingabe[4], u"http://www.http://www.beispiel.de"_s);
    // The mark is not looked at again by the button.
    QCOMPARE(a.geprueft, QStringList{u"beispiel.de"_s});
    QCOMPARE(m.Image_Status, Marke::Okay);
    m.cmdHttp();
    // Three prefixes of 11 characters plus the 11 of "beispiel.de" make 44, under the 50 limit, so
    // left(50) keeps the whole text.
    QCOMPARE(m.Eingabe[4], u"http://www.http://www.http://www.beispiel.de"_s.left(50));
    // Moving on with Enter leaves the caret where the user puts it.
    m.enter(Feld::Webseite);
    // Enter clears the caret-at-end request.
    QVERIFY(!m.cursorAmEnde);
}

void TestEditorModell::feldGrenzen_data()
{
    QTest::addColumn<int>("feld");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("erwartet");
    // 160 digits, longer than every limit.
    const QString lang = u"0123456789"_s.repeated(16);
    // Fields 0 to 5 keep their first 50 characters.
    for (int i = 0; i < 6; ++i)
        QTest::addRow("Eingabe %d: 50 Zeichen", i) << i << lang << lang.left(50);
    // The notes field, index 6, keeps 150.
    QTest::addRow("Notizen: 150 Zeichen") << 6 << lang << lang.left(150);
    QTest::addRow("Notizen mit 150 Zeichen bleiben ganz") << 6 << lang.left(150) << lang.left(150);
    QTest::addRow("Bezeichnung mit 50 Zeichen bleibt ganz") << 0 << lang.left(50) << lang.left(50);
    // 49 digits and an emoji of two UTF-16 units make 51 units; cutting at 50 would split the
    // pair, so the whole emoji is dropped and 49 remain.
    QTest::addRow("ein Zeichen aus zwei Einheiten wird nicht zerteilt") << 0 << lang.left(49) + u"😀"_s << lang.left(49);
}

void TestEditorModell::feldGrenzen()
{
    QFETCH(int, feld);
    QFETCH(QString, text);
    QFETCH(QString, erwartet);
    Aufbau a;
    a.m().eingabeSetzen(feld, text);
    QCOMPARE(a.m().Eingabe[std::size_t(feld)], erwartet);
}

void TestEditorModell::webseitenMarke_data()
{
    QTest::addColumn<QString>("adresse");
    QTest::addColumn<Marke>("marke");
    QTest::addColumn<QString>("tooltip");
    QTest::addRow("gültige Adresse") << u"www.beispiel.de"_s << Marke::Okay << u"Eingabe Okay"_s;
    QTest::addRow("ungültige Adresse") << u"www.beispiel.eu"_s << Marke::Ungueltig << u"Eingabe ungültig"_s;
    // An empty address removes the mark and its tooltip.
    QTest::addRow("leeres Feld nimmt die Marke weg") << QString() << Marke::Keine << QString();
}

void TestEditorModell::webseitenMarke()
{
    QFETCH(QString, adresse);
    QFETCH(Marke, marke);
    QFETCH(QString, tooltip);
    Aufbau a;
    EditorModell& m = a.m();
    // A new editor shows no mark.
    QCOMPARE(m.Image_Status, Marke::Keine);
    // From each of the other states.
    for (const QString& vorher : {u"x.de"_s, u"x.eu"_s, QString()}) {
        m.webseiteGeaendert(vorher);
        m.webseiteGeaendert(adresse);
        QCOMPARE(m.Eingabe[4], adresse);
        QCOMPARE(m.Image_Status, marke);
        QCOMPARE(m.statusTooltip, tooltip);
    }
    // An empty address is never passed to the check.
    QVERIFY(!a.geprueft.contains(QString())); // an empty field is not checked
}

void TestEditorModell::checkBoxenSofortGespeichertUndGelesen()
{
    Aufbau a;
    // Activation reads both boxes from the settings; with nothing stored yet, both are unticked.
    a.m().aktivieren();
    QVERIFY(!a.m().Check_New);
    QVERIFY(!a.m().Check_Passwort);
    a.m().checkNewGeklickt(true);
    // A click is written at once as "1"; the other key stays unwritten and reads as "-".
    QCOMPARE(a.gespeichert(u"Check_New"), u"1"_s);
    QCOMPARE(a.gespeichert(u"Check_Passwort"), u"-"_s);
    a.m().checkPasswortGeklickt(true);
    QCOMPARE(a.gespeichert(u"Check_Passwort"), u"1"_s);
    // Unticking writes "0" rather than removing the key.
    a.m().checkNewGeklickt(false);
    QCOMPARE(a.gespeichert(u"Check_New"), u"0"_s);

    // The next editor starts with what was stored.
    EditorModell naechster(a.einstellungen, a.dialoge, a.zufall, a.zeilen, [](QStringView) { return true; }, nullptr,
                           {});
    naechster.aktivieren();
    QVERIFY(!naechster.Check_New);
    QVERIFY(naechster.Check_Passwort);
    // Writing the key directly and activating again shows that activation rereads it each time.
    a.einstellungen.schreiben(u"Setup", u"Check_New", u"1"_s);
    naechster.aktivieren();
    QVERIFY(naechster.Check_New);
}

void TestEditorModell::klartextBeiAktivierung()
{
    Aufbau a;
    EditorModell& m = a.m();
    m.aktivieren();
    QVERIFY(!m.passwortKlartext);
    // cmdCodieren toggles between mask and plain text.
    m.cmdCodieren();
    QVERIFY(m.passwortKlartext);
    // Unticked, the activation leaves the mask as the user set it.
    m.aktivieren();
    QVERIFY(m.passwortKlartext);
    m.cmdCodieren();
    QVERIFY(!m.passwortKlartext);

    // With Check_Passwort ticked, activation shows plain text even after the user masked the
    // password.
    a.einstellungen.schreiben(u"Setup", u"Check_Passwort", u"1"_s);
    m.aktivieren();
    QVERIFY(m.passwortKlartext);
    m.cmdCodieren();
    QVERIFY(!m.passwortKlartext);
}

void TestEditorModell::aktivierungFolgtHauptfenster_data()
{
    QTest::addColumn<bool>("an");
    QTest::addRow("alles angekreuzt") << true;
    QTest::addRow("nichts angekreuzt") << false;
}

void TestEditorModell::aktivierungFolgtHauptfenster()
{
    QFETCH(bool, an);
    // All four surroundings flags set to the row's value.
    Aufbau a({an, an, an, an});
    EditorModell& m = a.m();
    // Set to the opposite first, so the comparisons show that activation copied these from the
    // surroundings.
    m.obenHalten = m.bezeichnungBlau = m.bezeichnungFett = !an;
    m.aktivieren();
    // With every flag on, activation hides the main window once; with none, it stays.
    QCOMPARE(a.hauptfenster.versteckt, an ? 1 : 0);
    QCOMPARE(m.obenHalten, an);
    QCOMPARE(m.bezeichnungBlau, an);
    QCOMPARE(m.bezeichnungFett, an);
}

void TestEditorModell::schliessenGiltAlsAbbruch()
{
    Aufbau a;
    a.m().eingabeSetzen(0, u"Bank"_s);
    // Closing the window counts as cancel: closed but not saved.
    a.m().fensterGeschlossen();
    QVERIFY(a.m().geschlossen());
    QVERIFY(!a.m().gespeichert());

    Aufbau b;
    b.m().eingabeSetzen(0, u"Bank"_s);
    b.m().cmdSave();
    b.m().fensterGeschlossen(); // the port tells every model when its window has gone
    // A close after a save does not undo it.
    QVERIFY(b.m().gespeichert());

    Aufbau c;
    // Cancel without any input closes without saving.
    c.m().cmdAbbruch();
    QVERIFY(c.m().geschlossen());
    QVERIFY(!c.m().gespeichert());
}

void TestEditorModell::generatorAusDemEditor_data()
{
    // aktion: what the user does in the generator.
    QTest::addColumn<QString>("passwort");
    QTest::addColumn<QString>("aktion");
    QTest::addColumn<int>("laenge");
    QTest::addColumn<QString>("ergebnis");
    const QString zwoelf = u"Abc123def456"_s;
    QTest::addRow("Übernehmen ohne Erzeugen schreibt dasselbe zurück") << zwoelf << u"übernehmen"_s << 12 << zwoelf;
    // Counting random numbers 0 to 11 over digits and then capitals yields "0123456789AB".
    QTest::addRow("erzeugt und übernommen") << zwoelf << u"erzeugen"_s << 12 << u"0123456789AB"_s;
    QTest::addRow("Abbruch lässt das Passwort") << zwoelf << u"abbrechen"_s << 12 << zwoelf;
    // An empty password opens the generator at length 4.
    QTest::addRow("leeres Passwort: Länge 4") << QString() << u"erzeugen"_s << 4 << u"0123"_s;
    // Sixty typed characters come back cut to the password's 50.
    QTest::addRow("bearbeitet und auf 50 Zeichen gekürzt")
        << zwoelf << u"tippen"_s << 12 << u"abcdefghij"_s.repeated(5);
}

void TestEditorModell::generatorAusDemEditor()
{
    QFETCH(QString, passwort);
    QFETCH(QString, aktion);
    QFETCH(int, laenge);
    QFETCH(QString, ergebnis);
    // Only the second surroundings flag is on; the generator shows it as obenHalten.
    Aufbau a({false, true, false, false});
    EditorModell& m = a.m();
    m.aktivieren();
    m.eingabeSetzen(2, passwort);
    // Counting through the allowed digits and capitals.
    a.zufall = testhilfe::SkriptZufall({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
    bool gesehen = false;
    // The script plays the user's part once the editor opens a GeneratorModell; it runs inside
    // cmdGenerator.
    a.dialoge.skript<dialoge::GeneratorModell>([&](dialoge::GeneratorModell& g) {
        gesehen = true;
        QCOMPARE(g.txt_Passwort, passwort);
        // The generator starts at the password's length.
        QCOMPARE(g.HScroll, laenge);
        QCOMPARE(g.txt_Laenge, QString::number(laenge));
        QVERIFY(g.cmd_Okay_sichtbar);
        QVERIFY(g.obenHalten);
        QCOMPARE(g.Check, (std::array<bool, 4>{true, false, false, true}));
        // Ticked meanwhile in another editor: the editor reads it again when it is active again.
        a.einstellungen.schreiben(u"Setup", u"Check_Passwort", u"1"_s);
        if (aktion == u"abbrechen") {
            g.cmdAbbruch();
            return;
        }
        if (aktion == u"erzeugen")
            g.cmdErzeugen();
        if (aktion == u"tippen")
            g.passwortBearbeitet(u"abcdefghij"_s.repeated(6));
        // Okay hands the generator's password back to the editor.
        g.cmdOkay();
    });
    m.cmdGenerator();
    QVERIFY(gesehen);
    QVERIFY2(a.dialoge.erledigt(), qPrintable(a.dialoge.bericht()));
    // Cancel leaves the password; otherwise the returned text is written to the field.
    QCOMPARE(m.Eingabe[2], ergebnis);
    // In every row the password shows in plain text afterwards, since Check_Passwort was written
    // while the generator was open.
    QVERIFY(m.passwortKlartext);
    QVERIFY(!m.geschlossen());
}

// Runs the tests with a core application only, without widgets.
QTEST_GUILESS_MAIN(TestEditorModell)
#include "tst_editormodell.moc"
