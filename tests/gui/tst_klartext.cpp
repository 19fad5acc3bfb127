// Text that looks like HTML reaches the windows from every place a text comes from: the entries
// and the label of a password file, its file name, an import (its file name and its entries) and
// the update server's answer. The program runs on the real windows and message boxes (offscreen);
// a watcher looks at every modal window the moment it opens. Every label and message box that is
// shown, and the label a tooltip is shown in, must show plain text, the update answer's box must
// fit the screen, and nothing is handed to the opener.
#include "dateibauer.h"
#include "skriptdialoge.h"

#include "app/uebersichtmodell.h"
#include "app/updatepruefung.h"
#include "gui/app/uebersichtfenster.h"
#include "gui/klartext.h"
#include "gui/qtdialoge.h"
#include "gui/sitzung/listenansicht.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;
using sitzung::Befehl;
using sitzung::Option;

namespace {

const QString Link = u"<a href=file:///etc/passwd>Klick</a>"_s;
const QString Fett = u"<b>Bank</b>"_s;
// Names of files may hold no "/": tags that need none.
const QString DateiName = u"<b>Datei<i> kursiv.passwort"_s;
const QString LeereImportdatei = u"<b>leer<i>.csv"_s;
const QString Importdatei = u"<img src=x>Import.csv"_s;
const QByteArray UpdateAntwort = "9.9.9 <a href=\"file:///etc/passwd\">Klick</a>\r\n";

// The port with the real message boxes and windows; the open-file dialog "chooses" a set file.
class Testdialoge final : public plattform::Dialoge
{
public:
    plattform::QtDialoge echt;
    QString datei;

    plattform::Antwort zeigen(const plattform::Meldung& meldung) override { return echt.zeigen(meldung); }
    std::optional<QString> dateiOeffnen(const QString&, const QString&, const QString&) override { return datei; }
    std::optional<QString> dateiSpeichern(const QString&, const QString&, const QString&, bool, QString*) override
    {
        return std::nullopt;
    }
    std::optional<plattform::Schrift> schriftWaehlen(const plattform::Schrift&) override { return std::nullopt; }
    void zeigen(plattform::DialogModell& modell) override { echt.zeigen(modell); }
    void nebenherZeigen(std::shared_ptr<plattform::DialogModell> modell) override { echt.nebenherZeigen(modell); }
    void alleSchliessen() override { echt.alleSchliessen(); }
};

// Answers at once with the set bytes.
class FesterAbruf final : public plattform::Abruf
{
public:
    QByteArray antwort;
    void abrufen(const QUrl&, int, std::function<void(plattform::AbrufErgebnis)> fertig) override
    {
        fertig({true, antwort, {}});
    }
};

QString beschreibung(const QWidget& w, const QString& text)
{
    return u"%1 %2 (%3): %4"_s.arg(QString::fromLatin1(w.metaObject()->className()), w.objectName(),
                                   w.window()->windowTitle(), text.left(80));
}

// Looks at every modal window as soon as it is open, notes what it and every other shown widget
// show, and closes it: a message box with its last button, any other window with its close box.
class Rundgang final : public QObject
{
public:
    QStringList reich;     // labels and message boxes that take their text as rich text
    QStringList texte;     // every text a label or message box showed
    QStringList meldungen; // the texts of the message boxes
    QStringList zuGross;   // message boxes larger than the screen
    QStringList fenster;   // the modal windows seen (their object names, "QMessageBox" for a box)

    Rundgang()
    {
        connect(&m_uhr, &QTimer::timeout, this, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            pruefen();
            auto* box = qobject_cast<QMessageBox*>(modal);
            fenster << (box ? u"QMessageBox"_s : modal->objectName());
            if (box) {
                meldungen << box->text();
                const QSize frei = box->screen()->availableSize();
                if (box->frameGeometry().width() > frei.width() || box->frameGeometry().height() > frei.height())
                    zuGross << beschreibung(*box, box->text());
                box->buttons().constLast()->click();
            } else {
                modal->close();
            }
        });
        m_uhr.start(10);
    }

    void pruefen()
    {
        for (QWidget* w : QApplication::allWidgets()) {
            if (!w->isVisible())
                continue;
            if (auto* box = qobject_cast<QMessageBox*>(w)) {
                texte << box->text();
                if (box->textFormat() != Qt::PlainText)
                    reich << beschreibung(*box, box->text());
            }
            if (auto* label = qobject_cast<QLabel*>(w)) {
                texte << label->text();
                if (label->textFormat() != Qt::PlainText)
                    reich << beschreibung(*label, label->text());
            }
        }
    }

    // Whether some label or message box showed a text containing teil.
    bool gesehen(const QString& teil) const { return enthaelt(texte, teil); }
    bool gemeldet(const QString& teil) const { return enthaelt(meldungen, teil); }

private:
    static bool enthaelt(const QStringList& liste, const QString& teil)
    {
        return std::any_of(liste.cbegin(), liste.cend(), [&](const QString& t) { return t.contains(teil); });
    }
    QTimer m_uhr;
};

// Asks w for the tooltip at pos as the mouse resting there would, and returns the label it is
// shown in (the one tooltip label Qt keeps).
QLabel* tooltipZeigen(QWidget& w, QPoint pos)
{
    QHelpEvent ereignis(QEvent::ToolTip, pos, w.mapToGlobal(pos));
    QApplication::sendEvent(&w, &ereignis);
    for (QWidget* oben : QApplication::topLevelWidgets()) {
        if (oben->inherits("QTipLabel") && oben->isVisible())
            return qobject_cast<QLabel*>(oben);
    }
    return nullptr;
}

} // namespace

class TestKlartext : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void eintraegeUndDateiname();
    void importieren();
    void zusammenfuehren();
    void updateAntwort();

private:
    QTemporaryDir m_ordner;
    std::optional<gui::Klartextwaechter> m_waechter;
    std::unique_ptr<plattform::Einstellungen> m_einstellungen;
    std::unique_ptr<Testdialoge> m_dialoge;
    testhilfe::FesteUhr m_uhr;
    testhilfe::MerkendeZwischenablage m_ablage;
    testhilfe::MerkenderOeffner m_oeffner;
    std::unique_ptr<sitzung::ListenModell> m_liste;
    std::unique_ptr<app::UebersichtModell> m_modell;
    std::unique_ptr<app::UebersichtFenster> m_fenster;
    std::unique_ptr<Rundgang> m_rundgang;
};

// A file without master password (it opens without asking) under a name with tags, with a label
// and an entry full of tags, opened in the main window with the list shown.
void TestKlartext::init()
{
    m_waechter.emplace();
    testhilfe::KopfDaten kopf;
    kopf.kennwort = "";
    kopf.bezeichnung = Link.toLatin1();
    testhilfe::EintragDaten eintrag;
    eintrag.kategorie = "<b>Kat</b>";
    eintrag.felder = {{0, Fett.toLatin1()},
                      {2, "<b>nutzer</b>"},
                      {3, "<b>pw</b>"},
                      {4, "<i>K-1</i>"},
                      {5, Link.toLatin1()},
                      {6, "<b>a@b.de</b>"},
                      {7, (Link + u" <b>Notiz</b>"_s).toLatin1()}};
    QVERIFY(testhilfe::schreiben(m_ordner.filePath(DateiName), testhilfe::datei(kopf, {eintrag})));

    m_einstellungen = std::make_unique<plattform::Einstellungen>(m_ordner.filePath(u"Tresoria.ini"_s));
    QVERIFY(m_einstellungen->schreiben(u"Pfad", u"InitDir", m_ordner.path()));
    QVERIFY(m_einstellungen->schreiben(u"Pfad", u"File", DateiName));
    m_dialoge = std::make_unique<Testdialoge>();
    m_liste = std::make_unique<sitzung::ListenModell>(QLocale(QLocale::German, QLocale::Germany));
    m_modell = std::make_unique<app::UebersichtModell>(*m_einstellungen, *m_dialoge, m_uhr, *m_liste);
    m_modell->desktopSetzen({&m_ablage, &m_oeffner, nullptr, nullptr});
    m_fenster = std::make_unique<app::UebersichtFenster>(*m_modell);
    m_dialoge->echt.elternSetzen(m_fenster.get());
    m_modell->formLoad(QString());
    m_fenster->fensterGroesseAnwenden();
    m_fenster->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_fenster.get()));
    m_rundgang = std::make_unique<Rundgang>();

    m_modell->cmdLogInLast();
    QVERIFY(m_modell->angemeldet());
    m_rundgang->pruefen(); // the first tab: the file's path and label
    m_fenster->findChild<QTabBar*>()->setCurrentIndex(1);
    QTRY_VERIFY(m_fenster->listenAnsicht() && m_fenster->listenAnsicht()->isVisible());
    m_fenster->listenAnsicht()->tabelle()->selectRow(0);
    QCOMPARE(m_liste->markierteAnzahl(), 1);
}

void TestKlartext::cleanup()
{
    // What the main window showed at the end, and everything seen before.
    m_rundgang->pruefen();
    m_rundgang->reich.removeDuplicates();
    QVERIFY2(m_rundgang->reich.isEmpty(), qPrintable(m_rundgang->reich.join(u'\n')));
    QVERIFY2(m_rundgang->zuGross.isEmpty(), qPrintable(m_rundgang->zuGross.join(u'\n')));
    QVERIFY2(m_oeffner.adressen.empty(),
             qPrintable(m_oeffner.adressen.empty() ? QString() : m_oeffner.adressen.front().toString()));
    m_dialoge->alleSchliessen();
    m_rundgang.reset();
    m_fenster.reset();
    m_modell.reset();
    m_waechter.reset();
}

// The main window, "zur Webseite" with its refusal, the viewer, the editor, the passwords' report
// and the tooltips of the path and of a list cell.
void TestKlartext::eintraegeUndDateiname()
{
    for (const QString& teil : {Link, Fett, DateiName})
        QVERIFY2(Qt::mightBeRichText(teil), qPrintable(teil)); // Qt would render each of them

    QVERIFY(m_rundgang->gesehen(Link));             // the file's label
    QVERIFY(m_rundgang->gesehen(u"<b>Datei<i>"_s)); // its path

    m_modell->befehlGeklickt(Befehl::Webseite); // "zur Webseite": refused, with the address in the message
    QTRY_VERIFY2(m_rundgang->gemeldet(Link), qPrintable(m_rundgang->meldungen.join(u'\n')));
    m_modell->befehlGeklickt(Befehl::Betrachten); // "Betrachten"
    QTRY_VERIFY(m_rundgang->fenster.contains(u"Betrachter"_s));
    m_modell->befehlGeklickt(Befehl::Aendern); // "Ändern"
    QTRY_VERIFY(m_rundgang->fenster.contains(u"EditorBox"_s));
    m_modell->copyrightZeigen();
    QTRY_VERIFY(m_rundgang->fenster.contains(u"Copyright"_s));
    m_modell->passwoerterPruefen();
    QTest::qWait(50);
    m_rundgang->pruefen();

    // Tooltips: the whole path, and the whole text of a list cell.
    auto* pfad = m_fenster->findChild<QLabel*>(u"txt_DatenbankName"_s);
    QVERIFY(pfad && pfad->toolTip().contains(DateiName));
    QLabel* tipp = tooltipZeigen(*pfad, pfad->rect().center());
    QVERIFY(tipp);
    QCOMPARE(tipp->textFormat(), Qt::PlainText);
    QVERIFY2(tipp->text().contains(DateiName), qPrintable(tipp->text()));
    QTableView* tabelle = m_fenster->listenAnsicht()->tabelle();
    const QModelIndex zelle = tabelle->model()->index(0, 0);
    tipp = tooltipZeigen(*tabelle->viewport(), tabelle->visualRect(zelle).center());
    QVERIFY(tipp);
    QCOMPARE(tipp->textFormat(), Qt::PlainText);
    QCOMPARE(tipp->text(), Fett);
}

// An import file with tags in its name and its entries: the message naming an empty one, the list
// of what an import would not keep, and the entries in the list afterwards.
void TestKlartext::importieren()
{
    QVERIFY(testhilfe::schreiben(m_ordner.filePath(LeereImportdatei), "name,url,username,password,note\n"));
    m_dialoge->datei = m_ordner.filePath(LeereImportdatei);
    m_modell->menueImportieren();
    QTRY_VERIFY2(m_rundgang->gemeldet(LeereImportdatei), qPrintable(m_rundgang->meldungen.join(u'\n')));

    const QByteArray zeile = "<b>Import</b>,<a href=file:///etc/passwd>Klick</a>,<b>n</b>,pw," +
                             QByteArray("<b>lang</b>").repeated(20) + "\n";
    QVERIFY(testhilfe::schreiben(m_ordner.filePath(Importdatei), "name,url,username,password,note\n" + zeile));
    m_dialoge->datei = m_ordner.filePath(Importdatei);
    m_modell->menueImportieren();
    QTRY_VERIFY2(m_rundgang->fenster.contains(u"Importieren"_s), qPrintable(m_rundgang->fenster.join(u' ')));
}

// A file to merge under a name with tags, whose entry is the open one changed: the conflict dialog
// names the file and lists the entry, and cancelling says that nothing was merged.
void TestKlartext::zusammenfuehren()
{
    testhilfe::KopfDaten kopf;
    kopf.kennwort = "";
    testhilfe::EintragDaten eintrag;
    eintrag.felder = {{0, Fett.toLatin1()}, {2, "<b>nutzer</b>"}, {3, "<i>anders</i>"}};
    const QString andere = m_ordner.filePath(u"<b>andere<i>.passwort"_s);
    QVERIFY(testhilfe::schreiben(andere, testhilfe::datei(kopf, {eintrag})));
    m_dialoge->datei = andere;
    m_modell->menueZusammenfuehren();
    QTRY_VERIFY2(m_rundgang->fenster.contains(u"Zusammenfuehren"_s), qPrintable(m_rundgang->fenster.join(u' ')));
    QTRY_VERIFY2(m_rundgang->gesehen(u"<b>andere<i>.passwort"_s), qPrintable(m_rundgang->texte.join(u'\n')));
    QTRY_VERIFY2(m_rundgang->gemeldet(u"nichts zusammengeführt"_s), qPrintable(m_rundgang->meldungen.join(u'\n')));
}

// The update server answers with a link and then thousands of lines of a fake warning; the
// question shows a few plain lines in a box that fits the screen.
void TestKlartext::updateAntwort()
{
    FesterAbruf abruf;
    abruf.antwort = UpdateAntwort +
                    QByteArray("<h1>Sicherheitswarnung</h1> Master-Passwort abgelaufen<br>\r\n").repeated(2000) +
                    QByteArray(60000, 'W');
    app::Updatepruefung pruefung(*m_dialoge, abruf, m_oeffner, *m_einstellungen);
    pruefung.suchen();
    QTRY_VERIFY2(m_rundgang->gemeldet(u"9.9.9 <a href=\"file:///etc/passwd\">Klick</a>"_s),
                 qPrintable(m_rundgang->meldungen.join(u'\n')));

    abruf.antwort = "9.9.9." + QByteArray(60000, 'W');
    pruefung.suchen();
    QTRY_COMPARE(m_rundgang->meldungen.size(), 2);
    QVERIFY(m_rundgang->meldungen.back().contains(u"9.9.9.WWW"_s));
}

QTEST_MAIN(TestKlartext)
#include "tst_klartext.moc"
