/*
 * Writes every line of tresoria-cli through one helper: data to standard output, and messages
 * prefixed with "tresoria-cli: " to standard error. A file-wide flag set by leiseSetzen lets
 * melden drop messages whose status is Erfolg.
 */
#include "meldungen.h"

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace cli {

const QString Geschuetzt = u"PROTECTED"_s;

namespace {

bool leiseAusgabe = false;

void schreiben(std::FILE* ziel, QString text)
{
    // A carriage return becomes a line break, so "a\rb" prints as two lines instead of overwriting
    // the start of the terminal line.
    text.replace(u'\r', u'\n');
    if (!text.endsWith(u'\n'))
        text += u'\n';
    const QByteArray b = text.toUtf8();
    std::fwrite(b.constData(), 1, size_t(b.size()), ziel);
}

} // namespace

void ausgabe(const QString& text)
{
    schreiben(stdout, text);
}

void leiseSetzen(bool leise)
{
    leiseAusgabe = leise;
}

int melden(const QString& text, int status)
{
    if (leiseAusgabe && status == Erfolg)
        return status;
    schreiben(stderr, u"tresoria-cli: "_s + text);
    return status;
}

int falscherAufruf(const QString& text)
{
    return melden(text + u"\nHilfe: tresoria-cli --help"_s, FalscherAufruf);
}

void unvollstaendigWarnen()
{
    melden(u"Warnung: Die Datei enthält beschädigte Zeichen oder Bytes nach dem letzten vollständigen Eintrag; "
           u"gelesen wurde, was lesbar ist."_s);
}

} // namespace cli
