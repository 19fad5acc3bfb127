// Creating a new password file: the dialog's model (choosing the place, the checks in their order,
// the Enter order) and the flow that writes the file, on real files in a temporary folder with
// scripted answers. A place chosen in the dialog is never touched before the new file is written.
#include "dateibauer.h"
#include "skriptdialoge.h"

#include "dialoge/neuedateimodell.h"
#include "passwortdatei/datum.h"
#include "passwortdatei/offenedatei.h"
#include "passwortdatei/passwortdatei.h"
#include "sitzung/neuedatei.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;
using dialoge::NeueDateiModell;
using plattform::Antwort;
using Fokus = NeueDateiModell::Fokus;

namespace {

// Each test gets its own temporary folder holding the settings file, the scripted dialogs and a
// fixed clock. initDir and file read the Pfad section with "-" as their default, so "-" means the
// key was never written.
struct Umgebung
{
    QTemporaryDir dir;
    // einstellungen is declared after dir because its initializer uses dir.filePath, and members
    // are initialized in declaration order.
    plattform::Einstellungen einstellungen{dir.filePath(u"Tresoria.ini"_s)};
    testhilfe::SkriptDialoge dialoge;
    // The label proposed by the dialog and the creation date written to the header both come from
    // this clock.
    testhilfe::FesteUhr uhr;
    QString pfad(const QString& name) const { return dir.filePath(name); }
    QString initDir() const { return einstellungen.lesen(u"Pfad", u"InitDir", u"-"_s); }
    QString file() const { return einstellungen.lesen(u"Pfad", u"File", u"-"_s); }
};

// Fills every field so that all checks pass.
void ausfuellen(NeueDateiModell& m, const QString& kennwort = u"Geheim"_s)
{
    // ausfuellen enters a label, a name and the same password in both fields, which is enough for
    // cmdOkay to accept once a place is chosen.
    m.bezeichnungSetzen(u"Privat"_s);
    m.nameSetzen(u"Max"_s);
    m.kennwortSetzen(0, kennwort);
    m.kennwortSetzen(1, kennwort);
}

// Files left in the folder besides the settings and the lock files beside the password files (a
// temporary file of a rewrite would show here).
QStringList dateienIn(const QTemporaryDir& dir)
{
    // Hidden and System are included so that dot-prefixed files are listed too. Only names that
    // start with a dot and end in ".lock" are removed afterwards.
    QStringList liste = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    liste.removeAll(u"Tresoria.ini"_s);
    liste.removeIf([](const QString& name) { return name.startsWith(u'.') && name.endsWith(u".lock"); });
    return liste;
}

} // namespace

class TestNeueDatei : public QObject
{
    Q_OBJECT

private slots:
    void ortWaehlenFuelltDieFelder();
    void ortWaehlenAbgebrochenAendertNichts();
    void pruefungenInIhrerReihenfolge_data();
    void pruefungenInIhrerReihenfolge();
    void enterWandertZumKnopf();
    void textWirdAufDieGrenzeGekuerzt();
    void neueDateiAnlegen_data();
    void neueDateiAnlegen();
    void abbrechenNachDerWahlLaesstDieDateiStehen_data();
    void abbrechenNachDerWahlLaesstDieDateiStehen();
    void vorhandeneDateiErstBeimAnlegenErsetzt();
    void spaeterAufgetauchteDateiWirdNichtErsetzt();
    void nichtBeschreibbarerOrdner_data();
    void nichtBeschreibbarerOrdner();
};

void TestNeueDatei::ortWaehlenFuelltDieFelder()
{
    Umgebung u;
    // speicherortWaehlen queues the answer to the next save dialog the code opens.
    u.dialoge.speicherortWaehlen(u.pfad(u"neu.passwort"_s));
    NeueDateiModell m(u.einstellungen, u.dialoge, u.uhr);
    m.cmdDateiSuchen();
    // erledigt tells whether every queued answer was consumed and every expected box shown;
    // bericht explains what is left.
    QVERIFY2(u.dialoge.erledigt(), qPrintable(u.dialoge.bericht()));
    QCOMPARE(u.dialoge.letzterDateiTitel, u"Neue Passwortdatei eingeben oder auswählen"_s);
    QCOMPARE(u.dialoge.letzterFilter, u"Passwortdateien (*.passwort)"_s);
    // The folder is shown with native separators, the file name separately, and pfad() joins the
    // two back into the full path.
    QCOMPARE(m.txt_DateiPfad, QDir::toNativeSeparators(u.dir.path()));
    QCOMPARE(m.txt_DateiName, u"neu.passwort"_s);
    QCOMPARE(m.pfad(), u.pfad(u"neu.passwort"_s));
    // Choosing a place proposes the label "Passwörter " plus the short form of the clock's date,
    // selects that text and moves focus to the label field.
    QCOMPARE(m.txt_Bezeichnung, u"Passwörter "_s + passwortdatei::DatumsFormat().kurz(QDate(2026, 12, 12)));
    QVERIFY(m.bezeichnungMarkiert);
    QCOMPARE(m.fokus, Fokus::Bezeichnung);
    // ersetzen stays false because no file existed at the chosen path.
    QVERIFY(!m.ersetzen());
    QVERIFY(!m.geschlossen());
    // Choosing decides nothing outside the dialog.
    QCOMPARE(u.initDir(), u"-"_s);
    QCOMPARE(dateienIn(u.dir), QStringList());
}

void TestNeueDatei::ortWaehlenAbgebrochenAendertNichts()
{
    Umgebung u;
    u.dialoge.speicherortWaehlen(u.pfad(u"erste.passwort"_s));
    // The second save dialog is answered with a cancel.
    u.dialoge.speicherortWaehlen(std::nullopt);
    NeueDateiModell m(u.einstellungen, u.dialoge, u.uhr);
    m.cmdDateiSuchen();
    m.bezeichnungSetzen(u"Meine"_s);
    // The cancelled second search keeps the first file name, and it does not overwrite the label
    // typed in between with a new proposal.
    m.cmdDateiSuchen();
    QVERIFY2(u.dialoge.erledigt(), qPrintable(u.dialoge.bericht()));
    QCOMPARE(m.txt_DateiName, u"erste.passwort"_s);
    QCOMPARE(m.txt_Bezeichnung, u"Meine"_s);
}

void TestNeueDatei::pruefungenInIhrerReihenfolge_data()
{
    // What the fields hold, the answers to the boxes in their order, and the outcome.
    QTest::addColumn<bool>("ortGewaehlt");
    QTest::addColumn<QString>("bezeichnung");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kennwort");
    QTest::addColumn<QString>("bestaetigung");
    // Each row lists the boxes in the exact order they must appear, and each is answered with the
    // entry of antworten at the same index.
    QTest::addColumn<QStringList>("meldungen");
    QTest::addColumn<QList<Antwort>>("antworten");
    QTest::addColumn<bool>("angenommen");
    QTest::addColumn<Fokus>("fokus");
    QTest::addColumn<bool>("kennwoerterLeer");

    const QString ort = u"Legen Sie zuerst eine Datei ihrer Wahl an."_s;
    const QString bez = u"Es wurde keine Bezeichnung eingegeben, wolle Sie dies jetzt noch machen?"_s;
    const QString name = u"Geben Sie einen Benutzernamen Iher Wahl ein."_s;
    const QString ohne =
        u"Wenn Sie kein Master-Passwort eingeben, ist ihre Datei ungeschützt. Wollen Sie fortfahren?"_s;
    const QString ungleich = u"Ihr Passwörter stimmen nicht überein, wiederholen Sie die Eingabe."_s;
    using L = QList<Antwort>;
    // The place check comes first. Even with every field filled, only the place box appears, and
    // focus goes to the search button.
    QTest::addRow("ohne gewählten Ort trotz voller Felder")
        << false << u"P"_s << u"Max"_s << u"a"_s << u"a"_s << QStringList{ort} << L{Antwort::Ok} << false
        << Fokus::DateiSuchen << false;
    // A label of blanks counts as none. Answering Ja returns to the label field without accepting.
    QTest::addRow("keine Bezeichnung, Ja führt zurück")
        << true << u"  "_s << u"Max"_s << u"a"_s << u"a"_s << QStringList{bez} << L{Antwort::Ja} << false
        << Fokus::Bezeichnung << false;
    // Answering Nein to the label question accepts the input without a label.
    QTest::addRow("keine Bezeichnung, Nein legt an")
        << true << QString() << u"Max"_s << u"a"_s << u"a"_s << QStringList{bez} << L{Antwort::Nein} << true
        << Fokus::DateiSuchen << false;
    // A name of one blank counts as missing, and its box follows the label question.
    QTest::addRow("kein Benutzername nach Nein zur Bezeichnung")
        << true << QString() << u" "_s << u"a"_s << u"a"_s << QStringList{bez, name} << L{Antwort::Nein, Antwort::Ok}
        << false << Fokus::Name << false;
    // With no password the dialog asks whether to go on. Nein sends focus to the first password
    // field.
    QTest::addRow("ohne Master-Passwort, Nein führt zurück")
        << true << u"P"_s << u"Max"_s << QString() << QString() << QStringList{ohne} << L{Antwort::Nein} << false
        << Fokus::Kennwort0 << true;
    QTest::addRow("ohne Master-Passwort, Ja legt ungeschützt an")
        << true << u"P"_s << u"Max"_s << QString() << QString() << QStringList{ohne} << L{Antwort::Ja} << true
        << Fokus::DateiSuchen << true;
    // The confirmation differs only in case, which is enough to show the box and clear both
    // fields.
    QTest::addRow("Bestätigung weicht ab: beide geleert")
        << true << u"P"_s << u"Max"_s << u"Geheim"_s << u"geheim"_s << QStringList{ungleich} << L{Antwort::Ok} << false
        << Fokus::Kennwort0 << true;
    // A trailing blank on the first field alone raises no box, so the two entries count as equal
    // here.
    QTest::addRow("Blank hinter dem Passwort, nicht hinter der Bestätigung")
        << true << u"P"_s << u"Max"_s << u"Geheim "_s << u"Geheim"_s << QStringList() << L() << true
        << Fokus::DateiSuchen << false;
}

void TestNeueDatei::pruefungenInIhrerReihenfolge()
{
    QFETCH(bool, ortGewaehlt);
    QFETCH(QString, bezeichnung);
    QFETCH(QString, name);
    QFETCH(QString, kennwort);
    QFETCH(QString, bestaetigung);
    QFETCH(QStringList, meldungen);
    QFETCH(QList<Antwort>, antworten);
    QFETCH(bool, angenommen);
    QFETCH(Fokus, fokus);
    QFETCH(bool, kennwoerterLeer);

    Umgebung u;
    NeueDateiModell m(u.einstellungen, u.dialoge, u.uhr);
    // Choosing a place moves focus to the label field. Setting DateiSuchen afterwards makes the
    // expected focus show whether the checks moved it.
    if (ortGewaehlt) {
        u.dialoge.speicherortWaehlen(u.pfad(u"neu.passwort"_s));
        m.cmdDateiSuchen();
        m.fokus = Fokus::DateiSuchen;
    }
    m.bezeichnungSetzen(bezeichnung);
    m.nameSetzen(name);
    m.kennwortSetzen(0, kennwort);
    m.kennwortSetzen(1, bestaetigung);
    // The expected boxes and their answers are queued before cmdOkay runs the checks.
    for (qsizetype i = 0; i < meldungen.size(); ++i)
        u.dialoge.erwarten(meldungen[i], antworten[i]);
    m.cmdOkay();
    QVERIFY2(u.dialoge.erledigt(), qPrintable(u.dialoge.bericht()));
    // Questions are Yes/No boxes, the others information boxes; all with the application title.
    for (const plattform::Meldung& gezeigt : u.dialoge.gezeigt) {
        // A Yes/No box must carry the question symbol; any other box must carry the information
        // symbol.
        const bool frage = gezeigt.knoepfe == plattform::Knoepfe::JaNein;
        QCOMPARE(gezeigt.symbol, frage ? plattform::Symbol::Frage : plattform::Symbol::Information);
        QVERIFY(gezeigt.titel.isEmpty());
    }
    QCOMPARE(m.angenommen(), angenommen);
    // The dialog closes exactly when the input was accepted.
    QCOMPARE(m.geschlossen(), angenommen);
    QCOMPARE(m.fokus, fokus);
    QCOMPARE(m.txt_Kennwort[0].isEmpty() && m.txt_Kennwort[1].isEmpty(), kennwoerterLeer);
    // The dialog never writes a file itself.
    QCOMPARE(dateienIn(u.dir), QStringList());
}

void TestNeueDatei::enterWandertZumKnopf()
{
    Umgebung u;
    NeueDateiModell m(u.einstellungen, u.dialoge, u.uhr);
    // Enter moves focus field by field, from the label through both passwords to the OK button.
    const std::pair<Fokus, Fokus> schritte[] = {{Fokus::Bezeichnung, Fokus::Name},
                                                {Fokus::Name, Fokus::Kennwort0},
                                                {Fokus::Kennwort0, Fokus::Kennwort1},
                                                {Fokus::Kennwort1, Fokus::Okay}};
    for (const auto& [in, nach] : schritte) {
        m.fokus = in;
        m.enter(in);
        QCOMPARE(m.fokus, nach);
    }
    // Reaching the button by Enter neither closes the dialog nor shows a box.
    QVERIFY(!m.geschlossen());
    QVERIFY2(u.dialoge.erledigt(), qPrintable(u.dialoge.bericht()));
}

void TestNeueDatei::textWirdAufDieGrenzeGekuerzt()
{
    Umgebung u;
    NeueDateiModell m(u.einstellungen, u.dialoge, u.uhr);
    m.bezeichnungSetzen(QString(60, u'b'));
    m.nameSetzen(QString(31, u'n'));
    m.kennwortSetzen(0, QString(31, u'k'));
    // Twenty-nine letters plus the emoji make 31 UTF-16 units. Cutting at 30 would split the
    // surrogate pair, so the whole emoji is dropped.
    m.kennwortSetzen(1, QString(29, u'x') + u"😀"_s); // two UTF-16 units at the limit: not split
    // The limits are 50 units for the label and 30 for the name and each password field.
    QCOMPARE(m.txt_Bezeichnung.size(), 50);
    QCOMPARE(m.txt_Name.size(), 30);
    QCOMPARE(m.txt_Kennwort[0].size(), 30);
    QCOMPARE(m.txt_Kennwort[1], QString(29, u'x'));
}

void TestNeueDatei::neueDateiAnlegen_data()
{
    QTest::addColumn<QString>("kennwort");
    QTest::addColumn<bool>("verschluesseln"); // the box as the user leaves it
    QTest::addColumn<QStringList>("meldungen");
    QTest::addRow("geschützt") << u"Geheim "_s << false << QStringList{u"Eine neue Datenbank wurde erstellt."_s};
    QTest::addRow("verschlüsselt") << u"Geheim "_s << true << QStringList{u"Eine neue Datenbank wurde erstellt."_s};
    // Without a password, the unprotected question comes first and is answered Ja, then the
    // success box. Each expected box is given by a part of its text.
    QTest::addRow("ungeschützt") << QString() << false
                                 << QStringList{u"ist ihre Datei ungeschützt"_s,
                                                u"Eine neue Datenbank wurde erstellt."_s};
    // A ticked box without a password cannot encrypt: the file is plain and unprotected.
    QTest::addRow("ungeschützt, Kasten an")
        << QString() << true << QStringList{u"ist ihre Datei ungeschützt"_s, u"Eine neue Datenbank wurde erstellt."_s};
}

void TestNeueDatei::neueDateiAnlegen()
{
    QFETCH(QString, kennwort);
    QFETCH(bool, verschluesseln);
    QFETCH(QStringList, meldungen);
    Umgebung u;
    const QString pfad = u.pfad(u"neu.passwort"_s);
    u.dialoge.speicherortWaehlen(pfad);
    // skript registers the steps that run when the flow opens the NeueDateiModell dialog, so all
    // input happens while the flow waits on that dialog.
    u.dialoge.skript<NeueDateiModell>([&](NeueDateiModell& m) {
        QVERIFY(m.Check_Verschluesseln); // ticked by default
        // The box starts ticked, yet encryption is not possible before a password is entered.
        QVERIFY(!m.verschluesselnMoeglich());
        m.cmdDateiSuchen();
        m.nameSetzen(u"Max"_s);
        m.kennwortSetzen(0, kennwort);
        // The confirmation is the password without its trailing blank, the pair that
        // pruefungenInIhrerReihenfolge shows is accepted.
        m.kennwortSetzen(1, kennwort.trimmed());
        m.Check_Verschluesseln = verschluesseln;
        m.cmdOkay();
    });
    for (const QString& meldung : meldungen)
        u.dialoge.erwarten(meldung, Antwort::Ja);

    sitzung::NeueDateiAblauf ablauf(u.einstellungen, u.dialoge, u.uhr);
    // The smallest key-derivation cost keeps the test fast; encrypted files are still written.
    ablauf.kdfKosten = passwortdatei::container::kleinsteKosten();
    // ausfuehren returns true only when the file was created.
    QVERIFY(ablauf.ausfuehren(false));
    QVERIFY2(u.dialoge.erledigt(), qPrintable(u.dialoge.bericht()));
    QCOMPARE(u.dialoge.gezeigt.back().symbol, plattform::Symbol::Information);
    QVERIFY(u.dialoge.gezeigt.back().titel.isEmpty());

    // The file is encrypted only when the box is ticked and the trimmed password is not empty, so
    // a ticked box without a password yields a plain file.
    const bool verschluesselt = verschluesseln && !kennwort.trimmed().isEmpty();
    QCOMPARE(passwortdatei::OffeneDatei(pfad).verschluesselungLesen().verschluesselt, verschluesselt);
    // An encrypted file is KopfLaenge plus 16 bytes longer than the plain one. The folder then
    // holds only the new file.
    QCOMPARE(QFileInfo(pfad).size(), verschluesselt ? passwortdatei::container::KopfLaenge + 937 + 16 : 937);
    QCOMPARE(dateienIn(u.dir), QStringList{u"neu.passwort"_s});
    // The created file comes with the key of an encrypted one.
    const std::unique_ptr<passwortdatei::OffeneDatei> datei = ablauf.angelegteDatei();
    QVERIFY(datei);
    QCOMPARE(datei->hatSchluessel(), verschluesselt);
    const passwortdatei::KopfErgebnis k = datei->kopfLesen();
    QVERIFY(k.ergebnis.ok());
    QVERIFY(k.kopf.signaturGueltig());
    QCOMPARE(k.kopf.bezeichnung(), u"Passwörter "_s + passwortdatei::DatumsFormat().kurz(QDate(2026, 12, 12)));
    // The header starts with AutoLogout 30, all options and reserve values zero, and the creation
    // value taken from the clock.
    QCOMPARE(k.kopf.AutoLogout, 30);
    QCOMPARE(k.kopf.Optionen, (std::array<std::int16_t, 20>{}));
    QCOMPARE(k.kopf.Reserve, (std::array<std::int16_t, 20>{}));
    QCOMPARE(k.kopf.Erstellt, passwortdatei::datumsWert(u.uhr.zeit));
    QVERIFY(k.kopf.DatenbankID >= 0 && k.kopf.DatenbankID <= 31999);
    // The access check succeeds with the name in lower case, although "Max" was typed, and with
    // the password including its trailing blank.
    QVERIFY(passwortdatei::zugangPruefen(k.kopf, u"max"_s, kennwort));
    QCOMPARE(passwortdatei::ohneKennwort(k.kopf), kennwort.isEmpty());
    // The new file is the current file now.
    QCOMPARE(u.initDir(), QDir::toNativeSeparators(u.dir.path()));
    QCOMPARE(u.file(), u"neu.passwort"_s);
}

void TestNeueDatei::abbrechenNachDerWahlLaesstDieDateiStehen_data()
{
    QTest::addColumn<bool>("mitKnopf");
    QTest::addRow("Abbrechen") << true;
    QTest::addRow("Fenster geschlossen") << false;
}

void TestNeueDatei::abbrechenNachDerWahlLaesstDieDateiStehen()
{
    QFETCH(bool, mitKnopf);
    Umgebung u;
    const QString pfad = u.pfad(u"alt.passwort"_s);
    // testhilfe::datei builds the bytes of a password file with one default entry, which the test
    // writes over the chosen path beforehand.
    const QByteArray alt = testhilfe::datei({}, {testhilfe::EintragDaten{}});
    QVERIFY(testhilfe::schreiben(pfad, alt));
    // The desktop's save dialog asked before the existing file was chosen.
    u.dialoge.speicherortWaehlen(pfad);
    u.dialoge.skript<NeueDateiModell>([&](NeueDateiModell& m) {
        m.cmdDateiSuchen();
        // ersetzen is true because the chosen path already holds a file.
        QVERIFY(m.ersetzen());
        ausfuellen(m);
        if (mitKnopf)
            m.cmdAbbruch();
    });
    sitzung::NeueDateiAblauf ablauf(u.einstellungen, u.dialoge, u.uhr);
    ablauf.kdfKosten = passwortdatei::container::kleinsteKosten();
    // Cancelling by button or by closing the window returns false. No box is shown, the file stays
    // byte for byte, and the settings stay unwritten.
    QVERIFY(!ablauf.ausfuehren(false));
    QVERIFY2(u.dialoge.erledigt(), qPrintable(u.dialoge.bericht()));
    QVERIFY(u.dialoge.gezeigt.empty());
    QCOMPARE(testhilfe::lesen(pfad), alt);
    QCOMPARE(dateienIn(u.dir), QStringList{u"alt.passwort"_s});
    QCOMPARE(u.initDir(), u"-"_s);
    QCOMPARE(u.file(), u"-"_s);
}

void TestNeueDatei::vorhandeneDateiErstBeimAnlegenErsetzt()
{
    Umgebung u;
    const QString pfad = u.pfad(u"alt.passwort"_s);
    const QByteArray alt = testhilfe::datei({}, {testhilfe::EintragDaten{}, testhilfe::EintragDaten{}});
    QVERIFY(testhilfe::schreiben(pfad, alt));
    u.dialoge.speicherortWaehlen(pfad);
    u.dialoge.erwarten(u"Eine neue Datenbank wurde erstellt."_s);
    u.dialoge.skript<NeueDateiModell>([&](NeueDateiModell& m) {
        m.cmdDateiSuchen();
        ausfuellen(m);
        // Still the old file while the dialog is open.
        QCOMPARE(testhilfe::lesen(pfad), alt);
        m.cmdOkay();
    });
    sitzung::NeueDateiAblauf ablauf(u.einstellungen, u.dialoge, u.uhr);
    ablauf.kdfKosten = passwortdatei::container::kleinsteKosten();
    QVERIFY(ablauf.ausfuehren(false));
    QVERIFY2(u.dialoge.erledigt(), qPrintable(u.dialoge.bericht()));
    // The box stayed ticked: the new file replaces the old one encrypted.
    QCOMPARE(QFileInfo(pfad).size(), passwortdatei::container::KopfLaenge + 937 + 16);
    QCOMPARE(ablauf.angelegteDatei()->kopfLesen().kopf.bezeichnung(), u"Privat"_s);
    // No temporary file is left beside the replaced one.
    QCOMPARE(dateienIn(u.dir), QStringList{u"alt.passwort"_s});
}

void TestNeueDatei::spaeterAufgetauchteDateiWirdNichtErsetzt()
{
    // Chosen while there was no file: one that another program puts there meanwhile stays.
    Umgebung u;
    const QString pfad = u.pfad(u"neu.passwort"_s);
    // A file with no entries, written only after the place was chosen and before cmdOkay.
    const QByteArray fremd = testhilfe::datei({}, {});
    u.dialoge.speicherortWaehlen(pfad);
    // The error box is identified by its opening text, since the reason that follows comes from
    // the system.
    u.dialoge.erwarten(u"Datenbank konnte nicht korrekt erstellt werden!\r("_s);
    u.dialoge.skript<NeueDateiModell>([&](NeueDateiModell& m) {
        m.cmdDateiSuchen();
        ausfuellen(m);
        QVERIFY(testhilfe::schreiben(pfad, fremd));
        m.cmdOkay();
    });
    sitzung::NeueDateiAblauf ablauf(u.einstellungen, u.dialoge, u.uhr);
    ablauf.kdfKosten = passwortdatei::container::kleinsteKosten();
    QVERIFY(!ablauf.ausfuehren(false));
    QVERIFY2(u.dialoge.erledigt(), qPrintable(u.dialoge.bericht()));
    // The flow fails instead of overwriting the file that appeared, and it leaves the settings
    // unwritten.
    QCOMPARE(testhilfe::lesen(pfad), fremd);
    QCOMPARE(u.initDir(), u"-"_s);
}

void TestNeueDatei::nichtBeschreibbarerOrdner_data()
{
    QTest::addColumn<QString>("ordner");
    QTest::addColumn<std::function<bool(const QString&)>>("vorbereiten");
    QTest::addRow("Ordner schreibgeschützt")
        << u"nurlesen"_s << std::function<bool(const QString&)>([](const QString& o) {
               // The folder keeps only read and search rights for its owner.
               return QDir().mkpath(o) && QFile::setPermissions(o, QFile::ReadOwner | QFile::ExeOwner);
           });
    QTest::addRow("Ordner fehlt") << u"fehlt"_s
                                  << std::function<bool(const QString&)>([](const QString&) { return true; });
    QTest::addRow("Ordner ist eine Datei")
        << u"datei"_s
        << std::function<bool(const QString&)>([](const QString& o) { return testhilfe::schreiben(o, "x"); });
}

void TestNeueDatei::nichtBeschreibbarerOrdner()
{
    QFETCH(QString, ordner);
    QFETCH(std::function<bool(const QString&)>, vorbereiten);
    // root ignores the missing write right, so that row cannot fail as expected there and is
    // skipped.
    if (ordner == u"nurlesen" && ::geteuid() == 0)
        QSKIP("root schreibt auch in schreibgeschützte Ordner");
    Umgebung u;
    const QString o = u.pfad(ordner);
    QVERIFY(vorbereiten(o));
    // The guard restores the write right on every exit so that QTemporaryDir can remove the folder
    // afterwards.
    const auto zurueck =
        qScopeGuard([&o] { QFile::setPermissions(o, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); });
    // Earlier settings are written first to show that a failed creation leaves them as they were.
    u.einstellungen.schreiben(u"Pfad", u"InitDir", u"/vorher"_s);
    u.einstellungen.schreiben(u"Pfad", u"File", u"vorher.passwort"_s);
    u.dialoge.speicherortWaehlen(o + u"/neu.passwort"_s);
    u.dialoge.skript<NeueDateiModell>([](NeueDateiModell& m) {
        m.cmdDateiSuchen();
        ausfuellen(m);
        m.cmdOkay();
    });
    // The error box is queued after the dialog script because the flow shows it only once the
    // dialog has closed.
    u.dialoge.erwarten(u"Datenbank konnte nicht korrekt erstellt werden!\r("_s);
    sitzung::NeueDateiAblauf ablauf(u.einstellungen, u.dialoge, u.uhr);
    ablauf.kdfKosten = passwortdatei::container::kleinsteKosten();
    QVERIFY(!ablauf.ausfuehren(false));
    QVERIFY2(u.dialoge.erledigt(), qPrintable(u.dialoge.bericht()));
    const plattform::Meldung& fehler = u.dialoge.gezeigt.back();
    // Unlike the other boxes, the error box has its own title and the critical symbol.
    QCOMPARE(fehler.titel, u"Fehler"_s);
    QCOMPARE(fehler.symbol, plattform::Symbol::Kritisch);
    // The system's reason in parentheses on its own line.
    QVERIFY2(fehler.text.endsWith(u')') && fehler.text.size() > 52, qPrintable(fehler.text));
    QCOMPARE(u.initDir(), u"/vorher"_s);
    QCOMPARE(u.file(), u"vorher.passwort"_s);
    // No partial new file is left at the chosen path.
    QVERIFY(!QFileInfo::exists(o + u"/neu.passwort"_s));
}

// QTEST_MAIN creates a full application object here, unlike the other tests, which use the
// GUI-less main.
QTEST_MAIN(TestNeueDatei)
#include "tst_neuedatei.moc"
