// Command-line parsing of tresoria-cli: a verb, its positional arguments and its options, each
// verb with its own German help text.
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace cli {

struct OptionsBeschreibung
{
    QString lang;     // without the leading "--"
    QChar kurz;       // 0 when there is none
    QString wertName; // empty for a switch
    QString hilfe;
};

struct Argumente;
class Eingabe;
// A verb's work: the exit status (0 success, 1 failure, 2 wrong usage).
using Befehl = int (*)(const Argumente&, Eingabe&);

struct VerbBeschreibung
{
    QString name;
    QString aufruf; // usage after "tresoria-cli "
    QString beschreibung;
    int minPositionen = 0;
    int maxPositionen = 0;
    QList<OptionsBeschreibung> optionen;
    Befehl ausfuehren = nullptr;
};

// The verbs' work, in befehle.cpp; the table of verbs names each beside its help.
namespace befehl {
int dbCreate(const Argumente& a, Eingabe& eingabe);
int dbInfo(const Argumente& a, Eingabe& eingabe);
int ls(const Argumente& a, Eingabe& eingabe);
int show(const Argumente& a, Eingabe& eingabe);
int add(const Argumente& a, Eingabe& eingabe);
int edit(const Argumente& a, Eingabe& eingabe);
int rm(const Argumente& a, Eingabe& eingabe);
int search(const Argumente& a, Eingabe& eingabe);
int passwd(const Argumente& a, Eingabe& eingabe);
int generate(const Argumente& a, Eingabe& eingabe);
// befehle_passwoerter.cpp
int passphrase(const Argumente& a, Eingabe& eingabe);
int pruefen(const Argumente& a, Eingabe& eingabe);
int clip(const Argumente& a, Eingabe& eingabe); // befehle_clip.cpp
// befehle_umzug.cpp
int importieren(const Argumente& a, Eingabe& eingabe);
int exportieren(const Argumente& a, Eingabe& eingabe);
int convert(const Argumente& a, Eingabe& eingabe); // befehle_krypto.cpp
} // namespace befehl

struct Argumente
{
    QString verb;
    QStringList positionen;
    QHash<QString, QString> werte;         // option -> value (switches: empty text); the last one given
    QHash<QString, QStringList> alleWerte; // option -> every value, for options given more than once
    bool hilfe = false;
    bool leise = false;   // -q/--quiet: no informational messages on standard error
    bool version = false; // --version or -V in place of a verb
    QString fehler;       // wrong usage, empty when fine

    bool hat(const QString& option) const { return werte.contains(option); }
    QString wert(const QString& option) const { return werte.value(option); }
    QStringList werteVon(const QString& option) const { return alleWerte.value(option); }
};

const QList<VerbBeschreibung>& verben();
const VerbBeschreibung* verbFinden(const QString& name);

Argumente parsen(const QStringList& argumente); // without the program name
QString hilfeText();                            // for the whole tool
QString hilfeText(const VerbBeschreibung& verb);
QString versionText(); // "tresoria-cli 1.3.12" and a line break

} // namespace cli
