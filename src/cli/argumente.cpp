/*
 * Turns the command line, without the program name, into an Argumente. --version or -V counts only
 * as the first word, and help counts there or as an option anywhere. Otherwise the first word must
 * name a verb of the table, and each later word becomes a position or a value of an option listed
 * in that verb's entry. parsen stops at the first wrong usage, leaving its message in fehler, and
 * it checks the count of positions last and not at all with help.
 */
#include "argumente.h"

#include "verben.h"

using namespace Qt::Literals::StringLiterals;

namespace cli {

namespace {

// Whether name (without "--") is the option's long spelling or the one it had before.
bool heisst(QStringView name, const Option& option)
{
    // Without the isEmpty test, an option with no former spelling would match the empty name left
    // by "--=x".
    return name == option.lang || (!option.frueher.isEmpty() && name == option.frueher);
}

// Whether arg is the option in its long or short spelling.
bool ist(const QString& arg, const Option& option)
{
    // The short form matches only as exactly two characters: "-u" does, "-ubob" does not, and
    // parsen splits off attached values itself.
    return (arg.startsWith(u"--"_s) && heisst(QStringView(arg).mid(2), option)) ||
           (!option.kurz.isNull() && arg.size() == 2 && arg.at(0) == u'-' && arg.at(1) == option.kurz);
}

} // namespace

// Options are keyed by address, so only the Option objects themselves are found; with help or
// version beschreibung stays null and nothing is asserted.
const QStringList* Argumente::werte(const Option& option) const
{
    // A verb reads only the options its entry in the table accepts.
    Q_ASSERT_X(!beschreibung || beschreibung->angebot(option), "cli::Argumente",
               "the verb reads an option its entry does not list");
    const auto it = gegeben.constFind(&option);
    return it == gegeben.cend() ? nullptr : &*it;
}

QString Argumente::wert(const WertOption& option) const
{
    const QStringList* w = werte(option);
    // An option that is present has at least one value, since parsen appends one per occurrence; a
    // switch gives an empty text.
    return w ? w->last() : QString();
}

QStringList Argumente::werteVon(const WertOption& option) const
{
    const QStringList* w = werte(option);
    return w ? *w : QStringList();
}

Argumente parsen(const QStringList& argumente)
{
    Argumente a;
    if (argumente.isEmpty()) {
        a.fehler = u"Es fehlt ein Befehl."_s;
        return a;
    }
    // The word after help names the verb to explain; anything further is ignored and nothing is
    // checked.
    if (ist(argumente.first(), optionen::Hilfe) || argumente.first() == u"help"_s) {
        a.hilfe = true;
        if (argumente.size() > 1)
            a.verb = argumente.at(1);
        return a;
    }
    if (argumente.first() == u"--version"_s || argumente.first() == u"-V"_s) {
        a.version = true;
        return a;
    }
    a.verb = argumente.first();
    const VerbBeschreibung* verb = verbFinden(a.verb);
    if (!verb) {
        a.fehler = u"Unbekannter Befehl „%1“."_s.arg(a.verb);
        return a;
    }
    a.beschreibung = verb;
    bool nurPositionen = false;
    for (qsizetype i = 1; i < argumente.size(); ++i) {
        const QString& arg = argumente.at(i);
        // After "--" every word is a position, and so is a lone "-" or any word not starting with
        // '-'.
        if (nurPositionen || arg == u"-"_s || !arg.startsWith(u'-')) {
            a.positionen << arg;
            continue;
        }
        if (arg == u"--"_s) {
            nurPositionen = true;
            continue;
        }
        // Help and quiet work with every verb without being listed in its entry, and they are not
        // stored in gegeben.
        if (ist(arg, optionen::Hilfe)) {
            a.hilfe = true;
            continue;
        }
        if (ist(arg, optionen::Leise)) {
            a.leise = true;
            continue;
        }
        QString name;
        QString wert;
        bool wertDabei = false;
        const Option* option = nullptr;
        if (arg.startsWith(u"--"_s)) {
            name = arg.mid(2);
            const qsizetype gleich = name.indexOf(u'=');
            // The value starts after the first '=', so "--label=a=b" gives the name label and the
            // value a=b.
            if (gleich >= 0) {
                wert = name.mid(gleich + 1);
                name.truncate(gleich);
                wertDabei = true;
            }
            // Only this verb's options are matched; when several match, the last one in the table
            // wins.
            for (const Angebot& o : verb->optionen) {
                if (heisst(name, *o.option))
                    option = o.option;
            }
        } else {
            for (const Angebot& o : verb->optionen) {
                if (!o.option->kurz.isNull() && arg.size() >= 2 && o.option->kurz == arg.at(1))
                    option = o.option;
            }
            // Anything after the letter is an attached value: "-ubob" is -u with bob.
            if (option && arg.size() > 2) {
                wert = arg.mid(2);
                wertDabei = true;
            }
        }
        if (!option) {
            a.fehler = u"Unbekannte Option „%1“ für %2."_s.arg(arg, verb->name);
            return a;
        }
        if (option->wertName.isEmpty()) {
            if (wertDabei) {
                a.fehler = u"Die Option --%1 nimmt keinen Wert."_s.arg(option->lang);
                return a;
            }
        } else if (!wertDabei) {
            if (i + 1 >= argumente.size()) {
                a.fehler = u"Der Option --%1 fehlt ihr Wert %2."_s.arg(option->lang, option->wertName);
                return a;
            }
            wert = argumente.at(++i);
        }
        a.gegeben[option] << wert;
    }
    if (!a.hilfe && (a.positionen.size() < verb->minPositionen || a.positionen.size() > verb->maxPositionen))
        a.fehler = u"Aufruf: tresoria-cli %1"_s.arg(verb->aufruf);
    return a;
}

} // namespace cli
