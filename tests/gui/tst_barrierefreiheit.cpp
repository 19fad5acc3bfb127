// What a screen reader is told about every window (offscreen, through Qt's accessibility
// interfaces, which the AT-SPI bridge hands on): every control that takes the focus has a name,
// the name says what the control is or does (not just its value), and no two controls of one
// window share a name.
#include "dateibauer.h"
#include "skriptdialoge.h"

#include "app/copyrightmodell.h"
#include "app/uebersichtmodell.h"
#include "dialoge/betrachtermodell.h"
#include "dialoge/editormodell.h"
#include "dialoge/eintragswahlmodell.h"
#include "dialoge/generatormodell.h"
#include "dialoge/importmodell.h"
#include "dialoge/neuedateimodell.h"
#include "dialoge/pruefberichtmodell.h"
#include "dialoge/suchmodell.h"
#include "dialoge/zugangmodell.h"
#include "dialoge/zusammenfuehrungmodell.h"
#include "gui/app/uebersichtfenster.h"
#include "gui/dialogregister.h"
#include "gui/zugaenglichkeit.h"
#include "plattform/zufall.h"
#include "sitzung/anmeldung.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Labels a widget in complaints as its object name and class, e.g. "txt_Passwort (QLineEdit)"; an
// unnamed widget shows "ohne Namen" instead, so two unnamed widgets of one class read the same.
QString beschreibung(const QWidget& w)
{
    return u"%1 (%2)"_s.arg(w.objectName().isEmpty() ? u"ohne Namen"_s : w.objectName(),
                            QString::fromLatin1(w.metaObject()->className()));
}

// The controls of fenster a screen reader stops at: each shown widget that takes the focus itself,
// or, for the line edit inside an editable combo box or a spin box, the box it belongs to.
QList<QWidget*> fokussierbar(QWidget& fenster)
{
    QList<QWidget*> ergebnis;
    for (QWidget* w : fenster.findChildren<QWidget*>()) {
        // Skips widgets hidden within fenster, those that never take focus, and those that hand
        // their focus to a proxy widget.
        if (!w->isVisibleTo(&fenster) || w->focusPolicy() == Qt::NoFocus || w->focusProxy())
            continue;
        QWidget* eltern = w->parentWidget();
        // A combo box or spin box is also a child found by this loop in its own right, so its
        // inner line edit is swapped for it here.
        if (eltern && (qobject_cast<QComboBox*>(eltern) || qobject_cast<QAbstractSpinBox*>(eltern)))
            w = eltern;
        // The box can arrive twice, directly and through its inner edit; without this check it
        // would be listed twice and flagged as sharing a name with itself.
        if (!ergebnis.contains(w))
            ergebnis << w;
    }
    return ergebnis;
}

// Every complaint about the names in fenster; empty when all is well.
QStringList namensFehler(QWidget& fenster)
{
    QStringList fehler;
    QHash<QString, QString> vergeben;
    for (QWidget* w : fokussierbar(fenster)) {
        QAccessibleInterface* schnittstelle = QAccessible::queryAccessibleInterface(w);
        if (!schnittstelle) {
            fehler << beschreibung(*w) + u": keine Schnittstelle"_s;
            continue;
        }
        const QString name = schnittstelle->text(QAccessible::Name).trimmed();
        // A list or table holds entries, not one value of its own.
        const QAccessible::Role rolle = schnittstelle->role();
        const bool ansicht = rolle == QAccessible::Table || rolle == QAccessible::List || rolle == QAccessible::Tree;
        // Views get no Value text, so a table is never compared against the text of its contents.
        QString wert = ansicht ? QString() : schnittstelle->text(QAccessible::Value).trimmed();
        // A control with a value interface, such as a spin box, takes its value from there
        // instead, so a spin box holding 5 and named "5" is caught.
        if (QAccessibleValueInterface* v = schnittstelle->valueInterface())
            wert = v->currentValue().toString();
        // An unnamed control is reported once and never entered into vergeben, so several unnamed
        // controls give no extra duplicate complaints.
        if (name.isEmpty()) {
            fehler << beschreibung(*w) + u": ohne Namen"_s;
            continue;
        }
        // Without a value there is nothing to compare: a button named by its own text passes,
        // while a line edit holding "max" and named "max" fails.
        if (!wert.isEmpty() && name == wert)
            fehler << beschreibung(*w) + u": nur der Wert „%1“ als Name"_s.arg(name);
        // insert overwrites, so vergeben holds the last control with each name; three controls
        // named "OK" give two complaints, the third paired with the second.
        if (vergeben.contains(name))
            fehler << u"%1 und %2 heißen beide „%3“"_s.arg(vergeben.value(name), beschreibung(*w), name);
        vergeben.insert(name, beschreibung(*w));
    }
    return fehler;
}

} // namespace

class TestBarrierefreiheit : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs this once, before the rows of dialoge() and before hauptfenster().
    void initTestCase() { gui::zugaenglichkeitEinrichten(); }
    void dialoge_data();
    void dialoge();
    void hauptfenster();
};

void TestBarrierefreiheit::dialoge_data()
{
    QTest::addColumn<QString>("fenster");
    // Each name is both the row tag and the fenster value; dialoge() matches it against a fixed
    // chain, and a name found nowhere leaves modell null so the row fails.
    for (const char* n : {"Anmeldung", "Suche", "Betrachter", "Editor", "Generator", "NeueDatei", "Zugang", "Copyright",
                          "Pruefbericht", "Import", "Zusammenfuehrung", "Eintragswahl"})
        QTest::newRow(n) << QString::fromLatin1(n);
}

void TestBarrierefreiheit::dialoge()
{
    QFETCH(QString, fenster);
    QTemporaryDir ordner;
    plattform::Einstellungen einstellungen(ordner.filePath(u"Tresoria.ini"_s));
    testhilfe::SkriptDialoge skript;
    testhilfe::FesteUhr uhr;
    testhilfe::MerkendeZwischenablage ablage;
    testhilfe::MerkenderOeffner oeffner;
    plattform::SystemZufall zufall;
    // One default row, handed to the editor and audit report models.
    const std::vector<passwortdatei::Zeile> zeilen(1);

    // Held as the common base, so the register below gets only a reference to the model.
    std::unique_ptr<plattform::DialogModell> modell;
    if (fenster == u"Anmeldung")
        modell =
            std::make_unique<sitzung::AnmeldungModell>(einstellungen, skript, ordner.filePath(u"t.passwort"_s),
                                                       [](const QString&, const QString&) { return std::nullopt; });
    else if (fenster == u"Suche")
        modell = std::make_unique<dialoge::SuchModell>();
    else if (fenster == u"Betrachter") {
        auto b = std::make_unique<dialoge::BetrachterModell>(skript, ablage, oeffner);
        // Eight strings give each viewer field a value for the value-as-name check to compare.
        b->Info = {u"Bank"_s, u"Konten"_s,          u"max"_s,    u"geheim"_s,
                   u"K-1"_s,  u"https://bank.de"_s, u"a@b.de"_s, u"Notiz"_s};
        modell = std::move(b);
    } else if (fenster == u"Editor")
        modell = std::make_unique<dialoge::EditorModell>(
            einstellungen, skript, zufall, zeilen, [](QStringView) { return true; }, nullptr,
            dialoge::EditorUmgebung{});
    else if (fenster == u"Generator")
        modell = std::make_unique<dialoge::GeneratorModell>(skript, zufall, true);
    else if (fenster == u"NeueDatei")
        modell = std::make_unique<dialoge::NeueDateiModell>(einstellungen, skript, uhr);
    else if (fenster == u"Zugang")
        modell = std::make_unique<dialoge::ZugangModell>(skript);
    else if (fenster == u"Copyright")
        modell = std::make_unique<app::CopyrightModell>(uhr);
    else if (fenster == u"Pruefbericht")
        modell = std::make_unique<dialoge::PruefberichtModell>(zeilen, QDate(2026, 12, 13));
    else if (fenster == u"Zusammenfuehrung")
        modell = std::make_unique<dialoge::ZusammenfuehrungModell>(u"Laptop.passwort"_s, u"3 neue Einträge"_s,
                                                                   QStringList{u"Bank: Passwort geändert"_s});
    else if (fenster == u"Eintragswahl")
        modell = std::make_unique<dialoge::EintragswahlModell>(QStringList{u"Bank (max)"_s, u"Bank (erika)"_s});
    else if (fenster == u"Import")
        modell = std::make_unique<dialoge::ImportModell>(u"KeePassXC"_s, QStringList{u"Bank: zu lang"_s}, 1, 2);
    QVERIFY(modell);

    gui::DialogRegister register_;
    gui::dialogeEintragen(register_);
    // A null result means the register has no dialog for this model, and the row fails.
    std::unique_ptr<QDialog> dialog = register_.erzeugen(*modell, nullptr);
    QVERIFY(dialog);
    dialog->show();
    // The dialog must be shown before collecting, since fokussierbar keeps only widgets visible
    // within it.
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    // An empty list would let namensFehler pass without checking anything, so at least one control
    // is required.
    QVERIFY(!fokussierbar(*dialog).isEmpty());
    const QStringList fehler = namensFehler(*dialog);
    QVERIFY2(fehler.isEmpty(), qPrintable(fehler.join(u'\n')));
}

void TestBarrierefreiheit::hauptfenster()
{
    // Logged in to a file, both tabs of the main window in turn.
    QTemporaryDir ordner;
    testhilfe::KopfDaten kopf;
    kopf.kennwort = "";
    testhilfe::EintragDaten eintrag;
    eintrag.felder = {{0, "Bank"}, {2, "max"}, {3, "geheim"}};
    QVERIFY(testhilfe::schreiben(ordner.filePath(u"t.passwort"_s), testhilfe::datei(kopf, {eintrag})));
    plattform::Einstellungen einstellungen(ordner.filePath(u"Tresoria.ini"_s));
    QVERIFY(einstellungen.schreiben(u"Pfad", u"InitDir", ordner.path()));
    QVERIFY(einstellungen.schreiben(u"Pfad", u"File", u"t.passwort"_s));
    testhilfe::SkriptDialoge skript;
    testhilfe::FesteUhr uhr;
    sitzung::ListenModell liste(QLocale(QLocale::German, QLocale::Germany));
    app::UebersichtModell modell(einstellungen, skript, uhr, liste);
    app::UebersichtFenster fenster(modell);
    modell.formLoad(QString());
    fenster.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fenster));
    modell.cmdLogInLast();
    // The tab check below is meant for the logged-in main window, so a failed login ends the test
    // here.
    QVERIFY(modell.angemeldet());

    auto* reiter = fenster.findChild<QTabBar*>();
    QVERIFY(reiter);
    for (int i = 0; i < reiter->count(); ++i) {
        reiter->setCurrentIndex(i);
        // The short wait lets pending events run after the switch, so the newly current tab's
        // widgets count as visible.
        QTest::qWait(20);
        const QStringList fehler = namensFehler(fenster);
        // The tab index leads the message so a failure names the tab it came from.
        QVERIFY2(fehler.isEmpty(), qPrintable(u"Reiter %1:\n"_s.arg(i) + fehler.join(u'\n')));
    }
}

// QTEST_MAIN creates the QApplication these widget tests need; the moc include supplies the
// Q_OBJECT code for a class defined in a .cpp file.
QTEST_MAIN(TestBarrierefreiheit)
#include "tst_barrierefreiheit.moc"
