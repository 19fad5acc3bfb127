/*
 * Opens a password file and logs in: it checks the file on disk, reads its header, asks for the
 * password through the login dialog when needed and loads the entries. A file in the middle of a
 * login lives in m_oeffnend until sitzungSetzen(true) moves it into m_z.offeneDatei; datei() hands
 * out whichever exists, else makes one for the configured path. sitzungSetzen resets the window
 * state and the options at every login and logout, so each path through anmeldenOderOeffnen ends
 * in a call to it. The path comes from the settings' InitDir and File, which cmdLogIn rewrites
 * before reopening.
 */
#include "anmeldeablauf.h"

#include "anmeldung.h"
#include "dialoge/dateimeldungen.h"
#include "plattform/dateizugriff.h"
#include "plattform/systemfehler.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;
using plattform::Antwort;
using plattform::Knoepfe;
using plattform::Symbol;

namespace sitzung {

// nachDemOeffnen also runs after a cancelled login or a refused high cost, since
// anmeldenOderOeffnen returns true in those cases.
void Anmeldeablauf::oeffnen()
{
    if (dateiOeffnenUndAnmelden())
        m_fenster.nachDemOeffnen();
}

QString Anmeldeablauf::aktuellerPfad() const
{
    // An empty InitDir falls back to the working directory.
    QString ordner = QDir::fromNativeSeparators(m_einstellungen.lesen(plattform::schluessel::InitDir));
    if (ordner.isEmpty())
        ordner = QDir::currentPath();
    const QString datei = m_einstellungen.lesen(plattform::schluessel::File);
    // The slash is added only when it is missing, so InitDir "/daten" and "/daten/" with File
    // "a.passwort" both give "/daten/a.passwort".
    if (!ordner.endsWith(u'/'))
        ordner += u'/';
    return ordner + datei;
}

passwortdatei::OffeneDatei& Anmeldeablauf::datei()
{
    // The order matters: the login file comes before the session's open file, and only when
    // neither exists is a new one made and kept in m_oeffnend; its header is not read here.
    if (m_oeffnend)
        return *m_oeffnend;
    if (m_z.offeneDatei)
        return *m_z.offeneDatei;
    m_oeffnend = std::make_unique<passwortdatei::OffeneDatei>(aktuellerPfad());
    return *m_oeffnend;
}

std::unique_ptr<passwortdatei::OffeneDatei> Anmeldeablauf::dateiUebernehmen()
{
    // Unlike datei(), the session's file is taken only if it still names the current path;
    // otherwise a fresh file for the path is made and its header read, and the caller checks that
    // header.
    if (m_oeffnend)
        return std::move(m_oeffnend);
    if (m_z.offeneDatei && m_z.offeneDatei->pfad() == aktuellerPfad())
        return std::move(m_z.offeneDatei);
    auto neu = std::make_unique<passwortdatei::OffeneDatei>(aktuellerPfad());
    neu->kopfLesen();
    return neu;
}

bool Anmeldeablauf::dateiMeldung(const passwortdatei::Ergebnis& ergebnis)
{
    // Shows a failure as a critical message and returns whether the result was ok, so each caller
    // stops with one test.
    if (!ergebnis.ok())
        m_dialoge.zeigen({dialoge::meldungText(ergebnis), {}, Symbol::Kritisch});
    return ergebnis.ok();
}

bool Anmeldeablauf::kopfLesen()
{
    // DateiPruefen and the header in one opening of the file, with DateiPruefen's messages.
    return dateiMeldung(datei().kopfLesen().ergebnis);
}

bool Anmeldeablauf::dateiOeffnenUndAnmelden()
{
    const QString pfad = aktuellerPfad();
    // The file is opened here only to test that it is readable and not empty; the login steps open
    // it again.
    const plattform::LeseDatei datei(pfad);
    if (!datei.offen()) {
        m_dialoge.zeigen({u"Die Datei \"%1\" kann nicht gelesen werden.\r(%2)"_s.arg(
                              QDir::toNativeSeparators(pfad), plattform::systemFehlerText(datei.fehler())),
                          {},
                          Symbol::Information});
        return false;
    }
    if (datei.groesse() == 0) {
        m_dialoge.zeigen({u"Datei enthält keine Daten."_s, {}, Symbol::Information});
        return false;
    }
    // The leading space matches the form sitzungSetzen writes; the login dialog gets the name
    // trimmed.
    m_z.txt_DatenbankName = u' ' + QDir::toNativeSeparators(pfad);
    // The window is drawn before and after the login, showing the file name while the dialog is up
    // and the session state afterwards.
    m_fenster.darstellen();
    const bool weiter = anmeldenOderOeffnen();
    m_fenster.darstellen();
    return weiter;
}

// Three outcomes: false for a file that needs a password (every encrypted one among them), nullopt
// when the header cannot be read and its message has been shown, true for a file without a
// password. Any login file already present is replaced.
std::optional<bool> Anmeldeablauf::ohneKennwortPruefen()
{
    // An encrypted file with a sound container header is protected: its header needs the key.
    m_oeffnend = std::make_unique<passwortdatei::OffeneDatei>(aktuellerPfad());
    const passwortdatei::KopfErgebnis k = m_oeffnend->kopfLesen();
    m_verschluesselt = k.ergebnis.status == passwortdatei::Status::Verschluesselt;
    if (m_verschluesselt)
        return false;
    if (!dateiMeldung(k.ergebnis))
        return std::nullopt;
    return passwortdatei::ohneKennwort(m_oeffnend->kopf());
}

bool Anmeldeablauf::anmeldenOderOeffnen()
{
    const std::optional<bool> offen = ohneKennwortPruefen();
    if (!offen) {
        // The file cannot be read (its message is shown): no login dialog for it, and the window
        // lets go of it as a cancelled login would.
        sitzungSetzen(false);
        return false;
    }
    // A file without a password logs in at once, with the minute counter back at zero.
    if (*offen) {
        if (!sitzungSetzen(true))
            return false;
        m_z.minutenZaehler = 0;
        eintraegeLaden();
        return true;
    }
    // An unencrypted file with an invalid signature goes through sitzungSetzen(true), which shows
    // the not-a-password-file message and logs out again.
    if (!m_verschluesselt && !datei().kopf().signaturGueltig()) {
        // Not a password file: say so instead of refusing every password typed for it.
        sitzungSetzen(true);
        return false;
    }
    // Refusing the high cost ends like a cancelled login: logged out, but true, so the window
    // still runs nachDemOeffnen.
    if (m_verschluesselt && !hoheKostenErlauben()) {
        sitzungSetzen(false);
        return true;
    }
    // anmeldungPruefen answers each attempt in the dialog: nullopt admits, a text refuses.
    sitzung::AnmeldungModell anmeldung(m_einstellungen, m_dialoge, m_z.txt_DatenbankName.trimmed(),
                                       [this](const QString& n, const QString& k) { return anmeldungPruefen(n, k); });
    anmeldung.aktivieren();
    m_dialoge.zeigen(anmeldung);
    // The agreed cost is reset once the dialog is over, so an approval holds for this one login
    // only.
    m_erlaubteKosten = passwortdatei::container::StandardKosten;
    if (!anmeldung.angemeldet()) {
        sitzungSetzen(false);
        return true;
    }
    if (sitzungSetzen(true)) {
        m_z.minutenZaehler = 0;
        eintraegeLaden();
    }
    return true;
}

bool Anmeldeablauf::neueDateiOeffnen(std::unique_ptr<passwortdatei::OffeneDatei> neu)
{
    // Takes the file handed in, or a fresh one for the current path, and logs in without the login
    // dialog; if the header cannot be read, the file is dropped and false returned.
    m_oeffnend = neu ? std::move(neu) : std::make_unique<passwortdatei::OffeneDatei>(aktuellerPfad());
    if (!kopfLesen()) {
        m_oeffnend.reset();
        return false;
    }
    if (!sitzungSetzen(true))
        return false;
    m_z.minutenZaehler = 0;
    eintraegeLaden();
    return true;
}

bool Anmeldeablauf::hoheKostenErlauben()
{
    using passwortdatei::container::KdfKosten;
    const KdfKosten kosten = datei().verschluesselungLesen().kopf.kosten;
    // A cost that is not above the standard passes without a question.
    if (!passwortdatei::container::ueber(kosten, passwortdatei::container::StandardKosten))
        return true;
    // Asked before the password is typed; the derivation runs only after "Ja".
    if (m_dialoge.zeigen({dialoge::meldung::hoheKostenFrage(kosten),
                          {},
                          Symbol::Frage,
                          plattform::Knoepfe::JaNein,
                          plattform::Antwort::Nein}) != plattform::Antwort::Ja)
        return false;
    // Kept so that entsperren in anmeldungPruefen accepts this cost.
    m_erlaubteKosten = kosten;
    return true;
}

std::optional<QString> Anmeldeablauf::anmeldungPruefen(const QString& name, const QString& kennwort)
{
    // An encrypted file: the key from the typed password must decrypt it first. A wrong password
    // is a refused login; a damaged file and a cost beyond the one agreed to say so.
    passwortdatei::OffeneDatei& offen = datei();
    passwortdatei::Ergebnis e;
    // The key derivation runs on another thread with a busy display only for an encrypted file; an
    // unencrypted one is unlocked right here.
    m_dialoge.beschaeftigtWenn(m_verschluesselt, dialoge::meldung::schluesselAbleiten(),
                               [&] { e = offen.entsperren(kennwort, m_erlaubteKosten); });
    if (e.status == passwortdatei::Status::ZugangVerweigert)
        return zugangVerweigertMeldung();
    if (!e.ok())
        return dialoge::meldungText(e);
    // After unlocking, the header is read again and the name and password are checked against it;
    // on a mismatch the file is closed before the refusal.
    if (kopfLesen() && passwortdatei::zugangPruefen(datei().kopf(), name, kennwort))
        return std::nullopt;
    datei().schliessen();
    return zugangVerweigertMeldung();
}

bool Anmeldeablauf::sitzungSetzen(bool angemeldet)
{
    // A login takes the file of the login under way; a logout ends the file: the key of an
    // encrypted file and the header's copy of the master password are zeroed with it.
    std::unique_ptr<passwortdatei::OffeneDatei> neu = angemeldet ? dateiUebernehmen() : nullptr;
    // Every call starts from empty: the login file and the session file are dropped, the session
    // number counts up, and the store and the list are cleared.
    m_oeffnend.reset();
    m_z.offeneDatei.reset();
    ++m_z.sitzungsNummer;
    m_speicher.dateiSetzen(nullptr, 0);
    m_liste.leeren();
    m_z.txt_DatenbankName.clear();
    m_z.statusPanel5.clear();
    m_z.statusMeldung.clear();
    // The options can be used only while logged in; each one that is set is cleared and applied to
    // the window one at a time.
    for (int i = 0; i < m_z.Optionen; ++i)
        m_z.Check_Option[std::size_t(i)].aktiv = angemeldet;
    for (int i = 0; i < m_z.Optionen; ++i) {
        if (m_z.Check_Option[std::size_t(i)].wert) {
            m_z.Check_Option[std::size_t(i)].wert = false;
            m_fenster.optionAnwenden(i);
        }
    }
    for (QString& l : m_z.Label_Anmeldung)
        l.clear();
    m_z.LabelInfo_aktiv = angemeldet;
    m_z.cmd_Befehle_aktiv.fill(angemeldet);
    m_z.cmd_ZugangAendern_aktiv = angemeldet;
    m_z.cmd_Sperren_aktiv = angemeldet;
    m_z.optionenGesperrt = false; // a lock lasts until the next login
    // A logout draws the window and always returns false, which callers pass on as a failed login.
    if (!angemeldet) {
        m_fenster.darstellen();
        return false;
    }

    neu->standMerken({});
    m_oeffnend = std::move(neu);
    // An invalid signature logs out through a nested call that goes no deeper, because it passes
    // false; the message follows.
    if (!m_oeffnend->kopf().signaturGueltig()) {
        sitzungSetzen(false);
        m_dialoge.zeigen({dialoge::meldung::keinePasswortdatei(), {}, Symbol::Kritisch});
        return false;
    }
    // The header is read again, with its messages; on failure the file is dropped and the window
    // drawn, and the controls stay as set above.
    if (!kopfLesen()) {
        m_oeffnend.reset();
        m_fenster.darstellen();
        return false;
    }
    m_z.offeneDatei = std::move(m_oeffnend);
    const passwortdatei::Kopfsatz& kopf = m_z.offeneDatei->kopf();
    m_z.txt_DatenbankName = u' ' + QDir::toNativeSeparators(aktuellerPfad());

    const QLocale locale;
    const QDateTime jetzt = m_uhr.jetzt();
    // The creation date is shown only when the header's value converts to a point in time;
    // otherwise label 0 stays empty.
    if (const auto erstellt = passwortdatei::zeitpunktAusWert(kopf.Erstellt))
        m_z.Label_Anmeldung[0] = locale.toString(erstellt->date(), QLocale::LongFormat);
    m_z.Label_Anmeldung[1] = locale.toString(jetzt.date(), QLocale::LongFormat);
    m_z.Label_Anmeldung[3] = QString::number(kopf.DatenbankID);
    m_z.Label_Anmeldung[4] = jetzt.time().toString(u"hh:mm"_s) + u" Uhr"_s;
    m_verschluesselt = m_z.offeneDatei->verschluesselungLesen().verschluesselt;
    // "(ungeschützt)" is checked first, so a file without a password never shows
    // "(verschlüsselt)"; other files get no suffix.
    m_z.Label_Anmeldung[6] = kopf.bezeichnung() + (passwortdatei::ohneKennwort(kopf) ? u" (ungeschützt)"_s
                                                   : m_verschluesselt                ? u" (verschlüsselt)"_s
                                                                                     : QString());
    m_z.Combo_AutoLogout = QString::number(kopf.AutoLogout);
    // The options take the header's values; only those that differ from the cleared state, where
    // all are false, are applied to the window.
    for (int i = 0; i < m_z.Optionen; ++i) {
        const bool wert = kopf.Optionen[std::size_t(i)] != 0;
        if (m_z.Check_Option[std::size_t(i)].wert != wert) {
            m_z.Check_Option[std::size_t(i)].wert = wert;
            m_fenster.optionAnwenden(i);
        }
    }
    m_fenster.darstellen();
    return true;
}

bool Anmeldeablauf::eintraegeLaden()
{
    bool istZahl = false;
    // The database ID is read back from label 3, which sitzungSetzen filled; if it is not a
    // number, -1 is passed.
    const int id = m_z.Label_Anmeldung[3].toInt(&istZahl);
    passwortdatei::OffeneDatei& offen = datei();
    passwortdatei::Ladung ladung =
        offen.eintraegeLesen(std::int16_t(istZahl ? id : -1), m_liste.liste().datumsFormat());
    // A failed read shows its message and stops before the store gets the file.
    if (!dateiMeldung(ladung.ergebnis))
        return false;
    m_speicher.dateiSetzen(&offen, std::int16_t(istZahl ? id : -1));
    offen.standMerken(ladung.stand);
    // A file without entries returns false here, with the list left empty.
    if (!ladung.hatEintraege)
        return false;
    m_liste.zeilenSetzen(std::move(ladung.zeilen));
    anzahlAnzeigen();
    m_liste.alleFett(m_z.gesetzt(Option::Fettschrift));
    m_fenster.darstellen();
    // True only when every entry loaded without fault; the loaded entries are shown either way.
    return ladung.fehlerfrei;
}

void Anmeldeablauf::anzahlAnzeigen()
{
    m_z.Label_Anmeldung[2] = QString::number(m_liste.anzahl());
    m_z.statusPanel5 = QString::number(m_liste.anzahl()) + u" Einträge"_s;
    m_fenster.darstellen();
}

QString Anmeldeablauf::optionenNichtGespeichertFrage(const QString& grund)
{
    return u"Die Optionen konnten nicht in der Passwortdatei gespeichert werden.\r("_s + grund +
           u")\rTrotzdem fortfahren? Die geänderten Optionen gehen dabei verloren."_s;
}

bool Anmeldeablauf::einstellungenSpeichern(BeiFehler beiFehler)
{
    // Nothing is saved while logged out, because a logout clears the file name.
    if (m_z.txt_DatenbankName.trimmed().isEmpty())
        return true;
    std::array<bool, passwortdatei::OptionenAnzahl> optionen{};
    for (int i = 0; i < m_z.Optionen; ++i)
        optionen[std::size_t(i)] = m_z.Check_Option[std::size_t(i)].wert;
    passwortdatei::OffeneDatei& offen = datei();
    const passwortdatei::Ergebnis e = m_speicher.abgleich().dateiAendern(offen, [&] {
        // An encrypted file is encrypted as a whole again: on another thread, the window drawn.
        passwortdatei::Ergebnis ergebnis;
        m_dialoge.beschaeftigtWenn(offen.hatSchluessel(), dialoge::meldung::verschluesseltSpeichern(),
                                   [&] { ergebnis = offen.einstellungenSpeichern(optionen, m_z.Combo_AutoLogout); });
        return ergebnis;
    });
    using passwortdatei::Status;
    if (e.ok())
        return true;
    // The options are stored; only the minutes that are no number kept their stored value.
    if (e.status == Status::Teilweise) {
        m_dialoge.zeigen({dialoge::meldungText(e), {}, Symbol::Keins});
        return true;
    }
    // With Fragen the user decides: only Ja lets the caller go on and lose the options, and Nein
    // is the default.
    if (beiFehler == BeiFehler::Fragen)
        return m_dialoge.zeigen({optionenNichtGespeichertFrage(dialoge::meldungText(e)),
                                 {},
                                 Symbol::Frage,
                                 Knoepfe::JaNein,
                                 Antwort::Nein}) == Antwort::Ja;
    // Otherwise the failure is only reported and the caller goes on; a missing, too short or
    // unreadable file gets the critical symbol.
    if (e.status == Status::NichtGefunden || e.status == Status::ZuKurz || e.status == Status::NichtLesbar)
        m_dialoge.zeigen({dialoge::meldungText(e), {}, Symbol::Kritisch});
    else
        m_dialoge.zeigen({dialoge::meldungText(e), {}, Symbol::Keins});
    return true;
}

void Anmeldeablauf::cmdLogIn()
{
    const auto gewaehlt =
        m_dialoge.dateiOeffnen(u"Geben Sie einen neuen Dateinamen ein"_s, u"Passwortdateien (*.passwort)"_s,
                               m_einstellungen.lesen(plattform::schluessel::InitDir));
    // Cancelling the file dialog changes nothing.
    if (!gewaehlt)
        return;
    const QFileInfo info(*gewaehlt);
    // The options changed for the open file go into it before the window lets go of it (they are
    // stored at every other logout too); the settings then name the new file.
    if (!einstellungenSpeichern(BeiFehler::Fragen))
        return;
    // Both entries are written together, so the path that aktuellerPfad builds next names the
    // chosen file.
    m_einstellungen.schreibenMehrere({{{u"Pfad"_s, u"InitDir"_s}, QDir::toNativeSeparators(info.absolutePath())},
                                      {{u"Pfad"_s, u"File"_s}, info.fileName()}});
    // The old session ends before oeffnen reads the new path.
    sitzungSetzen(false);
    oeffnen();
}

void Anmeldeablauf::cmdLastInfo()
{
    // Shows the path built from the settings, whether or not that file exists or is open.
    m_dialoge.zeigen(
        {u"Die letzte bekannte Passwortdatei ist das Archiv \r"_s + QDir::toNativeSeparators(aktuellerPfad()),
         {},
         Symbol::Keins});
}

} // namespace sitzung
