/*
 * The access-data checks of the new-file and change dialogs: one ordered routine takes each
 * dialog's wording. The two public functions differ only in that wording and, for a new file, a
 * first check that a place was chosen. The first check that stops returns a Befund with message,
 * icon and field to focus, questions go through the frage callback, and nullopt means every check
 * passed.
 */
#include "zugangspruefung.h"

#include "eintragspruefung.h"
#include "passwortdatei/zeichensatz.h"

using namespace Qt::Literals::StringLiterals;

namespace dialoge {

namespace {

// The wording that differs between the two dialogs; kennwortFeld names the password field in the
// length and character messages.
struct Texte
{
    QString keineBezeichnung;
    QString keinName;
    QString ohneKennwort;
    QString ungleich;
    QString kennwortFeld;
};

// What both dialogs check, with the texts of each.
std::optional<Befund> pruefen(const Zugangseingabe& e, const JaNeinFrage& frage, const Texte& t)
{
    // Asked only for a blank label: Yes leads back to the label with no message, and No lets the
    // empty label through.
    if (e.bezeichnung.trimmed().isEmpty() && frage(Frage::KeineBezeichnung, t.keineBezeichnung))
        return Befund{QString(), plattform::Symbol::Frage, ZugangsFeld::Bezeichnung};
    if (e.name.trimmed().isEmpty())
        return Befund{t.keinName, plattform::Symbol::Information, ZugangsFeld::Name};
    // Reversed from the label question: here Yes goes on with an unprotected file, and No returns
    // to the password field without a message.
    if (e.kennwort.isEmpty() && !frage(Frage::OhneKennwort, t.ohneKennwort))
        return Befund{QString(), plattform::Symbol::Frage, ZugangsFeld::Kennwort};
    // The password is compared trimmed against the confirmation as typed; a mismatch also empties
    // both password fields.
    if (e.kennwort.trimmed() != e.bestaetigung)
        return Befund{t.ungleich, plattform::Symbol::Information, ZugangsFeld::Kennwort, true};

    // The dialogs' fields cannot take more; the command line can.
    const std::pair<qsizetype, int> laengen[] = {{passwortdatei::cp1252::zeichenAnzahl(e.bezeichnung), 50},
                                                 {passwortdatei::cp1252::zeichenAnzahl(e.name), 30},
                                                 {passwortdatei::cp1252::zeichenAnzahl(e.kennwort), 30}};
    const ZugangsFeld felder[] = {ZugangsFeld::Bezeichnung, ZugangsFeld::Name, ZugangsFeld::Kennwort};
    const QString namen[] = {u"Bezeichnung"_s, u"Benutzername"_s, t.kennwortFeld};
    for (int i = 0; i < 3; ++i) {
        // Counted with cp1252::zeichenAnzahl; for example, a user name of 31 characters stops here
        // against the limit of 30, with the focus on the name field.
        if (laengen[i].first > laengen[i].second)
            return Befund{u"„%1“ darf höchstens %2 Zeichen lang sein."_s.arg(namen[i]).arg(laengen[i].second),
                          plattform::Symbol::Information, felder[i]};
        const QString& text = i == 0 ? e.bezeichnung : i == 1 ? e.name : e.kennwort;
        // The character check runs for each field right after its length check, so label problems
        // are reported before any problem in the name or password.
        if (const auto fehler = zeichenPruefen(namen[i], text))
            return Befund{*fehler, plattform::Symbol::Information, felder[i]};
    }
    return std::nullopt;
}

} // namespace

std::optional<Befund> neueDateiPruefen(const Zugangseingabe& eingabe, const JaNeinFrage& frage)
{
    if (!eingabe.ortGewaehlt)
        return Befund{u"Legen Sie zuerst eine Datei ihrer Wahl an."_s, plattform::Symbol::Information,
                      ZugangsFeld::Datei};
    return pruefen(eingabe, frage,
                   {u"Es wurde keine Bezeichnung eingegeben, wolle Sie dies jetzt noch machen?"_s,
                    u"Geben Sie einen Benutzernamen Iher Wahl ein."_s,
                    u"Wenn Sie kein Master-Passwort eingeben, ist ihre Datei ungeschützt. Wollen Sie fortfahren?"_s,
                    u"Ihr Passwörter stimmen nicht überein, wiederholen Sie die Eingabe."_s, u"Master-Passwort"_s});
}

std::optional<Befund> zugangsdatenPruefen(const Zugangseingabe& eingabe, const JaNeinFrage& frage)
{
    return pruefen(eingabe, frage,
                   {u"Es wurde keine Bezeichnung eingegeben, wollen Sie dies jetzt noch machen?"_s,
                    u"Geben Sie einen Benutzernamen ihrer Wahl ein."_s,
                    u"Wenn Sie kein Kennwort eingeben, ist ihre Passwortdatei ungeschützt. Wollen Sie fortfahren?"_s,
                    u"Ihre Kennwörter stimmen nicht überein, wiederholen Sie die Eingabe."_s, u"neues Passwort"_s});
}

} // namespace dialoge
