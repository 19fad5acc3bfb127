#include "qtdialoge.h"

#include "testbericht.h"
#include "wartezustand.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFontDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace plattform {

QWidget* QtDialoge::besitzer() const
{
    // Over the dialog that is open, else over the program's window that is active (a window shown
    // beside the main window, such as the generator from the menu, gets the keyboard back when
    // the message closes), else over the main window once it is shown.
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget* aktiv = QApplication::activeWindow();
        aktiv && aktiv->isVisible() && aktiv->windowType() != Qt::Popup && aktiv->windowType() != Qt::ToolTip)
        return aktiv;
    return m_eltern && m_eltern->isVisible() ? m_eltern : nullptr;
}

Antwort QtDialoge::zeigen(const Meldung& meldung)
{
    QMessageBox box(besitzer());
    // A message may quote an entry, a file name or a server's answer: never as HTML with live links.
    box.setTextFormat(Qt::PlainText);
    box.setWindowTitle(meldung.titel.isEmpty() ? anwendungsTitel() : meldung.titel);
    QString text = meldung.text;
    text.replace(u"\r\n"_s, u"\n"_s);
    text.replace(u'\r', u'\n');
    box.setText(text);
    switch (meldung.symbol) {
    case Symbol::Kritisch:
        box.setIcon(QMessageBox::Critical);
        break;
    case Symbol::Frage:
        box.setIcon(QMessageBox::Question);
        break;
    case Symbol::Ausrufezeichen:
        box.setIcon(QMessageBox::Warning);
        break;
    case Symbol::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case Symbol::Keins:
        box.setIcon(QMessageBox::NoIcon);
        break;
    }
    // Explicit German captions: the buttons read the same whatever translations are installed.
    struct Knopf
    {
        Antwort antwort;
        QString text;
        QMessageBox::ButtonRole rolle;
    };
    QList<Knopf> knoepfe;
    switch (meldung.knoepfe) {
    case Knoepfe::Ok:
        knoepfe = {{Antwort::Ok, u"OK"_s, QMessageBox::AcceptRole}};
        break;
    case Knoepfe::OkAbbrechen:
        knoepfe = {{Antwort::Ok, u"OK"_s, QMessageBox::AcceptRole},
                   {Antwort::Abbrechen, u"Abbrechen"_s, QMessageBox::RejectRole}};
        break;
    case Knoepfe::JaNein:
        knoepfe = {{Antwort::Ja, u"&Ja"_s, QMessageBox::YesRole}, {Antwort::Nein, u"&Nein"_s, QMessageBox::NoRole}};
        break;
    case Knoepfe::JaNeinAbbrechen:
        knoepfe = {{Antwort::Ja, u"&Ja"_s, QMessageBox::YesRole},
                   {Antwort::Nein, u"&Nein"_s, QMessageBox::NoRole},
                   {Antwort::Abbrechen, u"Abbrechen"_s, QMessageBox::RejectRole}};
        break;
    }
    QHash<QAbstractButton*, Antwort> antworten;
    for (const Knopf& k : knoepfe) {
        QPushButton* b = box.addButton(k.text, k.rolle);
        antworten.insert(b, k.antwort);
        if (k.antwort == meldung.standard)
            box.setDefaultButton(b);
    }
    // Kept with the modal dialogs, so that the end of the program (a terminate request while a
    // message is open) closes it too.
    modalZeigen(box);
    const auto it = antworten.constFind(box.clickedButton());
    if (it != antworten.cend())
        return *it;
    // Closed with Escape or the close box: the "No"/"Cancel" answer, else OK.
    if (meldung.knoepfe == Knoepfe::JaNein)
        return Antwort::Nein;
    return meldung.knoepfe == Knoepfe::Ok ? Antwort::Ok : Antwort::Abbrechen;
}

std::optional<QString> QtDialoge::dateiOeffnen(const QString& titel, const QString& filter, const QString& startordner)
{
    QFileDialog dialog(besitzer(), titel, startordner, filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (!modalZeigen(dialog) || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

namespace {

// The ending of a filter entry's first pattern ("Passwortdateien (*.passwort)" → passwort).
QString filterEndung(const QString& filter)
{
    const qsizetype stern = filter.indexOf(u"*."_s);
    if (stern < 0)
        return {};
    qsizetype ende = stern + 2;
    while (ende < filter.size() && filter.at(ende).isLetterOrNumber())
        ++ende;
    return filter.mid(stern + 2, ende - stern - 2);
}

} // namespace

std::optional<QString> QtDialoge::dateiSpeichern(const QString& titel, const QString& filter,
                                                 const QString& startordner, bool vorhandeneFragen,
                                                 QString* gewaehlterFilter)
{
    // The dialog asks before an existing file is chosen (Qt's default) unless the caller asks
    // itself; the file is not touched.
    QFileDialog dialog(besitzer(), titel, startordner, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !vorhandeneFragen);
    // A name typed without an ending gets the one of the file type chosen.
    dialog.setDefaultSuffix(filterEndung(filter));
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog](const QString& gewaehlt) { dialog.setDefaultSuffix(filterEndung(gewaehlt)); });
    if (!modalZeigen(dialog) || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    if (gewaehlterFilter)
        *gewaehlterFilter = dialog.selectedNameFilter();
    return dialog.selectedFiles().constFirst();
}

std::optional<Schrift> QtDialoge::schriftWaehlen(const Schrift& start)
{
    QFont schrift(start.familie, start.groesse);
    schrift.setBold(start.fett);
    schrift.setItalic(start.kursiv);
    QFontDialog dialog(schrift, besitzer());
    dialog.setWindowTitle(u"Schriftart"_s);
    if (!modalZeigen(dialog))
        return std::nullopt;
    const QFont neu = dialog.selectedFont();
    return Schrift{neu.family(), neu.pointSize() > 0 ? neu.pointSize() : start.groesse, neu.bold(), neu.italic()};
}

void QtDialoge::zeigen(DialogModell& modell)
{
    // Before the main window is shown (start-up) the dialog has no visible owner: centre it.
    const std::unique_ptr<QDialog> fenster = m_register.erzeugen(modell, besitzer());
    Q_ASSERT_X(fenster, "QtDialoge::zeigen", "no window registered for this dialog model");
    if (fenster) {
        gui::knoepfeMelden(*fenster);
        modalZeigen(*fenster);
    }
    modell.fensterGeschlossen();
}

bool QtDialoge::modalZeigen(QDialog& dialog)
{
    // Registered while open, so that a logout closes it (alleSchliessen).
    m_modal.emplace_back(&dialog);
    const int ergebnis = dialog.exec();
    m_modal.pop_back();
    return ergebnis == QDialog::Accepted;
}

void QtDialoge::alleSchliessen()
{
    // Innermost first: a dialog opened from another one (the generator from the editor) ends
    // before the one below it.
    for (auto it = m_modal.rbegin(); it != m_modal.rend(); ++it) {
        if (*it)
            (*it)->reject();
    }
    for (auto& [typ, fenster] : m_nebenher) {
        if (fenster)
            fenster->close();
    }
}

void QtDialoge::beschaeftigt(const QString& zeile, const std::function<void()>& arbeit)
{
    QWidget* fenster = QApplication::activeModalWidget();
    if (!fenster)
        fenster = QApplication::activeWindow();
    gui::imHintergrund(fenster ? fenster : besitzer(), zeile, arbeit);
}

void QtDialoge::nebenherZeigen(std::shared_ptr<DialogModell> modell)
{
    const DialogModell& art = *modell;
    const std::type_index typ(typeid(art));
    if (QDialog* offen = m_nebenher[typ]) {
        offen->raise();
        offen->activateWindow();
        return;
    }
    std::unique_ptr<QDialog> fenster = m_register.erzeugen(*modell, m_eltern);
    Q_ASSERT_X(fenster, "QtDialoge::nebenherZeigen", "no window registered for this dialog model");
    if (!fenster)
        return;
    QDialog* dialog = fenster.release();
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The connection keeps the model until the window is gone: its controls refer to it.
    QObject::connect(dialog, &QDialog::finished, dialog, [modell] { modell->fensterGeschlossen(); });
    m_nebenher[typ] = dialog;
    gui::knoepfeMelden(*dialog);
    dialog->show();
}

} // namespace plattform
