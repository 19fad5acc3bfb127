/*
 * Model of the new-file dialog, which checks the input and moves the focus to where typing should
 * go next. Choosing a place through the save dialog fills the folder and name, remembers whether a
 * file already stood there and proposes a dated label. Okay runs the shared access checks from
 * Zugangsfelder and, on a failure, moves the focus to the failing field. The file itself is never
 * touched here.
 */
#include "neuedateimodell.h"

#include "passwortdatei/datum.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace dialoge {

NeueDateiModell::NeueDateiModell(const plattform::Einstellungen& einstellungen, plattform::Dialoge& dialoge,
                                 const plattform::Uhr& uhr)
    : Zugangsfelder(dialoge), m_einstellungen(einstellungen), m_uhr(uhr)
{}

QString NeueDateiModell::hinweis()
{
    return u"Wenn Sie ihre Passwortdatei schützen möchten, so geben Sie ein Master-Passwort ein. Der Zugang erfolgt "
           u"dann nur mit Benutzername und dem Passwort. Prägen Sie sich beide Eingaben gut ein, sonst wird ihnen der "
           u"Zugriff verweigert."_s;
}

void NeueDateiModell::bezeichnungSetzen(const QString& text)
{
    Zugangsfelder::bezeichnungSetzen(text);
    // Typing over the proposed label ends its selection.
    bezeichnungMarkiert = false;
}

void NeueDateiModell::enter(Fokus in)
{
    bezeichnungMarkiert = false;
    // Enter in the confirmation field moves to the button; Enter on the search or the Okay button
    // leaves the focus where it is.
    switch (in) {
    case Fokus::Bezeichnung:
        fokus = Fokus::Name;
        break;
    case Fokus::Name:
        fokus = Fokus::Kennwort0;
        break;
    case Fokus::Kennwort0:
        fokus = Fokus::Kennwort1;
        break;
    case Fokus::Kennwort1:
        fokus = Fokus::Okay;
        break;
    case Fokus::DateiSuchen:
    case Fokus::Okay:
        break;
    }
}

void NeueDateiModell::cmdDateiSuchen()
{
    const auto gewaehlt =
        m_dialoge.dateiSpeichern(u"Neue Passwortdatei eingeben oder auswählen"_s, u"Passwortdateien (*.passwort)"_s,
                                 m_einstellungen.lesen(plattform::schluessel::InitDir));
    // A cancelled or empty choice keeps the earlier place and label.
    if (!gewaehlt || gewaehlt->isEmpty())
        return;
    // The file is not touched here: the save dialog's question only chose it for replacing.
    const QFileInfo info(*gewaehlt);
    // A dangling symlink counts as existing too, because exists() follows the link and reports
    // false for it.
    m_ersetzen = info.exists() || info.isSymLink();
    txt_DateiPfad = QDir::toNativeSeparators(info.absolutePath());
    txt_DateiName = info.fileName();
    bezeichnungSetzen(u"Passwörter "_s + passwortdatei::DatumsFormat().kurz(m_uhr.jetzt().date()));
    // Set after bezeichnungSetzen, which clears the mark, so that the proposed label starts out
    // selected.
    bezeichnungMarkiert = true;
    fokus = Fokus::Bezeichnung;
}

void NeueDateiModell::cmdOkay()
{
    bezeichnungMarkiert = false;
    Zugangseingabe e = eingabe();
    e.ortGewaehlt = !txt_DateiPfad.isEmpty() && !txt_DateiName.isEmpty();
    // No failing field means every check passed and the focus stays. A password failure moves the
    // focus to the first password box.
    const std::optional<ZugangsFeld> feld = pruefen(neueDateiPruefen, e);
    if (!feld)
        return;
    switch (*feld) {
    case ZugangsFeld::Datei:
        fokus = Fokus::DateiSuchen;
        break;
    case ZugangsFeld::Bezeichnung:
        fokus = Fokus::Bezeichnung;
        break;
    case ZugangsFeld::Name:
        fokus = Fokus::Name;
        break;
    case ZugangsFeld::Kennwort:
        fokus = Fokus::Kennwort0;
        break;
    }
}

QString NeueDateiModell::pfad() const
{
    if (txt_DateiPfad.isEmpty() || txt_DateiName.isEmpty())
        return {};
    // The folder is stored with native separators; converting back lets QDir join it with the
    // name.
    return QDir(QDir::fromNativeSeparators(txt_DateiPfad)).filePath(txt_DateiName);
}

} // namespace dialoge
