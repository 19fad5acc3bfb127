// Changing the access data of a password file: the dialog's model (its checks, the Enter order)
// and the flow on real files built byte by byte. Only the header may change, and only when the
// old master password matches; every entry and the file's length stay as they were.
#include "dateibauer.h"
#include "skriptdialoge.h"

#include "dialoge/zugangmodell.h"
#include "passwortdatei/passwortdatei.h"
#include "sitzung/zugangsaenderung.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using dialoge::ZugangModell;
using plattform::Antwort;
using Fokus = ZugangModell::Fokus;

namespace {

// Every byte from this offset to the end must stay equal after a change, because only the bytes
// before it may differ.
constexpr int KopfLaenge = 937;

// Test fixture: a password file in a temporary directory, the file opened on its path, and
// scripted dialogs. Member order matters: dir must exist before pfad asks it for a path, and pfad
// must be set before datei is built from it.
struct Umgebung
{
    // Builds a file whose header holds the given master password. The altesKennwort rows also pass
    // a password with a trailing blank and an empty one for a file without a password.
    explicit Umgebung(const QByteArray& kennwort = "Geheim")
    {
        testhilfe::KopfDaten kopf;
        // The label and name carry blanks so the tests can see the dialog offer them trimmed: "
        // Haushalt  " appears as "Haushalt" and "Max " as "Max".
        kopf.bezeichnung = "  Haushalt  ";
        kopf.name = "Max ";
        kopf.kennwort = kennwort;
        // The option and the auto-logout value are set to non-default values so that
        // nurBezeichnungGeaendert can show that both survive a change of the access data.
        kopf.optionen[3] = 1;
        kopf.autoLogout = 12;
        testhilfe::EintragDaten eintrag;
        eintrag.felder = {{0, "Bank"}, {2, "max"}, {3, "pw"}};
        // Three identical entries sit behind the header. The exact bytes are kept in vorher, so
        // later checks can compare the whole file or everything past KopfLaenge.
        vorher = testhilfe::datei(kopf, {eintrag, eintrag, eintrag});
        // The file is written only here, in the constructor body, after datei has already been
        // built from pfad by its member initializer.
        testhilfe::schreiben(pfad, vorher);
    }
    QTemporaryDir dir;
    // Always lies inside dir, so the file disappears together with the temporary directory.
    QString pfad = dir.filePath(u"haus.passwort"_s);
    passwortdatei::OffeneDatei datei{pfad};
    QByteArray vorher;
    // Holds the scripts and expected messages that each test registers before the code under test
    // runs.
    testhilfe::SkriptDialoge dialoge;

    // Types the values into the dialog and presses "Übernehmen".
    void eingeben(const QString& bezeichnung, const QString& alt, const QString& neu)
    {
        // Captures by value because the script is only registered here; it runs later, when the
        // dialog is opened during ausfuehren.
        dialoge.skript<ZugangModell>([=](ZugangModell& m) {
            m.bezeichnungSetzen(bezeichnung);
            m.kennwortAltSetzen(alt);
            m.kennwortSetzen(0, neu);
            // The confirmation gets the trimmed value. Every caller passes "Neu1" or an empty
            // string, so both fields match, and an empty new password leads to the question about
            // an unprotected file.
            m.kennwortSetzen(1, neu.trimmed());
            m.cmdOkay();
        });
    }
};

} // namespace

class TestZugangsaenderung : public QObject
{
    Q_OBJECT

private slots:
    void dialogPruefungen_data();
    void dialogPruefungen();
    void enterWandertZumKnopf();
    void nurBezeichnungGeaendert();
    void altesKennwort_data();
    void altesKennwort();
    void abbrechenLaesstDenKopfStehen_data();
    void abbrechenLaesstDenKopfStehen();
    void fehlendeDateiZeigtKeinenDialog();
    void verschluesselungEinUndAus();
};

// Each row lists the messages expected in order, the scripted answer to each, whether the dialog
// is accepted, and which field has the focus afterwards.
void TestZugangsaenderung::dialogPruefungen_data()
{
    QTest::addColumn<QString>("bezeichnung");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kennwort");
    QTest::addColumn<QString>("bestaetigung");
    QTest::addColumn<QStringList>("meldungen");
    QTest::addColumn<QList<Antwort>>("antworten");
    QTest::addColumn<bool>("angenommen");
    QTest::addColumn<Fokus>("fokus");

    const QString bez = u"Es wurde keine Bezeichnung eingegeben, wollen Sie dies jetzt noch machen?"_s;
    const QString name = u"Geben Sie einen Benutzernamen ihrer Wahl ein."_s;
    const QString ohne =
        u"Wenn Sie kein Kennwort eingeben, ist ihre Passwortdatei ungeschützt. Wollen Sie fortfahren?"_s;
    const QString ungleich = u"Ihre Kennwörter stimmen nicht überein, wiederholen Sie die Eingabe."_s;
    using L = QList<Antwort>;
    // When all checks pass, no message appears, the dialog closes, and the focus ends on the
    // old-password field.
    QTest::addRow("alles gut") << u"H"_s << u"Max"_s << u"neu"_s << u"neu"_s << QStringList() << L() << true
                               << Fokus::KennwortAlt;
    QTest::addRow("keine Bezeichnung, Ja führt zurück")
        << QString() << u"Max"_s << u"neu"_s << u"neu"_s << QStringList{bez} << L{Antwort::Ja} << false
        << Fokus::Bezeichnung;
    // Answering Nein to the missing-label question does not block: the dialog is accepted without
    // a label.
    QTest::addRow("keine Bezeichnung, Nein nimmt an")
        << QString() << u"Max"_s << u"neu"_s << u"neu"_s << QStringList{bez} << L{Antwort::Nein} << true
        << Fokus::KennwortAlt;
    // A name made only of blanks counts as no name. The hint has only Ok, and the focus returns to
    // the name field.
    QTest::addRow("kein Benutzername") << u"H"_s << u"  "_s << u"neu"_s << u"neu"_s << QStringList{name}
                                       << L{Antwort::Ok} << false << Fokus::Name;
    QTest::addRow("ohne neues Kennwort, Nein führt zurück")
        << u"H"_s << u"Max"_s << QString() << QString() << QStringList{ohne} << L{Antwort::Nein} << false
        << Fokus::Kennwort0;
    // Answering Ja to the unprotected-file question accepts the dialog with both new fields empty.
    QTest::addRow("ohne neues Kennwort, Ja nimmt an")
        << u"H"_s << u"Max"_s << QString() << QString() << QStringList{ohne} << L{Antwort::Ja} << true
        << Fokus::KennwortAlt;
    // The comparison is case-sensitive: "neu" against "Neu" counts as a mismatch, and the focus
    // goes back to the first new-password field.
    QTest::addRow("Bestätigung weicht ab") << u"H"_s << u"Max"_s << u"neu"_s << u"Neu"_s << QStringList{ungleich}
                                           << L{Antwort::Ok} << false << Fokus::Kennwort0;
}

void TestZugangsaenderung::dialogPruefungen()
{
    QFETCH(QString, bezeichnung);
    QFETCH(QString, name);
    QFETCH(QString, kennwort);
    QFETCH(QString, bestaetigung);
    QFETCH(QStringList, meldungen);
    QFETCH(QList<Antwort>, antworten);
    QFETCH(bool, angenommen);
    QFETCH(Fokus, fokus);

    testhilfe::SkriptDialoge dialoge;
    // Messages and answers are paired by index, so both columns of a row must have the same
    // length.
    for (qsizetype i = 0; i < meldungen.size(); ++i)
        dialoge.erwarten(meldungen[i], antworten[i]);
    ZugangModell m(dialoge);
    m.bezeichnungSetzen(bezeichnung);
    m.nameSetzen(name);
    // The old password is fixed to "alt" so the end of the test can show that no check path clears
    // it.
    m.kennwortAltSetzen(u"alt"_s);
    m.kennwortSetzen(0, kennwort);
    m.kennwortSetzen(1, bestaetigung);
    m.cmdOkay();
    // erledigt is true only when every expected message was shown; otherwise bericht explains what
    // differed.
    QVERIFY2(dialoge.erledigt(), qPrintable(dialoge.bericht()));
    QCOMPARE(m.angenommen(), angenommen);
    // Acceptance and closing always go together: a refusal or a "go back" answer leaves the dialog
    // open.
    QCOMPARE(m.geschlossen(), angenommen);
    QCOMPARE(m.fokus, fokus);
    // A mismatch empties both new-password fields, never the old one.
    const bool geleert = meldungen.size() == 1 && meldungen[0].startsWith(u"Ihre Kennwörter");
    // Both new fields are empty either because a mismatch cleared them or because the row never
    // filled them. In "Bestätigung weicht ab", geleert is true and "neu"/"Neu" are both cleared.
    QCOMPARE(m.txt_Kennwort[0].isEmpty() && m.txt_Kennwort[1].isEmpty(), geleert || kennwort.isEmpty());
    QCOMPARE(m.txt_KennwortAlt, u"alt"_s);
}

void TestZugangsaenderung::enterWandertZumKnopf()
{
    testhilfe::SkriptDialoge dialoge;
    ZugangModell m(dialoge);
    // Enter moves the focus through the fields in this order and, from the confirmation field,
    // onto the Okay button.
    const std::pair<Fokus, Fokus> schritte[] = {{Fokus::Bezeichnung, Fokus::Name},
                                                {Fokus::Name, Fokus::KennwortAlt},
                                                {Fokus::KennwortAlt, Fokus::Kennwort0},
                                                {Fokus::Kennwort0, Fokus::Kennwort1},
                                                {Fokus::Kennwort1, Fokus::Okay}};
    for (const auto& [in, nach] : schritte) {
        m.enter(in);
        QCOMPARE(m.fokus, nach);
    }
    // Enter only moves the focus; even reaching the Okay button does not press it or close the
    // dialog.
    QVERIFY(!m.geschlossen());
}

void TestZugangsaenderung::nurBezeichnungGeaendert()
{
    Umgebung u;
    QString bezeichnungImDialog, nameImDialog;
    // Records what the dialog shows before typing, then keeps the same password so that only the
    // label changes.
    u.dialoge.skript<ZugangModell>([&](ZugangModell& m) {
        bezeichnungImDialog = m.txt_Bezeichnung;
        nameImDialog = m.txt_Name;
        // The old-password field always starts empty and is never prefilled from the file.
        QVERIFY(m.txt_KennwortAlt.isEmpty());
        m.bezeichnungSetzen(u"Küche "_s);
        m.kennwortAltSetzen(u"Geheim"_s);
        m.kennwortSetzen(0, u"Geheim"_s);
        m.kennwortSetzen(1, u"Geheim"_s);
        m.cmdOkay();
    });
    u.dialoge.erwarten(u"Geänderte Zugangsdaten wurden übernommen."_s);
    const auto anzeige = sitzung::Zugangsaenderung(u.dialoge).ausfuehren(u.datei, false);
    QVERIFY2(u.dialoge.erledigt(), qPrintable(u.dialoge.bericht()));
    // The last message shown is the information that the change was taken over.
    QCOMPARE(u.dialoge.gezeigt.back().symbol, plattform::Symbol::Information);
    // The dialog starts with the header's label and name without their blanks.
    QCOMPARE(bezeichnungImDialog, u"Haushalt"_s);
    QCOMPARE(nameImDialog, u"Max"_s);
    // The returned display text keeps the label as typed, trailing blank included, while the label
    // stored in the header is trimmed to "Küche".
    QCOMPARE(anzeige, std::optional<QString>(u"Küche "_s));

    const QByteArray nachher = testhilfe::lesen(u.pfad);
    QCOMPARE(nachher.size(), u.vorher.size());
    // All entry bytes after the header are unchanged, and the file length is the same.
    QVERIFY(nachher.mid(KopfLaenge) == u.vorher.mid(KopfLaenge));
    const passwortdatei::Kopfsatz alt = passwortdatei::Kopfsatz::lesen(u.vorher.constData());
    const passwortdatei::Kopfsatz neu = passwortdatei::Kopfsatz::lesen(nachher.constData());
    QCOMPARE(neu.bezeichnung(), u"Küche"_s);
    // The stored name is checked with "max" in lower case against the "Max " that was typed into
    // the file.
    QVERIFY(passwortdatei::zugangPruefen(neu, u"max"_s, u"Geheim"_s));
    // The fields below are carried over unchanged from the old header.
    QCOMPARE(neu.DatenbankID, alt.DatenbankID);
    QCOMPARE(neu.AutoLogout, alt.AutoLogout);
    QCOMPARE(neu.Erstellt, alt.Erstellt);
    QCOMPARE(neu.Optionen, alt.Optionen);
    QCOMPARE(neu.Signatur, alt.Signatur);
}

// An empty optional as the expected result means the change is refused and the file is left
// untouched.
void TestZugangsaenderung::altesKennwort_data()
{
    QTest::addColumn<QByteArray>("gespeichert");
    QTest::addColumn<QString>("alt");
    QTest::addColumn<QString>("neu");
    QTest::addColumn<std::optional<QString>>("anzeige");
    const auto falsch = std::optional<QString>();
    QTest::addRow("richtig") << QByteArray("Geheim") << u"Geheim"_s << u"Neu1"_s << std::optional<QString>(u"Haus"_s);
    // Case counts: "geheim" does not open a file stored with "Geheim".
    QTest::addRow("falsch") << QByteArray("Geheim") << u"geheim"_s << u"Neu1"_s << falsch;
    // A blank typed after the password is rejected, yet in the row after next a blank stored after
    // the password is ignored.
    QTest::addRow("mit einem Blank dahinter") << QByteArray("Geheim") << u"Geheim "_s << u"Neu1"_s << falsch;
    QTest::addRow("leer bei geschützter Datei") << QByteArray("Geheim") << QString() << u"Neu1"_s << falsch;
    QTest::addRow("gespeichert mit Blank, getippt ohne")
        << QByteArray("Geheim ") << u"Geheim"_s << u"Neu1"_s << std::optional<QString>(u"Haus"_s);
    QTest::addRow("ungeschützte Datei, altes leer")
        << QByteArray() << QString() << u"Neu1"_s << std::optional<QString>(u"Haus"_s);
    // An empty new password makes the file unprotected, and the display text gets " (ungeschützt)"
    // appended.
    QTest::addRow("wird ungeschützt") << QByteArray("Geheim") << u"Geheim"_s << QString()
                                      << std::optional<QString>(u"Haus (ungeschützt)"_s);
}

void TestZugangsaenderung::altesKennwort()
{
    QFETCH(QByteArray, gespeichert);
    QFETCH(QString, alt);
    QFETCH(QString, neu);
    QFETCH(std::optional<QString>, anzeige);
    Umgebung u(gespeichert);
    u.eingeben(u"Haus"_s, alt, neu);
    // With an empty new password, the unprotected-file question comes first; only part of its text
    // is given, and Ja lets the change go ahead.
    if (neu.isEmpty())
        u.dialoge.erwarten(u"ist ihre Passwortdatei ungeschützt"_s, Antwort::Ja);
    u.dialoge.erwarten(anzeige ? u"Geänderte Zugangsdaten wurden übernommen."_s
                               : u"Ihr altes Passwort stimmt nicht, Zugangsdaten wurden nicht verändert."_s);
    QCOMPARE(sitzung::Zugangsaenderung(u.dialoge).ausfuehren(u.datei, false), anzeige);
    QVERIFY2(u.dialoge.erledigt(), qPrintable(u.dialoge.bericht()));
    const plattform::Meldung& zuletzt = u.dialoge.gezeigt.back();
    QCOMPARE(zuletzt.symbol, anzeige ? plattform::Symbol::Information : plattform::Symbol::Ausrufezeichen);
    // Both the success and the refusal messages are shown without a title.
    QVERIFY(zuletzt.titel.isEmpty());

    const QByteArray nachher = testhilfe::lesen(u.pfad);
    if (!anzeige) {
        // A refused change leaves every byte in place, the header included.
        QVERIFY(nachher == u.vorher);
        return;
    }
    QVERIFY(nachher.mid(KopfLaenge) == u.vorher.mid(KopfLaenge));
    const auto kopf = passwortdatei::Kopfsatz::lesen(nachher.constData());
    QVERIFY(passwortdatei::zugangPruefen(kopf, u"Max"_s, neu));
    // The file counts as unprotected exactly when the new password was empty.
    QCOMPARE(passwortdatei::ohneKennwort(kopf), neu.isEmpty());
}

void TestZugangsaenderung::abbrechenLaesstDenKopfStehen_data()
{
    // art selects how the dialog ends: 0 presses Cancel, 1 presses no button, which the row name
    // treats as closing the window, and 2 presses Okay with a mismatched confirmation, leaving the
    // dialog open when the script ends.
    QTest::addColumn<int>("art");
    QTest::addRow("Abbrechen nach Eingaben") << 0;
    QTest::addRow("Fenster geschlossen") << 1;
    QTest::addRow("geschlossen nach abgelehnter Bestätigung") << 2;
}

void TestZugangsaenderung::abbrechenLaesstDenKopfStehen()
{
    QFETCH(int, art);
    Umgebung u;
    u.dialoge.skript<ZugangModell>([art](ZugangModell& m) {
        m.bezeichnungSetzen(u"Anders"_s);
        m.kennwortAltSetzen(u"Geheim"_s);
        m.kennwortSetzen(0, u"Neu1"_s);
        m.kennwortSetzen(1, art == 2 ? u"Neu2"_s : u"Neu1"_s);
        if (art == 0)
            m.cmdAbbruch();
        if (art == 2)
            m.cmdOkay();
    });
    if (art == 2)
        u.dialoge.erwarten(u"Ihre Kennwörter stimmen nicht überein"_s);
    QCOMPARE(sitzung::Zugangsaenderung(u.dialoge).ausfuehren(u.datei, false), std::nullopt);
    QVERIFY2(u.dialoge.erledigt(), qPrintable(u.dialoge.bericht()));
    // No way of leaving the dialog without acceptance writes to the file.
    QVERIFY(testhilfe::lesen(u.pfad) == u.vorher);
}

void TestZugangsaenderung::fehlendeDateiZeigtKeinenDialog()
{
    Umgebung u;
    // The file is removed after the fixture was built, so datei still refers to a path that no
    // longer exists.
    QVERIFY(QFile::remove(u.pfad));
    // Only an error message containing the file name is expected, and no ZugangModell script is
    // registered.
    u.dialoge.erwarten(u"haus.passwort"_s);
    QCOMPARE(sitzung::Zugangsaenderung(u.dialoge).ausfuehren(u.datei, false), std::nullopt);
    QVERIFY2(u.dialoge.erledigt(), qPrintable(u.dialoge.bericht()));
    QCOMPARE(u.dialoge.gezeigt.back().symbol, plattform::Symbol::Kritisch);
    // The failed run does not create the file again.
    QVERIFY(!QFileInfo::exists(u.pfad));
}

void TestZugangsaenderung::verschluesselungEinUndAus()
{
    // The box shows the file's state; ticking it encrypts the file, unticking it stores it plain
    // again, every entry byte for byte.
    Umgebung u;
    // Runs one change that keeps the password and label, checks that the box shows vorher, sets it
    // to nachher, and returns the display text.
    const auto umschalten = [&](bool vorher, bool nachher) {
        u.dialoge.skript<ZugangModell>([=](ZugangModell& m) {
            QCOMPARE(m.Check_Verschluesseln, vorher);
            m.kennwortAltSetzen(u"Geheim"_s);
            m.kennwortSetzen(0, u"Geheim"_s);
            m.kennwortSetzen(1, u"Geheim"_s);
            m.Check_Verschluesseln = nachher;
            m.cmdOkay();
        });
        u.dialoge.erwarten(u"Geänderte Zugangsdaten wurden übernommen."_s);
        sitzung::Zugangsaenderung aenderung(u.dialoge);
        // Sets the key-derivation cost to the smallest the container allows for this run.
        aenderung.kdfKosten = passwortdatei::container::kleinsteKosten();
        return aenderung.ausfuehren(u.datei, false);
    };
    // Switching encryption on makes the display text end in " (verschlüsselt)", and the written
    // bytes must be recognised as a container.
    QCOMPARE(umschalten(false, true), std::optional<QString>(u"Haushalt (verschlüsselt)"_s));
    QVERIFY2(u.dialoge.erledigt(), qPrintable(u.dialoge.bericht()));
    const QByteArray verschluesselt = testhilfe::lesen(u.pfad);
    QVERIFY(passwortdatei::container::istContainer(verschluesselt.constData(), verschluesselt.size()));
    QVERIFY(!verschluesselt.contains("SN-39216XP"));

    // Switching encryption off again restores the plain file: same length and identical entry
    // bytes, with the display text back to the plain label.
    QCOMPARE(umschalten(true, false), std::optional<QString>(u"Haushalt"_s));
    QVERIFY2(u.dialoge.erledigt(), qPrintable(u.dialoge.bericht()));
    const QByteArray nachher = testhilfe::lesen(u.pfad);
    QCOMPARE(nachher.size(), u.vorher.size());
    QVERIFY(nachher.mid(KopfLaenge) == u.vorher.mid(KopfLaenge));
}

QTEST_MAIN(TestZugangsaenderung)
#include "tst_zugangsaenderung.moc"
