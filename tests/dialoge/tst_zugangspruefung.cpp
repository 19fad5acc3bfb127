// The checks of the new-file and the access-data dialog, in their order, with their answers.
#include "dialoge/zugangspruefung.h"

#include <QTest>

// Registers the input struct so it can be used as a QTest data column.
Q_DECLARE_METATYPE(dialoge::Zugangseingabe)

using namespace Qt::Literals::StringLiterals;
using dialoge::Befund;
using dialoge::Frage;
using dialoge::Zugangseingabe;
using dialoge::ZugangsFeld;

// Runs both access checks with a callback that gives the same answer to every question. Each row
// records which question was asked, and what result the check returns.
class TestZugangspruefung : public QObject
{
    Q_OBJECT

private slots:
    void pruefen_data();
    void pruefen();
};

void TestZugangspruefung::pruefen_data()
{
    // fokus is −1 where the check is expected to return nothing, which means the input passes.
    QTest::addColumn<bool>("neueDatei");
    QTest::addColumn<Zugangseingabe>("eingabe");
    QTest::addColumn<bool>("antwort");    // to every question
    QTest::addColumn<QString>("frage");   // the question asked; empty: none
    QTest::addColumn<QString>("meldung"); // empty: the checks pass (or stop after a question)
    QTest::addColumn<int>("fokus");       // -1: the checks pass
    QTest::addColumn<bool>("leeren");

    // A valid input that each row starts from.
    const Zugangseingabe gut{true, u"Meine Datei"_s, u"Max"_s, u"geheim"_s, u"geheim"_s};
    // Copies the valid input and applies one change, so each row differs from it only in the field
    // under test.
    auto mit = [&gut](auto aendern) {
        Zugangseingabe e = gut;
        aendern(e);
        return e;
    };
    // Stored as int to match the int `fokus` column, where −1 stands for no field.
    const int Datei = int(ZugangsFeld::Datei), Bezeichnung = int(ZugangsFeld::Bezeichnung),
              Name = int(ZugangsFeld::Name), Kennwort = int(ZugangsFeld::Kennwort);

    QTest::addRow("neue Datei: alles gut") << true << gut << true << QString() << QString() << -1 << false;
    QTest::addRow("neue Datei: noch kein Ort")
        << true << mit([](Zugangseingabe& e) { e.ortGewaehlt = false; }) << true << QString()
        << u"Legen Sie zuerst eine Datei ihrer Wahl an."_s << Datei << false;
    // A blank-only label counts as missing. Answering Ja sends focus back to the label with no
    // message, whereas Nein lets the checks pass.
    QTest::addRow("neue Datei: keine Bezeichnung, Ja führt zurück")
        << true << mit([](Zugangseingabe& e) { e.bezeichnung = u"  "_s; }) << true
        << u"Es wurde keine Bezeichnung eingegeben, wolle Sie dies jetzt noch machen?"_s << QString() << Bezeichnung
        << false;
    QTest::addRow("neue Datei: keine Bezeichnung, Nein geht weiter")
        << true << mit([](Zugangseingabe& e) { e.bezeichnung.clear(); }) << false
        << u"Es wurde keine Bezeichnung eingegeben, wolle Sie dies jetzt noch machen?"_s << QString() << -1 << false;
    QTest::addRow("neue Datei: kein Benutzername")
        << true << mit([](Zugangseingabe& e) { e.name = u" "_s; }) << true << QString()
        << u"Geben Sie einen Benutzernamen Iher Wahl ein."_s << Name << false;
    // Here the meaning of the answers is reversed compared with the label question: Nein goes back
    // to the password field, and Ja continues.
    QTest::addRow("neue Datei: ohne Master-Passwort, Nein führt zurück")
        << true << mit([](Zugangseingabe& e) { e.kennwort.clear(), e.bestaetigung.clear(); }) << false
        << u"Wenn Sie kein Master-Passwort eingeben, ist ihre Datei ungeschützt. Wollen Sie fortfahren?"_s << QString()
        << Kennwort << false;
    QTest::addRow("neue Datei: ohne Master-Passwort, Ja geht weiter")
        << true << mit([](Zugangseingabe& e) { e.kennwort.clear(), e.bestaetigung.clear(); }) << true
        << u"Wenn Sie kein Master-Passwort eingeben, ist ihre Datei ungeschützt. Wollen Sie fortfahren?"_s << QString()
        << -1 << false;
    // Only the two rows where the confirmation differs expect the password fields to be cleared.
    QTest::addRow("neue Datei: Bestätigung weicht ab")
        << true << mit([](Zugangseingabe& e) { e.bestaetigung = u"Geheim"_s; }) << true << QString()
        << u"Ihr Passwörter stimmen nicht überein, wiederholen Sie die Eingabe."_s << Kennwort << true;
    // " geheim " against "geheim" passes, so surrounding blanks do not count when the password is
    // compared with its confirmation.
    QTest::addRow("neue Datei: Blanks um das Passwort, nicht um die Bestätigung")
        << true << mit([](Zugangseingabe& e) { e.kennwort = u" geheim "_s; }) << true << QString() << QString() << -1
        << false;
    // 31 characters is one over the 30-character limit named in the message.
    QTest::addRow("neue Datei: Benutzername mit 31 Zeichen")
        << true << mit([](Zugangseingabe& e) { e.name = QString(31, u'n'); }) << true << QString()
        << u"„Benutzername“ darf höchstens 30 Zeichen lang sein."_s << Name << false;
    // The character outside the code page is named in the message. Only this beginning is
    // compared, so the rest of the message is free to vary.
    QTest::addRow("neue Datei: Zeichen außerhalb der Codeseite im Passwort")
        << true << mit([](Zugangseingabe& e) { e.kennwort = e.bestaetigung = u"пароль"_s; }) << true << QString()
        << u"Im Feld „Master-Passwort“ steht das Zeichen „п“"_s << Kennwort << false;
    // The access-data dialog uses its own wording, and each row compares its text exactly as the
    // check writes it.
    QTest::addRow("Zugangsdaten: kein Benutzername")
        << false << mit([](Zugangseingabe& e) { e.name.clear(); }) << true << QString()
        << u"Geben Sie einen Benutzernamen ihrer Wahl ein."_s << Name << false;
    // Outside the new-file check, the chosen location is never checked.
    QTest::addRow("Zugangsdaten: kein Ort nötig") << false << mit([](Zugangseingabe& e) { e.ortGewaehlt = false; })
                                                  << true << QString() << QString() << -1 << false;
    QTest::addRow("Zugangsdaten: ohne Kennwort, Nein")
        << false << mit([](Zugangseingabe& e) { e.kennwort.clear(), e.bestaetigung.clear(); }) << false
        << u"Wenn Sie kein Kennwort eingeben, ist ihre Passwortdatei ungeschützt. Wollen Sie fortfahren?"_s << QString()
        << Kennwort << false;
    QTest::addRow("Zugangsdaten: Bestätigung weicht ab")
        << false << mit([](Zugangseingabe& e) { e.bestaetigung = u"x"_s; }) << true << QString()
        << u"Ihre Kennwörter stimmen nicht überein, wiederholen Sie die Eingabe."_s << Kennwort << true;
    // An emoji takes two UTF-16 code units but must be named as a single character.
    QTest::addRow("Zugangsdaten: Emoji im neuen Passwort")
        << false << mit([](Zugangseingabe& e) { e.kennwort = e.bestaetigung = u"🔑"_s; }) << true << QString()
        << u"Im Feld „neues Passwort“ steht das Zeichen „🔑“"_s << Kennwort << false;
}

void TestZugangspruefung::pruefen()
{
    QFETCH(bool, neueDatei);
    QFETCH(Zugangseingabe, eingabe);
    QFETCH(bool, antwort);
    QFETCH(QString, frage);
    QFETCH(QString, meldung);
    QFETCH(int, fokus);
    QFETCH(bool, leeren);

    QStringList gefragt;
    // The kind of question is ignored; only its text is recorded, and the row's answer is
    // returned.
    const auto antworten = [&](Frage, const QString& text) {
        gefragt << text;
        return antwort;
    };
    const std::optional<Befund> b =
        neueDatei ? dialoge::neueDateiPruefen(eingabe, antworten) : dialoge::zugangsdatenPruefen(eingabe, antworten);
    // Every row expects at most one question, so a check that asked twice would fail here.
    QCOMPARE(gefragt, frage.isEmpty() ? QStringList() : QStringList{frage});
    QCOMPARE(b.has_value(), fokus >= 0);
    if (!b)
        return;
    // A prefix match, so a message may carry more text after the part the row gives.
    QVERIFY2(meldung.isEmpty() ? b->meldung.isEmpty() : b->meldung.startsWith(meldung), qPrintable(b->meldung));
    QCOMPARE(int(b->fokus), fokus);
    QCOMPARE(b->kennwoerterLeeren, leeren);
}

// Needs only QCoreApplication; no widgets are involved.
QTEST_GUILESS_MAIN(TestZugangspruefung)
#include "tst_zugangspruefung.moc"
