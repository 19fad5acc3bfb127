// The global hotkey module over a fake desktop: identifiers and their wrap-around, the collection's
// keys, the modifier flags handed to the grab, the failure paths, removal, and the routing of the
// receiver's messages to the recorded active window.
#include "plattform/hotkey.h"

#include <QTest>

#include <memory>
#include <set>
#include <vector>

using namespace Qt::Literals::StringLiterals;
using plattform::HotkeyNachricht;
using plattform::Hotkeys;

namespace {

// A desktop that grabs keys in a table, can refuse the receiver or single combinations, and
// records what it is asked to do.
class FalschePlattform final : public plattform::HotkeyPlattform
{
public:
    struct Griff
    {
        int modifikatoren, taste;
        bool operator==(const Griff&) const = default;
    };

    bool empfaengerErlaubt = true;
    std::set<std::pair<int, int>> besetzt; // combinations another program holds: (flags, key)
    bool empfaenger = false;
    int empfaengerAngelegt = 0;
    int prozedurWechsel = 0;
    std::map<int, Griff> gegriffen;
    std::vector<QObject*> fokussiert;
    std::vector<HotkeyNachricht> eigeneProzedurErhielt;
    plattform::HotkeyProzedur prozedur;

    FalschePlattform()
    {
        // The receiver's own procedure: it sees what the routing passes on.
        prozedur = [this](const HotkeyNachricht& n) {
            eigeneProzedurErhielt.push_back(n);
        };
    }

    bool empfaengerAnlegen() override
    {
        if (!empfaengerErlaubt)
            return false;
        empfaenger = true;
        ++empfaengerAngelegt;
        return true;
    }
    void empfaengerEntfernen() override
    {
        QVERIFY(empfaenger);
        QVERIFY2(gegriffen.empty(), "receiver removed while keys are still grabbed");
        empfaenger = false;
    }
    plattform::HotkeyProzedur prozedurErsetzen(plattform::HotkeyProzedur neu) override
    {
        ++prozedurWechsel;
        return std::exchange(prozedur, std::move(neu));
    }
    bool greifen(int id, int modifikatoren, int taste) override
    {
        if (!empfaenger || besetzt.contains({modifikatoren, taste}) || gegriffen.contains(id))
            return false;
        gegriffen[id] = {modifikatoren, taste};
        return true;
    }
    bool loslassen(int id) override { return gegriffen.erase(id) == 1; }
    void fokussieren(QObject& fenster) override { fokussiert.push_back(&fenster); }

    // The desktop delivers a message to the receiver.
    void senden(HotkeyNachricht n)
    {
        QVERIFY(empfaenger);
        if (prozedur)
            prozedur(n);
    }
    void tasteGedrueckt(int id) { senden({HotkeyNachricht::Art::Hotkey, id}); }
};

std::vector<QString> schluessel(const Hotkeys& h)
{
    std::vector<QString> s;
    if (h.hotkeysammlung())
        for (const auto& [k, v] : *h.hotkeysammlung()) {
            s.push_back(k);
            if (k != u"ID"_s + QString::number(v))
                s.push_back(u"falscher Wert "_s + QString::number(v));
        }
    return s;
}

} // namespace

class TestHotkey : public QObject
{
    Q_OBJECT

private slots:
    void modifikatoren_data();
    void modifikatoren();
    void identifikatoren_data();
    void identifikatoren();
    void mehrereGleichzeitig();
    void fehlschlaege_data();
    void fehlschlaege();
    void entfernen();
    void tasteBringtAktivesFensterNachVorn();
    void tasteMitEigenerAktion();
    void kombinationGelesen_data();
    void kombinationGelesen();
    void ausUndWiederAnBleibtWirksam();
    void empfaengerZerstoert();
    void moduleEndeGibtProzedurZurueck();
};

void TestHotkey::modifikatoren_data()
{
    QTest::addColumn<int>("maske");
    QTest::addColumn<int>("flags");
    QTest::addRow("ohne Umschalttaste") << 0 << 0;
    QTest::addRow("Umschalt") << 1 << 4;
    QTest::addRow("Strg") << 2 << 2;
    QTest::addRow("Alt") << 4 << 1;
    QTest::addRow("Umschalt+Strg+Alt") << 7 << 7;
    QTest::addRow("Strg+Alt") << 6 << 3;
    QTest::addRow("fremde Bits werden übergangen") << (8 | 16 | 256) << 0;
    QTest::addRow("Alt mit fremden Bits") << (4 | 8 | 0x4000) << 1;
}

void TestHotkey::modifikatoren()
{
    QFETCH(int, maske);
    QFETCH(int, flags);
    QCOMPARE(plattform::hotkeyModifikatoren(maske), flags);
    // The registration hands the same flags and the key code to the desktop.
    FalschePlattform p;
    Hotkeys h(p);
    QCOMPARE(h.hotkeyRegistrieren(plattform::TasteF1, maske), 1);
    QCOMPARE(p.gegriffen.at(1), (FalschePlattform::Griff{flags, 112}));
}

void TestHotkey::identifikatoren_data()
{
    QTest::addColumn<int>("vorher"); // registrations (each removed again) before the one checked
    QTest::addColumn<int>("id");
    QTest::addRow("die erste Registrierung eines Laufs ergibt 1") << 0 << 1;
    QTest::addRow("jede weitere eins mehr") << 4 << 5;
    QTest::addRow("der größte Identifikator") << 49149 << 49150;
    QTest::addRow("nach dem größten folgt 0") << 49150 << 0;
    QTest::addRow("danach wieder 1") << 49151 << 1;
}

void TestHotkey::identifikatoren()
{
    QFETCH(int, vorher);
    QFETCH(int, id);
    FalschePlattform p;
    Hotkeys h(p);
    for (int i = 0; i < vorher; ++i)
        h.hotkeyEntfernen(h.hotkeyRegistrieren(plattform::TasteF1, plattform::MaskeAlt));
    QCOMPARE(h.hotkeysammlung(), std::nullopt);

    QCOMPARE(h.hotkeyRegistrieren(plattform::TasteF1, plattform::MaskeAlt), id);
    QCOMPARE(h.zaehler(), id);
    QCOMPARE(schluessel(h), std::vector<QString>{u"ID"_s + QString::number(id)});
    QVERIFY(p.gegriffen.contains(id));
    // Identifier 0 is a real registration too: removing it ends the grab.
    h.hotkeyEntfernen(id);
    QVERIFY(p.gegriffen.empty());
    QCOMPARE(h.hotkeysammlung(), std::nullopt);
}

void TestHotkey::mehrereGleichzeitig()
{
    FalschePlattform p;
    Hotkeys h(p);
    QCOMPARE(h.hotkeyRegistrieren(112, 4), 1);
    QCOMPARE(h.hotkeyRegistrieren(113, 2), 2);
    QCOMPARE(h.hotkeyRegistrieren(65, 3), 3);
    QCOMPARE(schluessel(h), (std::vector<QString>{u"ID1"_s, u"ID2"_s, u"ID3"_s}));
    // One receiver for all of them, routed once.
    QCOMPARE(p.empfaengerAngelegt, 1);
    QCOMPARE(p.prozedurWechsel, 1);
    h.hotkeyEntfernen(2);
    QCOMPARE(schluessel(h), (std::vector<QString>{u"ID1"_s, u"ID3"_s}));
    QVERIFY(p.empfaenger);
    QVERIFY(h.umgeleitet());
}

void TestHotkey::fehlschlaege_data()
{
    QTest::addColumn<bool>("empfaengerErlaubt");
    QTest::addColumn<bool>("andererVorher");    // another hotkey of the module is registered first
    QTest::addColumn<bool>("empfaengerBleibt"); // receiver and routing exist afterwards
    QTest::addRow("kein Empfänger möglich (kein globaler Griff auf diesem Desktop)") << false << false << false;
    QTest::addRow("Kombination besetzt, sonst nichts registriert") << true << false << false;
    QTest::addRow("Kombination besetzt, eine andere bleibt registriert") << true << true << true;
}

void TestHotkey::fehlschlaege()
{
    QFETCH(bool, empfaengerErlaubt);
    QFETCH(bool, andererVorher);
    QFETCH(bool, empfaengerBleibt);
    FalschePlattform p;
    p.empfaengerErlaubt = empfaengerErlaubt;
    p.besetzt.insert({plattform::hotkeymodifikator::Alt, plattform::TasteF1});
    Hotkeys h(p);
    std::vector<QString> erwartet;
    if (andererVorher) {
        QCOMPARE(h.hotkeyRegistrieren(113, 2), 1);
        erwartet.push_back(u"ID1"_s);
    }

    QCOMPARE(h.hotkeyRegistrieren(plattform::TasteF1, plattform::MaskeAlt), 0);
    QCOMPARE(schluessel(h), erwartet);
    QCOMPARE(h.hotkeysammlung().has_value(), empfaengerBleibt);
    QCOMPARE(p.empfaenger, empfaengerBleibt);
    QCOMPARE(h.umgeleitet(), empfaengerBleibt);
    // A receiver that went had its own procedure put back first.
    QCOMPARE(p.prozedurWechsel, empfaengerBleibt ? 1 : (empfaengerErlaubt ? 2 : 0));

    // The counter stays advanced: once the combination is free, the next registration gets the
    // following identifier, on a receiver of its own when the old one went.
    const int naechste = h.zaehler() + 1;
    p.empfaengerErlaubt = true;
    p.besetzt.clear();
    QCOMPARE(h.hotkeyRegistrieren(plattform::TasteF1, plattform::MaskeAlt), naechste);
    QVERIFY(p.empfaenger);
    QVERIFY(h.umgeleitet());
    QCOMPARE(p.empfaengerAngelegt, 1 + (andererVorher || !empfaengerErlaubt ? 0 : 1));
}

void TestHotkey::entfernen()
{
    FalschePlattform p;
    Hotkeys h(p);
    // Nothing registered: removing does nothing (and creates nothing).
    h.hotkeyEntfernen(1);
    QCOMPARE(h.hotkeysammlung(), std::nullopt);
    QCOMPARE(p.empfaengerAngelegt, 0);

    const int id = h.hotkeyRegistrieren(plattform::TasteF1, plattform::MaskeAlt);
    // An identifier that is not registered leaves everything as it is.
    h.hotkeyEntfernen(id + 1);
    h.hotkeyEntfernen(0);
    QCOMPARE(schluessel(h), std::vector<QString>{u"ID1"_s});
    QVERIFY(p.empfaenger);
    QVERIFY(h.umgeleitet());

    // The last one takes the routing, the receiver and the collection with it.
    h.hotkeyEntfernen(id);
    QCOMPARE(h.hotkeysammlung(), std::nullopt);
    QVERIFY(!p.empfaenger);
    QVERIFY(!h.umgeleitet());
    QVERIFY(p.gegriffen.empty());
    // Removing it twice changes nothing.
    h.hotkeyEntfernen(id);
    QCOMPARE(h.hotkeysammlung(), std::nullopt);

    // The next registration starts with a new receiver and a new identifier.
    QCOMPARE(h.hotkeyRegistrieren(plattform::TasteF1, plattform::MaskeAlt), 2);
    QCOMPARE(p.empfaengerAngelegt, 2);
    QVERIFY(h.umgeleitet());
}

void TestHotkey::tasteBringtAktivesFensterNachVorn()
{
    FalschePlattform p;
    Hotkeys h(p);
    QObject hauptfenster, editor;
    h.aktivesFensterSetzen(&hauptfenster);
    const int id = h.hotkeyRegistrieren(plattform::TasteF1, plattform::MaskeAlt);
    h.aktivesFensterSetzen(&editor);

    p.tasteGedrueckt(id);
    QCOMPARE(p.fokussiert, std::vector<QObject*>{&editor});
    // A message of an identifier that is not in the collection reaches no window.
    p.tasteGedrueckt(id + 1);
    QCOMPARE(p.fokussiert.size(), 1u);
    // Every message also goes on to the receiver's own procedure.
    QCOMPARE(p.eigeneProzedurErhielt.size(), 2u);
    QCOMPARE(p.eigeneProzedurErhielt[1].id, id + 1);

    // A closed window leaves nothing to bring forward.
    {
        QObject betrachter;
        h.aktivesFensterSetzen(&betrachter);
    }
    QCOMPARE(h.aktivesFenster(), nullptr);
    p.tasteGedrueckt(id);
    QCOMPARE(p.fokussiert.size(), 1u);

    h.aktivesFensterSetzen(&hauptfenster);
    p.tasteGedrueckt(id);
    QCOMPARE(p.fokussiert, (std::vector<QObject*>{&editor, &hauptfenster}));
}

void TestHotkey::tasteMitEigenerAktion()
{
    // A hotkey with an action of its own runs it and brings no window forward; Alt+F1 beside it
    // keeps its job. Removed, the action runs no more, also when the identifier comes back.
    FalschePlattform p;
    Hotkeys h(p);
    QObject hauptfenster;
    h.aktivesFensterSetzen(&hauptfenster);
    int gelaufen = 0;
    const int alt = h.hotkeyRegistrieren(plattform::TasteF1, plattform::MaskeAlt);
    const int eigen = h.hotkeyRegistrieren('A', 6, [&gelaufen] { ++gelaufen; });
    QVERIFY(alt && eigen && alt != eigen);
    QCOMPARE(p.gegriffen[eigen], (FalschePlattform::Griff{3, 'A'}));
    p.tasteGedrueckt(eigen);
    QCOMPARE(gelaufen, 1);
    QVERIFY(p.fokussiert.empty());
    p.tasteGedrueckt(alt);
    QCOMPARE(p.fokussiert, std::vector<QObject*>{&hauptfenster});
    QCOMPARE(gelaufen, 1);

    h.hotkeyEntfernen(eigen);
    p.tasteGedrueckt(eigen);
    QCOMPARE(gelaufen, 1);
    // An action that removes its own hotkey while it runs.
    int selbst = 0;
    selbst = h.hotkeyRegistrieren('B', 6, [&] {
        ++gelaufen;
        h.hotkeyEntfernen(selbst);
    });
    p.tasteGedrueckt(selbst);
    p.tasteGedrueckt(selbst);
    QCOMPARE(gelaufen, 2);
}

void TestHotkey::kombinationGelesen_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("taste"); // 0: refused
    QTest::addColumn<int>("maske");
    QTest::addRow("Vorgabe") << u"Ctrl+Alt+A"_s << int('A') << 6;
    QTest::addRow("deutsch, klein, mit Leerzeichen") << u" strg + umschalt + t "_s << int('T') << 3;
    QTest::addRow("Ziffer") << u"Alt+7"_s << int('7') << 4;
    QTest::addRow("F-Taste") << u"Ctrl+Shift+F12"_s << plattform::TasteF1 + 11 << 3;
    QTest::addRow("F24") << u"Alt+F24"_s << plattform::TasteF1 + 23 << 4;
    QTest::addRow("F25") << u"Alt+F25"_s << 0 << 0;
    QTest::addRow("F0") << u"Alt+F0"_s << 0 << 0;
    QTest::addRow("F01") << u"Alt+F01"_s << 0 << 0;
    QTest::addRow("ohne Strg oder Alt") << u"Shift+A"_s << 0 << 0;
    QTest::addRow("Taste allein") << u"A"_s << 0 << 0;
    QTest::addRow("doppelt") << u"Ctrl+Ctrl+A"_s << 0 << 0;
    QTest::addRow("unbekannte Umschalttaste") << u"Super+A"_s << 0 << 0;
    QTest::addRow("Umlaut") << u"Ctrl+Ä"_s << 0 << 0;
    QTest::addRow("zwei Zeichen") << u"Ctrl+AB"_s << 0 << 0;
    QTest::addRow("leer") << QString() << 0 << 0;
    QTest::addRow("nur Pluszeichen") << u"+++"_s << 0 << 0;
}

void TestHotkey::kombinationGelesen()
{
    QFETCH(QString, text);
    QFETCH(int, taste);
    QFETCH(int, maske);
    const auto gelesen = plattform::hotkeyLesen(text);
    QCOMPARE(gelesen.has_value(), taste != 0);
    if (gelesen)
        QCOMPARE(*gelesen, (std::pair{taste, maske}));
}

void TestHotkey::ausUndWiederAnBleibtWirksam()
{
    // The menu item switched off and on several times: each registration has a new identifier,
    // and only the current one brings the window forward.
    FalschePlattform p;
    Hotkeys h(p);
    QObject fenster;
    h.aktivesFensterSetzen(&fenster);
    int alt = 0;
    for (int runde = 1; runde <= 4; ++runde) {
        const int id = h.hotkeyRegistrieren(plattform::TasteF1, plattform::MaskeAlt);
        QCOMPARE(id, runde);
        p.fokussiert.clear();
        p.tasteGedrueckt(id);
        if (alt)
            p.tasteGedrueckt(alt);
        QCOMPARE(p.fokussiert, std::vector<QObject*>{&fenster});
        h.hotkeyEntfernen(id);
        QVERIFY(p.gegriffen.empty());
        QVERIFY(!h.umgeleitet());
        alt = id;
    }
    // Switched off, the receiver's messages no longer pass through the module.
    QVERIFY(!p.empfaenger);
    QCOMPARE(p.prozedurWechsel, 8);
}

void TestHotkey::empfaengerZerstoert()
{
    FalschePlattform p;
    Hotkeys h(p);
    QObject fenster;
    h.aktivesFensterSetzen(&fenster);
    const int id = h.hotkeyRegistrieren(plattform::TasteF1, plattform::MaskeAlt);
    p.senden({HotkeyNachricht::Art::Zerstoert, 0});
    // Routing off, the collection dropped; the receiver's own procedure saw the message and is
    // back in place.
    QVERIFY(!h.umgeleitet());
    QCOMPARE(h.hotkeysammlung(), std::nullopt);
    QCOMPARE(p.eigeneProzedurErhielt.size(), 1u);
    QCOMPARE(p.eigeneProzedurErhielt[0].art, HotkeyNachricht::Art::Zerstoert);
    p.tasteGedrueckt(id);
    QVERIFY(p.fokussiert.empty());
    QCOMPARE(p.eigeneProzedurErhielt.size(), 2u);
}

void TestHotkey::moduleEndeGibtProzedurZurueck()
{
    FalschePlattform p;
    {
        Hotkeys h(p);
        h.hotkeyRegistrieren(plattform::TasteF1, plattform::MaskeAlt);
    }
    // The platform outlives the module: its messages go to its own procedure, not to a dead module.
    p.tasteGedrueckt(1);
    QCOMPARE(p.eigeneProzedurErhielt.size(), 1u);
}

QTEST_GUILESS_MAIN(TestHotkey)
#include "tst_hotkey.moc"
