// The main window's flows on its model with scripted answers: opening files, the login dialog,
// the logged-in and logged-out states, colours and bold, the entry buttons, start-up and the
// resize rule.
#include "dateibauer.h"
#include "skriptdialoge.h"
#include "skriptzeitgeber.h"
#include "uebersichtaufbau.h"

#include "app/uebersichtmodell.h"
#include "dialoge/pruefberichtmodell.h"

#include "passwortdatei/offenedatei.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using app::UebersichtModell;
using plattform::Antwort;
using plattform::Symbol;
using sitzung::Befehl;
using sitzung::Option;
using testhilfe::EintragDaten;
using testhilfe::KopfDaten;

namespace {
// Records the key grabs; every grab succeeds.
class GriffZaehler final : public plattform::HotkeyPlattform
{
public:
    // Creating and removing the receiver are no-ops here, and creation always reports success, so
    // a test fails only through greifen.
    bool empfaengerAnlegen() override { return true; }
    void empfaengerEntfernen() override {}
    // The procedure handed in is kept, and the one held before is returned, so a caller can put
    // the earlier procedure back later.
    plattform::HotkeyProzedur prozedurErsetzen(plattform::HotkeyProzedur prozedur) override
    {
        std::swap(prozedur, m_prozedur);
        return prozedur;
    }
    // When verweigern is set, the grab is refused and nothing is recorded. Otherwise the modifiers
    // and key are stored under the id, and a second grab with the same id overwrites the first.
    // The map's size therefore counts grabbed ids, not calls.
    bool greifen(int id, int modifikatoren, int taste) override
    {
        if (verweigern)
            return false;
        gegriffen[id] = {modifikatoren, taste};
        return true;
    }
    // Returns true only if the id was grabbed, because erase reports how many elements it removed.
    bool loslassen(int id) override { return gegriffen.erase(id) > 0; }
    void fokussieren(QObject&) override {}

    // Maps each grabbed id to its pair of modifiers and key. The tests read its size and its first
    // pair.
    std::map<int, std::pair<int, int>> gegriffen;
    bool verweigern = false; // the desktop keeps every key for itself

private:
    // Holds whatever procedure was last handed in through prozedurErsetzen.
    plattform::HotkeyProzedur m_prozedur;
};

// Field 0 holds the entry's label and field 3 holds the password "pw", which
// passwoerterPruefenZeigtDenBericht finds weak and shared. With the default id 4711, which
// angemeldetZeigtKopfUndOptionen also shows as the file's id, the entry is a normal row. An id
// such as 17 makes it show up as a "WARNUNG" row.
EintragDaten eintrag(const QByteArray& bezeichnung, std::int16_t id = 4711)
{
    EintragDaten e;
    e.datenbankId = id;
    e.felder = {{0, bezeichnung}, {3, "pw"}};
    return e;
}
} // namespace

// The private base provides the fixture: the model, the scripted dialogs, the settings, the list,
// the temporary directory and the helpers pfad, alsLetzteDatei and anmeldenMit.
class TestUebersichtModell : public QObject, private testhilfe::UebersichtAufbau
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void oeffnen_data();
    void oeffnen();
    void dreiFalscheKennwoerterDannDasRichtige();
    void abbrechenLaesstAbgemeldet();
    void verschluesselteDatei();
    void gemerkteNamenJeDatei();
    void angemeldetZeigtKopfUndOptionen();
    void farbenUndFettschrift();
    void befehleNachMarkierung();
    void startMitLeeremSpeicher();
    void befehlszeile_data();
    void befehlszeile();
    void startMaximiertUndMitBreiten();
    void automatischesOeffnenBeimStart();
    void groesseSchnapptZurueck();
    void beendenSpeichertOptionenUndFenster();
    void aenderungEinesAnderenProgrammsBleibtErhalten_data();
    void aenderungEinesAnderenProgrammsBleibtErhalten();
    void uhrDerStatusleisteLaeuftMitDemZeitgeber();
    void vordergrundUeberDasFenster();
    void passwoerterPruefenZeigtDenBericht();
    void versteckteSpalteUeberstehtBeenden_data();
    void versteckteSpalteUeberstehtBeenden();
    void hotkeyVorOderNachDemStart_data();
    void hotkeyVorOderNachDemStart();
    void hotkeyAusfall();

private:
};

// Qt Test runs this before every test function and every data row, so each one starts with fresh
// settings, dialogs and model. automatischesOeffnenBeimStart also calls it midway to get a second
// clean start.
void TestUebersichtModell::init()
{
    aufbauen();
}

// Runs after every test function and data row, once the scripted dialogs have been used.
void TestUebersichtModell::cleanup()
{
    dialogeErledigt();
}

// Three stored states times two orders give six rows. A stored "True" and no stored value both
// lead to a grab; only "False" leads to none.
void TestUebersichtModell::hotkeyVorOderNachDemStart_data()
{
    QTest::addColumn<QString>("gespeichert"); // Setup/Form_Focus, empty: not stored
    QTest::addColumn<bool>("nachDemStart");   // hotkeysSetzen after formLoad (the program's order)
    QTest::addColumn<bool>("gegriffen");
    for (const bool nachher : {false, true}) {
        const char* wann = nachher ? "nach dem Start" : "vor dem Start";
        QTest::addRow("angehakt, %s", wann) << u"True"_s << nachher << true;
        QTest::addRow("nicht gespeichert, %s", wann) << QString() << nachher << true;
        QTest::addRow("nicht angehakt, %s", wann) << u"False"_s << nachher << false;
    }
}

void TestUebersichtModell::hotkeyVorOderNachDemStart()
{
    // Alt+F1 is grabbed once when the item is ticked, whether the hotkeys come before the start
    // or after it; the item's mark does not depend on when.
    QFETCH(QString, gespeichert);
    QFETCH(bool, nachDemStart);
    QFETCH(bool, gegriffen);
    // The setting is written only when the row has a value, so the "nicht gespeichert" rows
    // exercise the default. startMitLeeremSpeicher shows that this default is True.
    if (!gespeichert.isEmpty())
        QVERIFY(m_einstellungen->schreiben(u"Setup", u"Form_Focus", gespeichert));
    // Declared before hotkeys, which is built on it, so it is destroyed after hotkeys.
    GriffZaehler plattform;
    plattform::Hotkeys hotkeys(plattform);
    // In the before-start order, the hotkeys are handed in first, and formLoad has to grab while
    // reading the setting.
    if (!nachDemStart)
        m_modell->hotkeysSetzen(&hotkeys);
    // An empty argument means there is no command-line file.
    m_modell->formLoad(QString());
    QCOMPARE(m_modell->zustand().Form_Focus, gegriffen);
    if (nachDemStart) {
        // In the after-start order, formLoad alone has nothing to grab with, so the map must still
        // be empty until the hotkeys are handed in.
        QVERIFY(plattform.gegriffen.empty());
        m_modell->hotkeysSetzen(&hotkeys);
    }
    QCOMPARE(plattform.gegriffen.size(), std::size_t(gegriffen ? 1 : 0));
    if (gegriffen) {
        const std::pair<int, int> altF1{plattform::hotkeymodifikator::Alt, plattform::TasteF1};
        // The single recorded grab must be Alt+F1.
        QCOMPARE(plattform.gegriffen.begin()->second, altF1);
    }
    // Unticking releases it, ticking grabs it again.
    m_modell->formFocusGeklickt();
    QCOMPARE(plattform.gegriffen.size(), std::size_t(gegriffen ? 0 : 1));
    // The size is unchanged afterwards, which shows that handing in the same object again neither
    // grabs nor releases.
    m_modell->hotkeysSetzen(&hotkeys); // a second hand-in grabs nothing twice
    QCOMPARE(plattform.gegriffen.size(), std::size_t(gegriffen ? 0 : 1));
}

void TestUebersichtModell::hotkeyAusfall()
{
    // Where the desktop refuses Alt+F1, at once (no grab) or later (the portal's answer), the item
    // loses its mark and the status bar says so; the stored wish stays for the next start, and a
    // click tries again.
    QVERIFY(m_einstellungen->schreiben(u"Setup", u"Form_Focus", u"True"_s));
    GriffZaehler plattform;
    // Refusal is set before the hand-in, so the very first grab fails.
    plattform.verweigern = true;
    plattform::Hotkeys hotkeys(plattform);
    // formLoad sets the mark from the stored "True", even though no grab has been tried yet.
    m_modell->formLoad(QString());
    QVERIFY(m_modell->zustand().Form_Focus);
    // The hand-in tries the grab; the refusal clears the mark and puts a status line that names
    // Alt+F1.
    m_modell->hotkeysSetzen(&hotkeys);
    QVERIFY(!m_modell->zustand().Form_Focus);
    QVERIFY2(m_modell->zustand().statuszeile().contains(u"Alt+F1"_s), qPrintable(m_modell->zustand().statuszeile()));
    QCOMPARE(m_einstellungen->lesen(u"Setup", u"Form_Focus"), u"True"_s);

    // With grabs allowed again, the click re-ticks the item, clears the status line and records
    // exactly one grab.
    plattform.verweigern = false;
    m_modell->formFocusGeklickt();
    QVERIFY(m_modell->zustand().Form_Focus);
    QVERIFY(m_modell->zustand().statuszeile().isEmpty());
    QCOMPARE(plattform.gegriffen.size(), std::size_t(1));
    // A refusal arriving later through hotkeyAusgefallen clears the mark, shows the given text
    // unchanged as the status line, and releases the grab already held.
    m_modell->hotkeyAusgefallen(u"Der Desktop gibt Alt+F1 nicht her."_s);
    QVERIFY(!m_modell->zustand().Form_Focus);
    QCOMPARE(m_modell->zustand().statuszeile(), u"Der Desktop gibt Alt+F1 nicht her."_s);
    QVERIFY(plattform.gegriffen.empty());
    // Neither failure path rewrites the stored wish.
    QCOMPARE(m_einstellungen->lesen(u"Setup", u"Form_Focus"), u"True"_s);
}

void TestUebersichtModell::oeffnen_data()
{
    QTest::addColumn<QByteArray>("inhalt"); // "-" for a missing file
    QTest::addColumn<QString>("meldung");   // empty: none
    QTest::addColumn<bool>("anmeldedialog");
    QTest::addColumn<bool>("angemeldet");

    // An empty kennwort makes the file unprotected, so it opens without the login dialog, as the
    // last row expects.
    KopfDaten offen;
    offen.kennwort = "";
    QTest::addRow("fehlende Datei") << QByteArray("-") << u"kann nicht gelesen werden"_s << false << false;
    QTest::addRow("leere Datei") << QByteArray() << u"Datei enthält keine Daten."_s << false << false;
    // 500 filler bytes are rejected as too short, while 900 bytes of the same filler get past the
    // size check and fail on the signature.
    QTest::addRow("zu kurze Datei") << QByteArray(500, 'x') << u"Datei enthält nicht die benötigten Daten."_s << false
                                    << false;
    QTest::addRow("fremde Signatur") << QByteArray(900, 'x') << u"Dies ist keine gültige Passwort Datei!"_s << false
                                     << false;
    QTest::addRow("ungeschützt ohne Anmeldung")
        << testhilfe::datei(offen, {eintrag("a")}) << QString() << false << true;
    // The default header is protected; the scripted login with max/Geheim opens it.
    QTest::addRow("geschützt mit Anmeldung") << testhilfe::datei({}, {eintrag("a")}) << QString() << true << true;
}

void TestUebersichtModell::oeffnen()
{
    QFETCH(QByteArray, inhalt);
    QFETCH(QString, meldung);
    QFETCH(bool, anmeldedialog);
    QFETCH(bool, angemeldet);
    // For "-", nothing is written, so the file really is missing.
    if (inhalt != "-")
        QVERIFY(testhilfe::schreiben(pfad(), inhalt));
    alsLetzteDatei(u"test.passwort"_s);
    // An expected message is queued only for the failing rows.
    if (!meldung.isEmpty())
        m_dialoge.erwarten(meldung);
    if (anmeldedialog)
        m_dialoge.anmelden(u"max"_s, u"Geheim"_s);

    // The model is put into the logged-out state before the open is attempted.
    m_modell->sitzungSetzen(false);
    m_modell->cmdLogInLast();
    // Only the protected file shows the login dialog.
    QCOMPARE(m_dialoge.anmeldungenGezeigt, anmeldedialog ? 1 : 0);
    QCOMPARE(m_modell->angemeldet(), angemeldet);
    // The new-entry command is available exactly when a file is logged in.
    QCOMPARE(m_modell->befehlVerfuegbar(Befehl::NeuerEintrag), angemeldet);
    QCOMPARE(m_liste->anzahl(), angemeldet ? 1 : 0);
    // A failed open must not create the missing file.
    if (inhalt == "-")
        QVERIFY(!QFileInfo::exists(pfad()));
    if (!angemeldet) {
        // After any failure, the database name field stays blank apart from whitespace.
        QVERIFY(m_modell->zustand().txt_DatenbankName.trimmed().isEmpty());
        m_modell->einstellungenSpeichern(); // nothing open: no message, nothing written
    }
    if (!meldung.isEmpty())
        QCOMPARE(m_dialoge.gezeigt.back().titel, QString()); // the application title
}

void TestUebersichtModell::dreiFalscheKennwoerterDannDasRichtige()
{
    QVERIFY(testhilfe::schreiben(pfad(), testhilfe::datei({}, {eintrag("a"), eintrag("b")})));
    alsLetzteDatei(u"test.passwort"_s);
    // One rejection message is queued for each of the three wrong passwords.
    for (int i = 0; i < 3; ++i)
        m_dialoge.erwarten(u"Benuztername oder/und Kennwort falsch. Zugang verweigert!"_s);
    m_dialoge.anmelden([](sitzung::AnmeldungModell& m) {
        m.nameSetzen(u"Max"_s);
        // A different case, an extra character and an empty password are each rejected. The dialog
        // stays open, its password field is cleared and the focus goes back to it.
        for (const QString& falsch : {u"geheim"_s, u"Geheim!"_s, QString()}) {
            m.kennwortSetzen(falsch);
            // Enter in the password field acts like OK.
            m.enterImKennwort();
            QVERIFY(!m.geschlossen());
            QVERIFY(m.Text_LogInKennwort.isEmpty());
            QCOMPARE(m.fokus, sitzung::AnmeldungModell::Fokus::Kennwort);
        }
        // The right password with surrounding blanks is accepted. The name "Max" also passes,
        // although the test data logs in as "max" elsewhere.
        m.kennwortSetzen(u" Geheim "_s);
        m.cmdOkay();
    });
    m_modell->cmdLogInLast();
    QVERIFY(m_modell->angemeldet());
    // Label 2 shows the entry count, here 2 for the entries a and b.
    QCOMPARE(m_modell->zustand().Label_Anmeldung[2], u"2"_s);
    QCOMPARE(m_modell->zustand().statusPanel5, u"2 Einträge"_s);
    // Every message box shown, including each of the three rejections, uses the critical symbol.
    for (const auto& m : m_dialoge.gezeigt)
        QCOMPARE(m.symbol, Symbol::Kritisch);
}

void TestUebersichtModell::verschluesselteDatei()
{
    // The same login dialog; a wrong password gets the wrong-login message, a damaged file its own.
    QVERIFY(testhilfe::schreiben(pfad(), testhilfe::datei({}, {eintrag("a"), eintrag("b")})));
    // Encrypts the file in place with the master password Geheim, using kleinsteKosten() as the
    // container's cost.
    QVERIFY(passwortdatei::OffeneDatei(pfad())
                .verschluesselungAendern(u"Geheim"_s, passwortdatei::container::kleinsteKosten())
                .ok());
    alsLetzteDatei(u"test.passwort"_s);
    const QString verweigert = u"Benuztername oder/und Kennwort falsch. Zugang verweigert!"_s;
    // Only one wrong try is made, so only one rejection is queued.
    m_dialoge.erwarten(verweigert);
    m_dialoge.anmelden([](sitzung::AnmeldungModell& m) {
        m.nameSetzen(u"Max"_s);
        m.kennwortSetzen(u"geheim"_s);
        m.cmdOkay();
        // After the wrong password, the dialog stays open for another try.
        QVERIFY(!m.geschlossen());
        m.kennwortSetzen(u"Geheim"_s);
        m.cmdOkay();
    });
    m_modell->cmdLogInLast();
    QVERIFY(m_modell->angemeldet());
    // For an encrypted file, label 6 carries the suffix "(verschlüsselt)" instead of
    // "(ungeschützt)".
    QCOMPARE(m_modell->zustand().Label_Anmeldung[6], u"Test (verschlüsselt)"_s);
    QCOMPARE(m_modell->zustand().Label_Anmeldung[2], u"2"_s);

    // The options go into the file at the logout, encrypted; then the key is gone.
    m_modell->optionGeklickt(Option::Fettschrift, true);
    m_modell->cmdLogout();
    QVERIFY(!m_modell->angemeldet());
    // Without the key, reading the header only reports the Verschluesselt status, which shows the
    // logout wrote the file encrypted.
    QCOMPARE(passwortdatei::OffeneDatei(pfad()).kopfLesen().ergebnis.status, passwortdatei::Status::Verschluesselt);
    {
        passwortdatei::OffeneDatei datei(pfad());
        QVERIFY(datei.entsperren(u"Geheim"_s).ok());
        // Once unlocked, option byte 5 holds the 1 set by the bold click before the logout.
        QCOMPARE(datei.kopfLesen().kopf.Optionen[5], std::int16_t(1));
    }

    QByteArray beschaedigt = testhilfe::lesen(pfad());
    // Flipping the lowest bit of the last byte damages the encrypted data without touching
    // anything else.
    beschaedigt[beschaedigt.size() - 1] = char(beschaedigt.back() ^ 1);
    QVERIFY(testhilfe::schreiben(pfad(), beschaedigt));
    // With the right password, the damage gets its own message instead of the wrong-login one.
    m_dialoge.erwarten(u"Die verschlüsselte Datei ist beschädigt: das Master-Passwort stimmt"_s);
    m_dialoge.anmelden([](sitzung::AnmeldungModell& m) {
        m.nameSetzen(u"Max"_s);
        m.kennwortSetzen(u"Geheim"_s);
        m.cmdOkay();
        // The dialog is cancelled after the damage message.
        m.cmdAbbruch();
    });
    m_modell->cmdLogInLast();
    QVERIFY(!m_modell->angemeldet());
    // A failed open leaves the damaged bytes exactly as they were.
    QCOMPARE(testhilfe::lesen(pfad()), beschaedigt);
}

void TestUebersichtModell::abbrechenLaesstAbgemeldet()
{
    QVERIFY(testhilfe::schreiben(pfad(u"wahl.passwort"_s), testhilfe::datei({}, {eintrag("a")})));
    // Switching away from an open file stores its changed options first.
    KopfDaten offen;
    offen.kennwort = "";
    QVERIFY(testhilfe::schreiben(pfad(), testhilfe::datei(offen, {eintrag("a")})));
    alsLetzteDatei(u"test.passwort"_s);
    // test.passwort is unprotected, so it opens without a dialog.
    m_modell->cmdLogInLast();
    m_modell->optionGeklickt(Option::Fettschrift, true);
    // cmdLogIn asks for a file; the scripted file dialog answers with wahl.passwort, and its login
    // is then cancelled.
    m_dialoge.dateiWaehlen(pfad(u"wahl.passwort"_s));
    m_dialoge.anmelden([](sitzung::AnmeldungModell& m) { m.cmdAbbruch(); });
    m_modell->cmdLogIn();
    // The expected bytes differ from the original only in option byte 5, which proves that the
    // switch saved the changed option before leaving.
    offen.optionen[5] = 1;
    QCOMPARE(testhilfe::lesen(pfad()), testhilfe::datei(offen, {eintrag("a")}));
    QCOMPARE(m_dialoge.letzterDateiTitel, u"Geben Sie einen neuen Dateinamen ein"_s);
    QVERIFY(!m_modell->angemeldet());
    QCOMPARE(m_liste->anzahl(), 0);
    QVERIFY(!m_modell->befehlVerfuegbar(Befehl::NeuerEintrag));
    // The chosen file is now the last file.
    QCOMPARE(m_einstellungen->lesen(u"Pfad", u"File"), u"wahl.passwort"_s);
    // The message joins its text, a carriage return and the native form of the chosen path.
    m_dialoge.erwarten(u"Die letzte bekannte Passwortdatei ist das Archiv \r"_s +
                       QDir::toNativeSeparators(pfad(u"wahl.passwort"_s)));
    m_modell->cmdLastInfo();
    // Cancelling the open dialog changes nothing.
    m_dialoge.dateiWaehlen(std::nullopt);
    m_modell->cmdLogIn();
    QCOMPARE(m_einstellungen->lesen(u"Pfad", u"File"), u"wahl.passwort"_s);
}

void TestUebersichtModell::gemerkteNamenJeDatei()
{
    // File b's header stores the name Moritz, which the login below enters as "MORITZ".
    KopfDaten b;
    b.name = "Moritz";
    QVERIFY(testhilfe::schreiben(pfad(u"a.passwort"_s), testhilfe::datei({}, {eintrag("a")})));
    QVERIFY(testhilfe::schreiben(pfad(u"b.passwort"_s), testhilfe::datei(b, {eintrag("b")})));
    // Each scripted login sets the name, the check box that remembers it, and the password before
    // pressing OK.
    auto anmelden = [this](const QString& name, bool merken) {
        m_dialoge.anmelden([name, merken](sitzung::AnmeldungModell& m) {
            m.nameSetzen(name);
            m.Check_LastName = merken;
            m.kennwortSetzen(u"Geheim"_s);
            m.cmdOkay();
        });
    };
    alsLetzteDatei(u"a.passwort"_s);
    anmelden(u"max"_s, true);
    m_modell->cmdLogInLast();
    alsLetzteDatei(u"b.passwort"_s);
    anmelden(u"MORITZ"_s, true);
    m_modell->cmdLogInLast();

    // The third login to a enters "max" without the check mark.
    alsLetzteDatei(u"a.passwort"_s);
    anmelden(u"max"_s, false);
    m_modell->cmdLogInLast();
    // The dialog for a was still opened with the remembered "max", the box ticked and the focus
    // already on the password.
    QCOMPARE(m_dialoge.letzteAnmeldung.name, u"max"_s);
    QVERIFY(m_dialoge.letzteAnmeldung.nameMerken);
    QCOMPARE(m_dialoge.letzteAnmeldung.fokus, sitzung::AnmeldungModell::Fokus::Kennwort);
    // Stored without the check mark: the name for a is gone, the one for b is kept.
    QCOMPARE(m_einstellungen->lesen(u"Pfad", u"Check_LastName"), u"0"_s);
    QCOMPARE(
        m_einstellungen->lesen(u"Pfad", QString(u"UserLogin_"_s + QDir::toNativeSeparators(pfad(u"a.passwort"_s)))),
        QString());
    // The lookup with a lower-case prefix still finds b's name, so the key's case does not matter
    // here. Remembered names are kept separately for each file.
    QCOMPARE(
        m_einstellungen->lesen(u"Pfad", QString(u"userlogin_"_s + QDir::toNativeSeparators(pfad(u"b.passwort"_s)))),
        u"MORITZ"_s);
    // The password is never stored with the remembered name.
    QVERIFY(!m_einstellungen->lesen(u"Pfad", QString(u"UserLogin_"_s + pfad(u"b.passwort"_s))).contains(u"Geheim"_s));
}

void TestUebersichtModell::angemeldetZeigtKopfUndOptionen()
{
    KopfDaten kopf;
    kopf.kennwort = "";
    // The padded label is shown trimmed, with the protection state appended.
    kopf.bezeichnung = "  Meine Daten  ";
    kopf.autoLogout = 12;
    kopf.optionen[0] = 1;
    kopf.optionen[9] = 1;
    QVERIFY(testhilfe::schreiben(pfad(), testhilfe::datei(kopf, {eintrag("a"), eintrag("b"), eintrag("c")})));
    alsLetzteDatei(u"test.passwort"_s);
    m_modell->cmdLogInLast();
    const QLocale locale;
    // The database name is the native path with one leading space.
    QCOMPARE(m_modell->zustand().txt_DatenbankName, u' ' + QDir::toNativeSeparators(pfad()));
    QCOMPARE(m_modell->zustand().Label_Anmeldung[6], u"Meine Daten (ungeschützt)"_s);
    QCOMPARE(m_modell->zustand().Label_Anmeldung[0], locale.toString(QDate(2026, 12, 5), QLocale::LongFormat));
    QCOMPARE(m_modell->zustand().Label_Anmeldung[1], locale.toString(QDate(2026, 12, 12), QLocale::LongFormat));
    QCOMPARE(m_modell->zustand().Label_Anmeldung[4], u"09:05 Uhr"_s);
    // Label 3 shows the database id from the header, and label 2 shows the number of entries.
    QCOMPARE(m_modell->zustand().Label_Anmeldung[3], u"4711"_s);
    QCOMPARE(m_modell->zustand().Label_Anmeldung[2], u"3"_s);
    // The auto-logout minutes from the header fill both label 5 and the combo box, which is
    // enabled while logged in.
    QCOMPARE(m_modell->zustand().Label_Anmeldung[5], u"12 Minuten"_s);
    QCOMPARE(m_modell->zustand().Combo_AutoLogout, u"12"_s);
    QVERIFY(m_modell->zustand().Combo_AutoLogout_aktiv);
    // The two set option bytes appear as ticked AutomatischSchliessen and ZurUebersicht;
    // UnsichtbarStarten stays unticked.
    QVERIFY(m_modell->zustand().option(Option::AutomatischSchliessen).wert &&
            m_modell->zustand().option(Option::ZurUebersicht).wert &&
            !m_modell->zustand().option(Option::UnsichtbarStarten).wert);
    // PasswortNachVerstecken is enabled only while PasswortVerstecken is ticked, as
    // farbenUndFettschrift shows both ways.
    QVERIFY(m_modell->zustand().option(Option::ProgrammBeenden).aktiv &&
            !m_modell->zustand().option(Option::PasswortNachVerstecken).aktiv);
    // Logging in switches to tab 1; the start-up state is tab 0.
    QCOMPARE(m_modell->zustand().SSTab, 1);
    QVERIFY(m_modell->zustand().cmd_ZugangAendern_aktiv && m_modell->zustand().cmd_Sperren_aktiv &&
            m_modell->zustand().LabelInfo_aktiv);

    // The logout clears every label, option, status panel, list row and command button.
    m_modell->sitzungSetzen(false);
    for (const QString& l : m_modell->zustand().Label_Anmeldung)
        QVERIFY(l.isEmpty());
    for (const auto& o : m_modell->zustand().Check_Option)
        QVERIFY(!o.wert && !o.aktiv);
    QVERIFY(!m_modell->zustand().Combo_AutoLogout_aktiv);
    QVERIFY(m_modell->zustand().statusPanel5.isEmpty() && m_modell->zustand().txt_DatenbankName.isEmpty());
    QCOMPARE(m_liste->anzahl(), 0);
    for (bool a : m_modell->zustand().cmd_Befehle_aktiv)
        QVERIFY(!a);
}

void TestUebersichtModell::farbenUndFettschrift()
{
    KopfDaten kopf;
    kopf.kennwort = "";
    // Byte 5 turns on bold and byte 6 hides the password column; unticking Andersfarbig below
    // resets the colours that byte 2 produces.
    kopf.optionen[2] = 1;
    kopf.optionen[5] = 1;
    kopf.optionen[6] = 1;
    QVERIFY(testhilfe::schreiben(pfad(), testhilfe::datei(kopf, {eintrag("a"), eintrag("fremd", 17)})));
    alsLetzteDatei(u"test.passwort"_s);
    m_modell->cmdLogInLast();
    QCOMPARE(m_liste->anzahl(), 2);
    // The row order is not fixed, so the warning row is found by its first cell.
    const int warnung = m_liste->zelle(0, 0) == u"WARNUNG"_s ? 0 : 1;
    QCOMPARE(m_liste->zelle(warnung, 1), u"Datensatz wurde manipuliert!"_s);
    // The warning row and the normal row get different colour values; unticking Andersfarbig sets
    // both to 0.
    QCOMPARE(m_liste->farbe(warnung), 255);
    QCOMPARE(m_liste->farbe(1 - warnung), 16711680);
    QVERIFY(m_liste->fett(0) && m_liste->fett(1));
    QCOMPARE(m_liste->spaltenBreite(3), 0); // password column hidden
    QVERIFY(m_modell->zustand().option(Option::PasswortNachVerstecken).aktiv);

    m_modell->optionGeklickt(Option::Andersfarbig, false);
    QCOMPARE(m_liste->farbe(0), 0);
    QCOMPARE(m_liste->farbe(1), 0);
    m_modell->optionGeklickt(Option::Fettschrift, false);
    QVERIFY(!m_liste->fett(0));
    m_modell->optionGeklickt(Option::Gitter, true);
    QVERIFY(m_liste->gitter());
    // Setting roWidth_4 restores list column 3 when the password is shown again, so the stored
    // keys count from 1 and the columns from 0; roWidth_2 maps to column 1 the same way.
    QVERIFY(m_einstellungen->schreiben(u"Width", u"roWidth_4", u"1500"_s));
    m_modell->optionGeklickt(Option::PasswortVerstecken, false);
    QCOMPARE(m_liste->spaltenBreite(3), 1500);
    QVERIFY(!m_modell->zustand().option(Option::PasswortNachVerstecken).aktiv);
}

void TestUebersichtModell::befehleNachMarkierung()
{
    KopfDaten kopf;
    kopf.kennwort = "";
    QVERIFY(testhilfe::schreiben(pfad(), testhilfe::datei(kopf, {eintrag("a"), eintrag("b"), eintrag("c")})));
    alsLetzteDatei(u"test.passwort"_s);
    m_modell->cmdLogInLast();
    // Builds one character per command button, so the eight states can be compared as a single
    // string.
    auto aktiv = [this] {
        QString s;
        for (bool a : m_modell->zustand().cmd_Befehle_aktiv)
            s += a ? u'1' : u'0';
        return s;
    };
    // With nothing marked, only buttons 0, 3 and 7 are enabled.
    QCOMPARE(aktiv(), u"10010001"_s);
    m_liste->markierungUebernehmen({1}, 1);
    m_modell->markierungGeaendert();
    // One marked row enables all eight buttons.
    QCOMPARE(aktiv(), u"11111111"_s);
    m_liste->markierungUebernehmen({0, 2}, 2);
    m_modell->markierungGeaendert();
    // Two marked rows disable buttons 1, 4 and 6.
    QCOMPARE(aktiv(), u"10110101"_s);
    m_liste->markierungUebernehmen({2}, -1);
    m_modell->markierungGeaendert();
    // A single marked row with -1 as the second argument leaves only button 1 disabled.
    QCOMPARE(aktiv(), u"10111111"_s);
}

void TestUebersichtModell::startMitLeeremSpeicher()
{
    m_modell->formLoad(QString());
    // With nothing stored, the window keeps its design size of 7380 in both directions and state
    // 0.
    QCOMPARE(m_modell->zustand().fensterBreite, 7380);
    QCOMPARE(m_modell->zustand().fensterHoehe, 7380);
    QCOMPARE(m_modell->zustand().fensterZustand, 0);
    // All nine columns start at width 1000.
    for (int s = 0; s < 9; ++s)
        QCOMPARE(m_liste->spaltenBreite(s), 1000);
    QCOMPARE(m_modell->zustand().Menue_Liste, 0);
    QCOMPARE(m_liste->ansicht(), int(sitzung::ListenModell::Details));
    QVERIFY(m_modell->zustand().Form_Focus);
    // The default tick is also written back to the settings.
    QCOMPARE(m_einstellungen->lesen(u"Setup", u"Form_Focus"), u"True"_s);
    QVERIFY(m_modell->zustand().Autosize && m_liste->automatischeBreite());
    QVERIFY(!m_modell->zustand().Check_AutoLogin);
    QCOMPARE(m_modell->zustand().Combo_AutoLogout, u"30"_s);
    // The list has 68 choices. Index 55 is 60 and indices 56 to 67 run from 65 to 120: eleven
    // steps covering 55 minutes.
    QCOMPARE(m_modell->zustand().Combo_AutoLogout_Auswahl.size(), 68);
    QCOMPARE(m_modell->zustand().Combo_AutoLogout_Auswahl.at(55), u"60"_s);
    QCOMPARE(m_modell->zustand().Combo_AutoLogout_Auswahl.at(56), u"65"_s);
    QCOMPARE(m_modell->zustand().Combo_AutoLogout_Auswahl.last(), u"120"_s);
    QCOMPARE(m_modell->zustand().SSTab, 0);
    QCOMPARE(m_modell->zustand().Menue_Schrift, u"Schriftart (MS Sans Serif)"_s);
    QVERIFY(!m_modell->angemeldet());
    // The start alone shows no login dialog without auto-login.
    QCOMPARE(m_dialoge.anmeldungenGezeigt, 0);
}

void TestUebersichtModell::befehlszeile_data()
{
    QTest::addColumn<QString>("argument");
    QTest::addColumn<int>("laenge");
    QTest::addColumn<bool>("akzeptiert");
    // %1 becomes the temporary directory. The quotes are stripped and the upper-case extension is
    // accepted.
    QTest::addRow("Pfad in Anführungszeichen, Endung groß") << u"\"%1/privat.PASSWORT\""_s << 1000 << true;
    // Together with the next row, this fixes the smallest accepted size at 800 bytes.
    QTest::addRow("Datei mit 799 Bytes") << u"%1/klein.passwort"_s << 799 << false;
    QTest::addRow("Datei mit genau 800 Bytes") << u"%1/genau.passwort"_s << 800 << true;
    QTest::addRow("notiz.txt") << u"notiz.txt"_s << 1000 << false;
    // A length of -1 means no file is written.
    QTest::addRow("fehlende Datei") << u"%1/fehlt.passwort"_s << -1 << false;
}

void TestUebersichtModell::befehlszeile()
{
    QFETCH(QString, argument);
    QFETCH(int, laenge);
    QFETCH(bool, akzeptiert);
    if (argument.contains(u"%1"_s))
        argument = argument.arg(m_dir.path());
    QString datei = argument;
    // The quotes are removed only for the file to write; the rejection message repeats the
    // argument as given.
    datei.remove(u'"');
    if (laenge >= 0)
        QVERIFY(testhilfe::schreiben(datei.contains(u'/') ? datei : pfad(datei), QByteArray(laenge, 'x')));
    // A previous last file shows whether a rejected argument leaves it alone.
    alsLetzteDatei(u"vorher.passwort"_s);
    if (!akzeptiert)
        m_dialoge.erwarten(argument + u" ist keine gültige Passwortdatei."_s);

    m_modell->formLoad(argument);
    if (akzeptiert) {
        // An accepted file becomes the last file by name, and its directory is stored natively as
        // the start directory.
        QCOMPARE(m_einstellungen->lesen(u"Pfad", u"File"), QFileInfo(datei).fileName());
        QCOMPARE(m_einstellungen->lesen(u"Pfad", u"InitDir"), QDir::toNativeSeparators(m_dir.path()));
    } else {
        QCOMPARE(m_einstellungen->lesen(u"Pfad", u"File"), u"vorher.passwort"_s);
        // A rejection shows one box titled "Unbekannte Datei" with the exclamation symbol.
        QCOMPARE(m_dialoge.gezeigt.at(0).titel, u"Unbekannte Datei"_s);
        QCOMPARE(m_dialoge.gezeigt.at(0).symbol, Symbol::Ausrufezeichen);
    }
    QVERIFY(!m_modell->angemeldet()); // the argument alone opens nothing
}

void TestUebersichtModell::startMaximiertUndMitBreiten()
{
    QVERIFY(m_einstellungen->schreibenMehrere({{{u"Width"_s, u"WindowState"_s}, u"2"_s},
                                               {{u"Width"_s, u"Width"_s}, u"9000.5"_s},
                                               {{u"Width"_s, u"Height"_s}, u"kaputt"_s},
                                               {{u"Width"_s, u"roWidth_2"_s}, u"2500"_s},
                                               {{u"Width"_s, u"roWidth_3"_s}, u"breit"_s},
                                               {{u"Setup"_s, u"View"_s}, u"1"_s},
                                               {{u"Setup"_s, u"Form_Focus"_s}, u"False"_s}}));
    m_modell->formLoad(QString());
    QCOMPARE(m_modell->zustand().fensterZustand, 2);
    // The stored 9000.5 loses its fraction and becomes 9000.
    QCOMPARE(m_modell->zustand().fensterBreite, 9000);
    QCOMPARE(m_modell->zustand().fensterHoehe, 7380); // not a number: the design value stays
    QCOMPARE(m_liste->spaltenBreite(1), 2500);
    // roWidth_3 holds no number, so column 2 keeps its default 1000.
    QCOMPARE(m_liste->spaltenBreite(2), 1000);
    // A stored View of 1 selects the list view instead of details.
    QCOMPARE(m_liste->ansicht(), int(sitzung::ListenModell::Liste));
    QVERIFY(!m_modell->zustand().Autosize_aktiv);
    QVERIFY(!m_modell->zustand().Form_Focus);
}

void TestUebersichtModell::automatischesOeffnenBeimStart()
{
    KopfDaten offen;
    offen.kennwort = "";
    offen.optionen[6] = 1;
    QVERIFY(testhilfe::schreiben(pfad(u"offen.passwort"_s), testhilfe::datei(offen, {eintrag("a")})));
    // The protected test.passwort is written too but is not the last file, so the first start
    // opens only offen.passwort.
    QVERIFY(testhilfe::schreiben(pfad(), testhilfe::datei({}, {eintrag("a")})));
    QVERIFY(m_einstellungen->schreiben(u"Setup", u"Check_AutoLogin", u"1"_s));

    alsLetzteDatei(u"offen.passwort"_s);
    // With auto-login on and an unprotected last file, the start logs in without a dialog.
    m_modell->formLoad(QString());
    QVERIFY(m_modell->angemeldet());
    QCOMPARE(m_modell->zustand().minutenZaehler, 0);
    QCOMPARE(m_liste->anzahl(), 1);
    // Option byte 6 of the opened file hides the password column right away.
    QCOMPARE(m_liste->spaltenBreite(3), 0);

    // Rebuilds the fixture for a second start within the same test function.
    init();
    QVERIFY(testhilfe::schreiben(pfad(), testhilfe::datei({}, {eintrag("a")})));
    QVERIFY(m_einstellungen->schreiben(u"Setup", u"Check_AutoLogin", u"1"_s));
    alsLetzteDatei(u"test.passwort"_s);
    // With a protected file, auto-login shows the dialog. Cancelling leaves the session logged
    // out, but auto-login stays ticked.
    m_dialoge.anmelden([](sitzung::AnmeldungModell& m) { m.cmdAbbruch(); });
    m_modell->formLoad(QString());
    QVERIFY(!m_modell->angemeldet());
    QVERIFY(m_modell->zustand().Check_AutoLogin);
    QVERIFY(!m_modell->befehlVerfuegbar(Befehl::NeuerEintrag));
}

void TestUebersichtModell::groesseSchnapptZurueck()
{
    // Sizes below the minimum snap back to 7380 × 7380. The list is then 7380 − 660 = 6720 wide,
    // and the lower command row sits at 7380 − 1975 = 5405.
    const app::Layout l = app::layoutBerechnen(6000, 5000);
    QCOMPARE(l.fensterBreite, 7380);
    QCOMPARE(l.fensterHoehe, 7380);
    QCOMPARE(l.listeBreite, 6720);
    QCOMPARE(l.listeHoehe, 4485);
    QCOMPARE(l.befehleObenOben, 5010);
    QCOMPARE(l.befehleUntenOben, 5405);
    QCOMPARE(l.endeLinks, 5700);
    QCOMPARE(l.endeOben, 5865);
    // At 20000 × 12000, the list and the frame are 19340 wide, and the lower command row sits at
    // 12000 − 1975 = 10025, the same distance from the bottom as above.
    const app::Layout gross = app::layoutBerechnen(20000, 12000);
    QCOMPARE(gross.listeBreite, 20000 - 660);
    QCOMPARE(gross.frameBreite, 20000 - 660);
    QCOMPARE(12000 - gross.befehleUntenOben, 1975);
    // The model applies the same snapping when the window reports a small size.
    m_modell->groesseGeaendert(6000, 5000, 0);
    QCOMPARE(m_modell->zustand().fensterBreite, 7380);
}

void TestUebersichtModell::beendenSpeichertOptionenUndFenster()
{
    KopfDaten kopf;
    kopf.kennwort = "";
    QVERIFY(testhilfe::schreiben(pfad(), testhilfe::datei(kopf, {eintrag("a")})));
    alsLetzteDatei(u"test.passwort"_s);
    m_modell->formLoad(QString());
    m_modell->cmdLogInLast();
    // The grid option becomes option byte 3 when the file is written.
    m_modell->optionGeklickt(Option::Gitter, true);
    m_modell->comboAutoLogoutGewaehlt(u"10"_s);
    m_modell->groesseGeaendert(9000, 8000, 0);
    m_liste->spaltenBreiteSetzen(1, 2222);
    // Quitting writes the changed options and minutes into the file, and the window size and
    // column widths into the settings; column 1's 2222 goes to roWidth_2.
    m_modell->beenden();
    kopf.optionen[3] = 1;
    kopf.autoLogout = 10;
    QCOMPARE(testhilfe::lesen(pfad()), testhilfe::datei(kopf, {eintrag("a")}));
    QCOMPARE(m_einstellungen->lesen(u"Width", u"Width"), u"9000"_s);
    QCOMPARE(m_einstellungen->lesen(u"Width", u"Height"), u"8000"_s);
    QCOMPARE(m_einstellungen->lesen(u"Width", u"roWidth_2"), u"2222"_s);

    // Minutes that are no number keep the stored ones and say so.
    m_modell->comboAutoLogoutGewaehlt(u"abc"_s);
    m_dialoge.erwarten(u"Typen unverträglich"_s);
    m_modell->einstellungenSpeichern();
    // The 16-bit value at byte 218, where the earlier save put the 10 minutes, is still 10.
    QCOMPARE(testhilfe::int16Lesen(testhilfe::lesen(pfad()), 218), std::int16_t(10));
}

void TestUebersichtModell::aenderungEinesAnderenProgrammsBleibtErhalten_data()
{
    QTest::addColumn<QString>("fremd");   // what another program does to the file meanwhile
    QTest::addColumn<QString>("eigen");   // what the window does then
    QTest::addColumn<Antwort>("antwort"); // to the question for an entry that has gone
    QTest::addColumn<QStringList>("danach");
    QTest::addColumn<bool>("neuGeladen");

    // A reload happens exactly when another program wrote the file; the window's own change is
    // then applied on top of it.
    QTest::addRow("niemand sonst, Fenster fügt hinzu")
        << QString() << u"hinzufügen"_s << Antwort::Ok << QStringList{u"a"_s, u"b"_s, u"neu"_s} << false;
    QTest::addRow("anderes Programm fügt hinzu, Fenster fügt hinzu")
        << u"hinzufügen"_s << u"hinzufügen"_s << Antwort::Ok << QStringList{u"a"_s, u"b"_s, u"fremd"_s, u"neu"_s}
        << true;
    QTest::addRow("anderes Programm fügt hinzu, Fenster ändert b")
        << u"hinzufügen"_s << u"ändern"_s << Antwort::Ok << QStringList{u"a"_s, u"b2"_s, u"fremd"_s} << true;
    QTest::addRow("anderes Programm fügt hinzu, Fenster löscht a")
        << u"hinzufügen"_s << u"löschen"_s << Antwort::Ok << QStringList{u"b"_s, u"fremd"_s} << true;
    // When b is gone and the window changes it, the answer decides: Ja saves b2 as a new entry,
    // while Nein saves nothing and leaves b deleted.
    QTest::addRow("anderes Programm löscht b, Fenster ändert b, Ja")
        << u"löschen"_s << u"ändern"_s << Antwort::Ja << QStringList{u"a"_s, u"b2"_s} << true;
    QTest::addRow("anderes Programm löscht b, Fenster ändert b, Nein")
        << u"löschen"_s << u"ändern"_s << Antwort::Nein << QStringList{u"a"_s} << true;
}

void TestUebersichtModell::aenderungEinesAnderenProgrammsBleibtErhalten()
{
    QFETCH(QString, fremd);
    QFETCH(QString, eigen);
    QFETCH(Antwort, antwort);
    QFETCH(QStringList, danach);
    QFETCH(bool, neuGeladen);
    // Logs into a file with entries a and b.
    anmeldenMit({eintrag("a"), eintrag("b")});
    // A copy of row b is kept as the old value that eintragErsetzen looks for.
    const sitzung::Zeile b = m_liste->zeile(1);

    // Another program (tresoria-cli) changes the file behind the window's back.
    passwortdatei::Ladung platte = passwortdatei::OffeneDatei(pfad()).laden();
    if (fremd == u"hinzufügen"_s) {
        sitzung::Zeile z{u"fremd"_s};
        z.datumSetzen(QDate(2026, 12, 1), u"01.12.2026"_s);
        platte.zeilen.push_back(z);
    } else if (fremd == u"löschen"_s) {
        // Index 1 is b, the second of the two entries written.
        platte.zeilen.erase(platte.zeilen.begin() + 1);
    }
    if (!fremd.isEmpty()) {
        QTest::qSleep(10); // a new modification time even on coarse clocks
        QVERIFY(passwortdatei::OffeneDatei(pfad()).eintraegeSpeichern(platte.zeilen).ok());
    }

    sitzung::Zeile neu{u"neu"_s};
    neu.datumSetzen(QDate(2026, 12, 12), u"12.12.2026"_s);
    UebersichtModell::Aenderung ausgang;
    if (eigen == u"hinzufügen"_s) {
        ausgang = m_modell->eintragHinzufuegen(neu);
    } else if (eigen == u"ändern"_s) {
        // Only the rows where b was deleted elsewhere get the question, so only they queue it with
        // their answer.
        if (antwort != Antwort::Ok)
            m_dialoge.erwarten(u"Der Eintrag „b“ wurde inzwischen von einem anderen Programm geändert"_s, antwort);
        sitzung::Zeile b2 = b;
        b2[0] = u"b2"_s;
        ausgang = m_modell->eintragErsetzen(b, b2);
    } else {
        // Removes row 0, which is a.
        ausgang = m_modell->eintraegeEntfernen({m_liste->zeile(0)});
    }
    QCOMPARE(ausgang.neuGeladen, neuGeladen);
    // Only the answer Nein leaves the file unsaved.
    QCOMPARE(ausgang.gespeichert, antwort != Antwort::Nein);
    // The file and the window are both compared sorted, so the order of rows does not matter.
    QCOMPARE(bezeichnungenAufDerPlatte(), danach);
    QStringList imFenster;
    for (const sitzung::Zeile& z : m_liste->zeilen())
        imFenster << z[0];
    imFenster.sort();
    QCOMPARE(imFenster, danach);
    QCOMPARE(m_modell->zustand().statusPanel5, u"%1 Einträge"_s.arg(danach.size()));
    // A status message appears exactly when a reload took place.
    QCOMPARE(m_modell->zustand().statusMeldung.isEmpty(), !neuGeladen);

    // The window's next change needs no reload: it wrote the file last.
    sitzung::Zeile noch{u"noch einer"_s};
    QVERIFY(!m_modell->eintragHinzufuegen(noch).neuGeladen);
    QCOMPARE(bezeichnungenAufDerPlatte().size(), danach.size() + 1);
}

void TestUebersichtModell::uhrDerStatusleisteLaeuftMitDemZeitgeber()
{
    testhilfe::SkriptZeitgeber zeitgeber;
    m_uhr.zeit = QDateTime(QDate(2026, 12, 12), QTime(9, 59, 58));
    // A separate model is built with the scripted timer; the fixture's model plays no part here.
    UebersichtModell modell(*m_einstellungen, m_dialoge, m_uhr, *m_liste, &zeitgeber);
    QCOMPARE(modell.zustand().statusUhr, u"09:59"_s);
    // The clock moves to 10:00:01, but the status clock updates only when the timer fires.
    m_uhr.zeit = m_uhr.zeit.addSecs(3);
    QCOMPARE(modell.zustand().statusUhr, u"09:59"_s); // nothing happens until the timer fires
    // Advancing 1000 ms fires the timer, which reads the clock again.
    zeitgeber.vorruecken(1000);
    QCOMPARE(modell.zustand().statusUhr, u"10:00"_s);
}

void TestUebersichtModell::passwoerterPruefenZeigtDenBericht()
{
    // The rows of the open list, checked on the clock's day; both entries share the weak "pw".
    anmeldenMit({eintrag("a"), eintrag("b")});
    // The clock's day is set far enough ahead that both entries count as unchanged for over 2
    // years.
    m_uhr.zeit = QDateTime(QDate(2029, 1, 1), QTime(12, 0));
    std::vector<dialoge::PruefberichtModell::Tabellenzeile> tabelle;
    // The scripted report dialog copies its table and closes itself.
    m_dialoge.skript<dialoge::PruefberichtModell>([&tabelle](dialoge::PruefberichtModell& m) {
        tabelle = m.tabelle();
        m.cmdSchliessen();
    });
    m_modell->passwoerterPruefen();
    // fehler collects dialog problems such as unscripted ones, and must stay empty.
    QVERIFY2(m_dialoge.fehler.isEmpty(), qPrintable(m_dialoge.fehler.join(u'\n')));
    QStringList befunde;
    for (const auto& z : tabelle)
        befunde << z[0] + u": "_s + z[1];
    // The findings are grouped by kind, and within each kind they follow the list's rows.
    QCOMPARE(befunde,
             (QStringList{u"a: Passwort ist sehr schwach"_s, u"b: Passwort ist sehr schwach"_s,
                          u"a: dasselbe Passwort in 2 Einträgen"_s, u"b: dasselbe Passwort in 2 Einträgen"_s,
                          u"a: seit über 2 Jahren nicht geändert"_s, u"b: seit über 2 Jahren nicht geändert"_s}));
}

void TestUebersichtModell::vordergrundUeberDasFenster()
{
    // "Programm im Vordergrund" goes to the window through its port, also when the stored setting
    // is read at start-up.
    struct FensterDouble final : plattform::Fenster
    {
        // Records every obenHalten call in order.
        QList<bool> oben;
        void aktivieren() override {}
        void obenHalten(bool o) override { oben << o; }
        void verstecken() override {}
        void zeigen() override {}
    } fenster;
    QVERIFY(m_einstellungen->schreiben(u"Setup", u"Vordergrund", u"True"_s));
    // The window is handed in before formLoad, so the stored setting reaches it at start-up.
    m_modell->fensterSetzen(&fenster);
    m_modell->formLoad(QString());
    QCOMPARE(fenster.oben, QList<bool>{true});
    // The click toggles the setting to false, passes it on to the window and stores "False".
    m_modell->vordergrundGeklickt();
    QCOMPARE(fenster.oben, (QList<bool>{true, false}));
    QCOMPARE(m_einstellungen->lesen(u"Setup", u"Vordergrund"), u"False"_s);
    // fenster is a local that dies when the function returns, so the model must drop its pointer
    // first.
    m_modell->fensterSetzen(nullptr);
}

void TestUebersichtModell::versteckteSpalteUeberstehtBeenden_data()
{
    QTest::addColumn<QString>("gespeichert"); // roWidth_4 before the first start; empty: none
    QTest::addColumn<int>("breite");          // of the password column after the next start

    QTest::addRow("nie gespeichert: Standardbreite") << QString() << 1000;
    QTest::addRow("gespeicherte Breite bleibt") << u"1500"_s << 1500;
    // A stored 0, like a negative width, is ignored and the default of 1000 is used.
    QTest::addRow("früher gespeicherte 0 gilt als fehlend") << u"0"_s << 1000;
    QTest::addRow("negative Breite gilt als fehlend") << u"-15"_s << 1000;
}

void TestUebersichtModell::versteckteSpalteUeberstehtBeenden()
{
    QFETCH(QString, gespeichert);
    QFETCH(int, breite);
    KopfDaten kopf;
    kopf.kennwort = "";
    // Option byte 6 hides the password column once logged in.
    kopf.optionen[6] = 1;
    QVERIFY(testhilfe::schreiben(pfad(), testhilfe::datei(kopf, {eintrag("a")})));
    alsLetzteDatei(u"test.passwort"_s);
    if (!gespeichert.isEmpty())
        QVERIFY(m_einstellungen->schreiben(u"Width", u"roWidth_4", gespeichert));

    // A run with the password column hidden by option 6 ends.
    m_modell->formLoad(QString());
    m_modell->cmdLogInLast();
    QCOMPARE(m_liste->spaltenBreite(3), 0);
    m_modell->beenden();
    // Quitting while the column is hidden leaves roWidth_4 as it was; a missing key reads as
    // empty, which matches the rows that stored nothing.
    QCOMPARE(m_einstellungen->lesen(u"Width", u"roWidth_4", QString()), gespeichert);

    // The next start shows the column again, and clearing option 6 brings it back, too.
    modellBauen();
    m_modell->formLoad(QString());
    // Before login, the column shows with its restored width.
    QCOMPARE(m_liste->spaltenBreite(3), breite);
    m_modell->cmdLogInLast();
    QCOMPARE(m_liste->spaltenBreite(3), 0);
    m_modell->optionGeklickt(Option::PasswortVerstecken, false);
    // Unticking PasswortVerstecken brings back the same width.
    QCOMPARE(m_liste->spaltenBreite(3), breite);
}

// Runs the tests under a QCoreApplication, without a GUI application object.
QTEST_GUILESS_MAIN(TestUebersichtModell)
#include "tst_uebersichtmodell.moc"
