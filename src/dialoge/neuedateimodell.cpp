#include "neuedateimodell.h"

#include "dialoge/zugangsdialog.h"
#include "passwortdatei/datum.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace dialoge {

NeueDateiModell::NeueDateiModell(const plattform::Einstellungen& einstellungen, plattform::Dialoge& dialoge,
                                 const plattform::Uhr& uhr)
    : m_einstellungen(einstellungen), m_dialoge(dialoge), m_uhr(uhr)
{}

QString NeueDateiModell::hinweis()
{
    return u"Wenn Sie ihre Passwortdatei schützen möchten, so geben Sie ein Master-Passwort ein. Der Zugang erfolgt "
           u"dann nur mit Benutzername und dem Passwort. Prägen Sie sich beide Eingaben gut ein, sonst wird ihnen der "
           u"Zugriff verweigert."_s;
}

void NeueDateiModell::bezeichnungSetzen(const QString& text)
{
    txt_Bezeichnung = aufLaenge(text, BezeichnungLaenge);
    bezeichnungMarkiert = false;
}

void NeueDateiModell::nameSetzen(const QString& text)
{
    txt_Name = aufLaenge(text, ZugangLaenge);
}

void NeueDateiModell::kennwortSetzen(int i, const QString& text)
{
    if (i == 0 || i == 1)
        txt_Kennwort[std::size_t(i)] = aufLaenge(text, ZugangLaenge);
}

void NeueDateiModell::enter(Fokus in)
{
    bezeichnungMarkiert = false;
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
    if (!gewaehlt || gewaehlt->isEmpty())
        return;
    // The file is not touched here: the save dialog's question only chose it for replacing.
    const QFileInfo info(*gewaehlt);
    m_ersetzen = info.exists() || info.isSymLink();
    txt_DateiPfad = QDir::toNativeSeparators(info.absolutePath());
    txt_DateiName = info.fileName();
    bezeichnungSetzen(u"Passwörter "_s + passwortdatei::DatumsFormat().kurz(m_uhr.jetzt().date()));
    bezeichnungMarkiert = true;
    fokus = Fokus::Bezeichnung;
}

void NeueDateiModell::cmdOkay()
{
    bezeichnungMarkiert = false;
    Zugangseingabe eingabe;
    eingabe.ortGewaehlt = !txt_DateiPfad.isEmpty() && !txt_DateiName.isEmpty();
    eingabe.bezeichnung = txt_Bezeichnung;
    eingabe.name = txt_Name;
    eingabe.kennwort = txt_Kennwort[0];
    eingabe.bestaetigung = txt_Kennwort[1];
    const std::optional<Befund> befund = zugangPruefenMitDialogen(m_dialoge, neueDateiPruefen, eingabe);
    if (!befund) {
        m_angenommen = true;
        m_geschlossen = true;
        return;
    }
    if (befund->kennwoerterLeeren)
        txt_Kennwort = {};
    switch (befund->fokus) {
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

void NeueDateiModell::cmdAbbruch()
{
    m_angenommen = false;
    m_geschlossen = true;
}

QString NeueDateiModell::pfad() const
{
    if (txt_DateiPfad.isEmpty() || txt_DateiName.isEmpty())
        return {};
    return QDir(QDir::fromNativeSeparators(txt_DateiPfad)).filePath(txt_DateiName);
}

} // namespace dialoge
