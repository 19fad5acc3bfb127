// The program's merge, headless on the main window's model with scripted dialogs: the conflict
// copy offered after the login and after a change found the file changed, merged and moved aside;
// "Datei" → "Zusammenführen …" with each choice in the conflict dialog (both files unchanged on
// cancel); another master password asked in the login dialog; a logout while any of the flow's
// dialogs is open, after which nothing more is asked or written; and copies that are offered (all
// in one question, another user's not, after every kind of login, names shown escaped).
#include "uebersichtaufbau.h"

#include "app/zusammenfuehrungsbefehle.h"
#include "dialoge/zusammenfuehrungmodell.h"

#include <QFile>

#include <unistd.h>

using namespace Qt::Literals::StringLiterals;
using dialoge::ZusammenfuehrungModell;
using plattform::Antwort;
using testhilfe::EintragDaten;

namespace {

EintragDaten eintrag(const QByteArray& bezeichnung, const QByteArray& passwort, double tag = 46361.0)
{
    EintragDaten e;
    e.datum = tag;
    e.felder = {{0, bezeichnung}, {2, "anna"}, {3, passwort}};
    return e;
}

const QString Kopie = u"test.sync-conflict-20261213-101500-ABCDEF1.passwort"_s;

} // namespace

class TestZusammenfuehrungsbefehle : public QObject, private testhilfe::UebersichtAufbau
{
    Q_OBJECT

private slots:
    void init() { aufbauen(); }
    void cleanup() { dialogeErledigt(); }
    void kopieNachAnmeldung_data();
    void kopieNachAnmeldung();
    void kopieNachFremderAenderung();
    void konfliktWahl_data();
    void konfliktWahl();
    void andererZugang();
    void abmeldungImDialog_data();
    void abmeldungImDialog();
    void kopienNachAutomatischerAnmeldung();
    void eineFrageFuerAlleKopien_data();
    void eineFrageFuerAlleKopien();
    void fremdeKopieNichtAngeboten();
    void kopienNamenMaskiert();

private:
    // test.passwort with Bank/b1 as the last file, and the login to it scripted; the copy named
    // frage is asked about, merged (adding one entry) and left where it is.
    void kopieZusammenfuehrenErwarten(const QString& frage = u"Konfliktkopie"_s)
    {
        QVERIFY(testhilfe::schreiben(pfad(), testhilfe::datei({}, {eintrag("Bank", "b1")})));
        alsLetzteDatei();
        m_dialoge.anmelden(u"max"_s, u"Geheim"_s);
        m_dialoge.erwarten(frage, Antwort::Ja);
        m_dialoge.erwarten(u"1 Eintrag wurde hinzugefügt"_s);
        m_dialoge.erwarten(u"umbenannt"_s, Antwort::Nein);
    }
    // label/password of test.passwort on the disk, sorted.
    QStringList inhalt(const QString& name = u"test.passwort"_s) const
    {
        QStringList t;
        for (const sitzung::Zeile& z : passwortdatei::OffeneDatei(pfad(name)).laden().zeilen)
            t << z[0] + u'/' + z[3];
        t.sort();
        return t;
    }
};

void TestZusammenfuehrungsbefehle::kopieNachAnmeldung_data()
{
    QTest::addColumn<Antwort>("zusammenfuehren");
    QTest::addColumn<Antwort>("umbenennen");
    QTest::addRow("zusammengeführt und umbenannt") << Antwort::Ja << Antwort::Ja;
    QTest::addRow("zusammengeführt, Kopie bleibt") << Antwort::Ja << Antwort::Nein;
    QTest::addRow("abgelehnt") << Antwort::Nein << Antwort::Nein;
}

void TestZusammenfuehrungsbefehle::kopieNachAnmeldung()
{
    QFETCH(Antwort, zusammenfuehren);
    QFETCH(Antwort, umbenennen);
    const QByteArray kopie = testhilfe::datei({}, {eintrag("Bank", "b1"), eintrag("Shop", "s1")});
    QVERIFY(testhilfe::schreiben(pfad(Kopie), kopie));
    const QByteArray vorher = testhilfe::datei({}, {eintrag("Bank", "b1"), eintrag("Mail", "m1")});
    m_dialoge.erwarten(u"Konfliktkopie"_s, zusammenfuehren);
    if (zusammenfuehren == Antwort::Ja) {
        m_dialoge.erwarten(u"1 Eintrag wurde hinzugefügt"_s);
        m_dialoge.erwarten(u"umbenannt"_s, umbenennen);
    }
    QVERIFY(testhilfe::schreiben(pfad(), vorher));
    alsLetzteDatei();
    m_dialoge.anmelden(u"max"_s, u"Geheim"_s);
    m_modell->cmdLogInLast();
    QVERIFY(m_modell->angemeldet());

    const bool umbenannt = zusammenfuehren == Antwort::Ja && umbenennen == Antwort::Ja;
    QCOMPARE(QFile::exists(pfad(Kopie)), !umbenannt);
    QCOMPARE(testhilfe::lesen(umbenannt ? pfad(Kopie + u".zusammengefuehrt"_s) : pfad(Kopie)), kopie);
    if (zusammenfuehren == Antwort::Ja) {
        QCOMPARE(inhalt(), (QStringList{u"Bank/b1"_s, u"Mail/m1"_s, u"Shop/s1"_s}));
        QCOMPARE(m_liste->anzahl(), 3);
    } else {
        QCOMPARE(testhilfe::lesen(pfad()), vorher);
    }
    // Offered once per login: a change of the program does not ask again.
    QVERIFY(m_modell->eintragHinzufuegen(sitzung::Zeile{u"Neu"_s}).gespeichert);
}

// Another computer's change arrives with its conflict copy while the file is open: the next
// change finds the file changed, loads it again and offers the copy.
void TestZusammenfuehrungsbefehle::kopieNachFremderAenderung()
{
    anmeldenMit({eintrag("Bank", "b1")});
    QVERIFY(testhilfe::schreiben(pfad(), testhilfe::datei({}, {eintrag("Bank", "b1"), eintrag("Mail", "m1")})));
    QVERIFY(testhilfe::schreiben(pfad(Kopie), testhilfe::datei({}, {eintrag("Bank", "b1"), eintrag("Shop", "s1")})));
    m_dialoge.erwarten(u"Konfliktkopie"_s, Antwort::Ja);
    m_dialoge.erwarten(u"1 Eintrag wurde hinzugefügt"_s);
    m_dialoge.erwarten(u"umbenannt"_s, Antwort::Ja);
    const auto a = m_modell->eintragHinzufuegen(sitzung::Zeile{u"Neu"_s});
    QVERIFY(a.gespeichert && a.neuGeladen);
    QCOMPARE(inhalt(), (QStringList{u"Bank/b1"_s, u"Mail/m1"_s, u"Neu/"_s, u"Shop/s1"_s}));
    QVERIFY(!QFile::exists(pfad(Kopie)));
}

void TestZusammenfuehrungsbefehle::konfliktWahl_data()
{
    QTest::addColumn<int>("wahl"); // ZusammenfuehrungModell::Wahl
    QTest::addColumn<QStringList>("danach");
    QTest::addRow("beide") << int(ZusammenfuehrungModell::Wahl::Beide)
                           << QStringList{u"Bank/alt"_s, u"Bank/neu"_s, u"Mail/m1"_s, u"Shop/s1"_s};
    QTest::addRow("neuere") << int(ZusammenfuehrungModell::Wahl::Neuere)
                            << QStringList{u"Bank/neu"_s, u"Mail/m1"_s, u"Shop/s1"_s};
    QTest::addRow("abbrechen") << int(ZusammenfuehrungModell::Wahl::Abbrechen) << QStringList{};
}

void TestZusammenfuehrungsbefehle::konfliktWahl()
{
    QFETCH(int, wahl);
    QFETCH(QStringList, danach);
    anmeldenMit({eintrag("Bank", "alt", 46361.0), eintrag("Mail", "m1")});
    const QByteArray zielVorher = testhilfe::lesen(pfad());
    const QByteArray andere = testhilfe::datei({}, {eintrag("Bank", "neu", 46365.0), eintrag("Shop", "s1")});
    QVERIFY(testhilfe::schreiben(pfad(u"andere.passwort"_s), andere));

    m_dialoge.dateiWaehlen(pfad(u"andere.passwort"_s));
    QStringList konflikte;
    m_dialoge.skript<ZusammenfuehrungModell>([&](ZusammenfuehrungModell& m) {
        konflikte = m.List_Konflikte;
        const auto w = ZusammenfuehrungModell::Wahl(wahl);
        if (w == ZusammenfuehrungModell::Wahl::Beide)
            m.cmdBeide();
        else if (w == ZusammenfuehrungModell::Wahl::Neuere)
            m.cmdNeuere();
        else
            m.fensterGeschlossen();
    });
    const QString bericht = pfad(u"ersetzt.csv"_s);
    if (ZusammenfuehrungModell::Wahl(wahl) == ZusammenfuehrungModell::Wahl::Neuere) {
        m_dialoge.erwarten(u"als Bericht gespeichert"_s);
        m_dialoge.speicherortWaehlen(bericht);
    }
    m_dialoge.erwarten(danach.isEmpty() ? u"nichts zusammengeführt"_s : u"löscht nie"_s);
    m_modell->menueZusammenfuehren();

    QCOMPARE(konflikte.size(), 1);
    QVERIFY2(konflikte[0].contains(u"„Bank“"_s) && konflikte[0].contains(u"Passwort"_s), qPrintable(konflikte[0]));
    QCOMPARE(testhilfe::lesen(pfad(u"andere.passwort"_s)), andere);
    if (danach.isEmpty()) {
        QCOMPARE(testhilfe::lesen(pfad()), zielVorher);
        return;
    }
    QCOMPARE(inhalt(), danach);
    QCOMPARE(QFile::exists(bericht), ZusammenfuehrungModell::Wahl(wahl) == ZusammenfuehrungModell::Wahl::Neuere);
}

// A file with other access data: the login dialog asks for them; a wrong password merges nothing.
void TestZusammenfuehrungsbefehle::andererZugang()
{
    anmeldenMit({eintrag("Mail", "m1")});
    testhilfe::KopfDaten kopf;
    kopf.kennwort = "Anders";
    QVERIFY(testhilfe::schreiben(pfad(u"andere.passwort"_s), testhilfe::datei(kopf, {eintrag("Shop", "s1")})));

    m_dialoge.dateiWaehlen(pfad(u"andere.passwort"_s));
    m_dialoge.anmelden([](sitzung::AnmeldungModell& m) {
        m.nameSetzen(u"max"_s);
        m.kennwortSetzen(u"Geheim"_s);
        m.cmdOkay();
        QVERIFY(!m.angemeldet());
        m.cmdAbbruch();
    });
    m_dialoge.erwarten(u"falsch"_s);
    m_modell->menueZusammenfuehren();
    QCOMPARE(inhalt(), QStringList{u"Mail/m1"_s});

    m_dialoge.dateiWaehlen(pfad(u"andere.passwort"_s));
    m_dialoge.anmelden(u"max"_s, u"Anders"_s);
    m_dialoge.erwarten(u"1 Eintrag wurde hinzugefügt"_s);
    m_modell->menueZusammenfuehren();
    QCOMPARE(inhalt(), (QStringList{u"Mail/m1"_s, u"Shop/s1"_s}));
}

void TestZusammenfuehrungsbefehle::abmeldungImDialog_data()
{
    QTest::addColumn<QString>("dialog");
    for (const char* d : {"Frage zu den Kopien", "Dateiwahl", "Anmeldung der anderen Datei", "Konfliktdialog",
                          "Hinweis auf den Bericht", "Ort des Berichts"})
        QTest::addRow("%s", d) << QString::fromLatin1(d);
}

// The screen lock logs out while one of the merge's dialogs is open: whatever is answered there,
// the flow stops without another question and without writing (ASan sees any use of the closed file).
void TestZusammenfuehrungsbefehle::abmeldungImDialog()
{
    QFETCH(QString, dialog);
    const auto abmelden = [this] {
        m_modell->bildschirmGesperrt();
        QVERIFY(!m_modell->angemeldet());
    };
    QByteArray zielDanach;
    const auto abmeldenUndMerken = [&] {
        abmelden();
        zielDanach = testhilfe::lesen(pfad());
    };
    const QString andere = dialog == u"Frage zu den Kopien"_s ? Kopie : u"andere.passwort"_s;
    testhilfe::KopfDaten kopf;
    if (dialog == u"Anmeldung der anderen Datei"_s)
        kopf.kennwort = "Anders";
    const QByteArray quelle = testhilfe::datei(kopf, {eintrag("Bank", "neu", 46365.0), eintrag("Shop", "s1")});
    QVERIFY(testhilfe::schreiben(pfad(andere), quelle));
    const QString bericht = pfad(u"ersetzt.csv"_s);
    if (dialog == u"Frage zu den Kopien"_s) {
        QVERIFY(testhilfe::schreiben(pfad(u"test_conflict-20261213-101500.passwort"_s), quelle));
        QVERIFY(testhilfe::schreiben(pfad(), testhilfe::datei({}, {eintrag("Bank", "alt", 46361.0)})));
        alsLetzteDatei();
        m_dialoge.anmelden(u"max"_s, u"Geheim"_s);
        m_dialoge.erwarten(u"Konfliktkopie"_s, Antwort::Ja, abmeldenUndMerken);
        m_modell->cmdLogInLast();
    } else {
        anmeldenMit({eintrag("Bank", "alt", 46361.0), eintrag("Mail", "m1")});
        if (dialog == u"Dateiwahl"_s) {
            m_dialoge.dateiWaehlen(pfad(andere), abmeldenUndMerken);
        } else {
            m_dialoge.dateiWaehlen(pfad(andere));
            if (dialog == u"Anmeldung der anderen Datei"_s) {
                m_dialoge.anmelden([&](sitzung::AnmeldungModell& m) {
                    abmeldenUndMerken();
                    m.nameSetzen(u"max"_s);
                    m.kennwortSetzen(u"Anders"_s);
                    m.cmdOkay();
                });
            } else {
                m_dialoge.skript<ZusammenfuehrungModell>([&](ZusammenfuehrungModell& m) {
                    if (dialog == u"Konfliktdialog"_s)
                        abmeldenUndMerken();
                    m.cmdNeuere();
                });
                if (dialog != u"Konfliktdialog"_s) {
                    m_dialoge.erwarten(u"als Bericht gespeichert"_s, Antwort::Ok,
                                       dialog == u"Hinweis auf den Bericht"_s ? std::function<void()>(abmeldenUndMerken)
                                                                              : std::function<void()>());
                    if (dialog == u"Ort des Berichts"_s)
                        m_dialoge.speicherortWaehlen(bericht, {}, abmeldenUndMerken);
                }
            }
        }
        m_modell->menueZusammenfuehren();
    }
    QVERIFY(!m_modell->angemeldet());
    QVERIFY(!zielDanach.isEmpty());
    QCOMPARE(testhilfe::lesen(pfad()), zielDanach);
    QCOMPARE(testhilfe::lesen(pfad(andere)), quelle);
    QVERIFY(!QFile::exists(bericht));
}

// The automatic login at the start offers the copies as every other login does.
void TestZusammenfuehrungsbefehle::kopienNachAutomatischerAnmeldung()
{
    QVERIFY(testhilfe::schreiben(pfad(Kopie), testhilfe::datei({}, {eintrag("Shop", "s1")})));
    kopieZusammenfuehrenErwarten();
    QVERIFY(m_einstellungen->schreiben(u"Setup", u"Check_AutoLogin", u"1"_s));
    m_modell->formLoad(QString());
    QVERIFY(m_modell->angemeldet());
    QCOMPARE(inhalt(), (QStringList{u"Bank/b1"_s, u"Shop/s1"_s}));
}

void TestZusammenfuehrungsbefehle::eineFrageFuerAlleKopien_data()
{
    QTest::addColumn<Antwort>("zusammenfuehren");
    QTest::addColumn<Antwort>("umbenennen");
    QTest::addRow("alle übersprungen") << Antwort::Nein << Antwort::Nein;
    QTest::addRow("alle zusammengeführt, bleiben") << Antwort::Ja << Antwort::Nein;
    QTest::addRow("alle zusammengeführt und umbenannt") << Antwort::Ja << Antwort::Ja;
}

// Seven copies: one question names how many there are and the first of them; one more after the
// merges whether to move them all aside.
void TestZusammenfuehrungsbefehle::eineFrageFuerAlleKopien()
{
    QFETCH(Antwort, zusammenfuehren);
    QFETCH(Antwort, umbenennen);
    QStringList kopien;
    QStringList danach{u"Bank/b1"_s};
    for (int i = 0; i < 7; ++i) {
        kopien << u"test_conflict-20261213-10150%1.passwort"_s.arg(i);
        const QByteArray name = "Neu" + QByteArray::number(i);
        QVERIFY(testhilfe::schreiben(pfad(kopien.last()), testhilfe::datei({}, {eintrag(name, "x")})));
        danach << QString::fromLatin1(name) + u"/x"_s;
    }
    QVERIFY(testhilfe::schreiben(pfad(), testhilfe::datei({}, {eintrag("Bank", "b1")})));
    alsLetzteDatei();
    m_dialoge.anmelden(u"max"_s, u"Geheim"_s);
    m_dialoge.erwarten(u"liegen 7 Konfliktkopien"_s, zusammenfuehren);
    if (zusammenfuehren == Antwort::Ja) {
        for (int i = 0; i < 7; ++i)
            m_dialoge.erwarten(u"1 Eintrag wurde hinzugefügt"_s);
        m_dialoge.erwarten(u"7 Konfliktkopien sind nun zusammengeführt"_s, umbenennen);
    }
    m_modell->cmdLogInLast();
    QVERIFY(m_modell->angemeldet());
    const QString frage = m_dialoge.gezeigt.at(0).text;
    QVERIFY2(frage.contains(kopien.at(0)) && !frage.contains(kopien.at(6)), qPrintable(frage));

    QCOMPARE(inhalt(), zusammenfuehren == Antwort::Ja ? danach : QStringList{u"Bank/b1"_s});
    for (const QString& kopie : kopien)
        QCOMPARE(QFile::exists(pfad(kopie)), umbenennen != Antwort::Ja);
}

// A copy of another user (a co-user of a shared folder) is not offered: only the own one is asked
// about and merged. (Giving a file away needs root.)
void TestZusammenfuehrungsbefehle::fremdeKopieNichtAngeboten()
{
    const QString fremde = u"test (conflicted copy 2026-12-13).passwort"_s;
    QVERIFY(testhilfe::schreiben(pfad(fremde), testhilfe::datei({}, {eintrag("Fremd", "f1")})));
    if (::geteuid() != 0 || ::chown(QFile::encodeName(pfad(fremde)).constData(), 65534, 65534) != 0)
        QSKIP("Eine Datei einem anderen Benutzer zu geben braucht root.");
    QVERIFY(testhilfe::schreiben(pfad(Kopie), testhilfe::datei({}, {eintrag("Shop", "s1")})));
    kopieZusammenfuehrenErwarten(u"liegt eine Konfliktkopie"_s);
    m_modell->cmdLogInLast();
    const QString frage = m_dialoge.gezeigt.at(0).text;
    QVERIFY2(frage.contains(Kopie) && !frage.contains(fremde) && frage.contains(u"anderen Benutzer"_s),
             qPrintable(frage));
    QCOMPARE(inhalt(), (QStringList{u"Bank/b1"_s, u"Shop/s1"_s}));
}

// A copy's name cannot break the questions into lines of its own nor turn their text around.
void TestZusammenfuehrungsbefehle::kopienNamenMaskiert()
{
    const QString name = u"test (conflicted copy x\nGefälscht: Zeile\u2028Zweite \u202edrawkcab).passwort"_s;
    QVERIFY(testhilfe::schreiben(pfad(name), testhilfe::datei({}, {eintrag("Shop", "s1")})));
    kopieZusammenfuehrenErwarten();
    m_modell->cmdLogInLast();
    QCOMPARE(m_dialoge.gezeigt.size(), std::size_t(3));
    for (const plattform::Meldung& m : m_dialoge.gezeigt) {
        for (const QChar z : m.text)
            QVERIFY2(z == u'\r' || (z.isPrint() && z.category() != QChar::Separator_Line &&
                                    z.category() != QChar::Separator_Paragraph),
                     qPrintable(m.text));
        QVERIFY2(m.text.contains(u"Zeile\\u2028Zweite"_s) || !m.text.contains(u"Zeile"_s), qPrintable(m.text));
    }
}

QTEST_GUILESS_MAIN(TestZusammenfuehrungsbefehle)
#include "tst_zusammenfuehrungsbefehle.moc"
