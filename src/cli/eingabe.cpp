#include "eingabe.h"

#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace cli {

namespace {

termios g_gesichert;
bool g_echoAus = false;

void echoWiederherstellen()
{
    if (g_echoAus) {
        tcsetattr(STDIN_FILENO, TCSANOW, &g_gesichert);
        g_echoAus = false;
    }
}

extern "C" void beiAbbruch(int signal)
{
    if (g_echoAus)
        tcsetattr(STDIN_FILENO, TCSANOW, &g_gesichert);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void aufforderungZeigen(const QString& text)
{
    const QByteArray b = text.toUtf8();
    std::fwrite(b.constData(), 1, size_t(b.size()), stderr);
    std::fflush(stderr);
}

// No line that tresoria-cli reads (a password, a user name, a field) comes near this; a longer
// one (a file or a stream without line ends fed in by mistake) is not gathered into memory.
constexpr std::size_t HoechsteZeile = 64 * 1024;

// The next line without its line end (and a CR before it); std::nullopt at the end of the input
// or for a line over the limit, after which nothing more is read.
std::optional<QString> zeileLesen()
{
    std::string z;
    bool etwas = false;
    for (int c = std::cin.get(); c != std::char_traits<char>::eof(); c = std::cin.get()) {
        etwas = true;
        if (c == '\n')
            break;
        if (z.size() >= HoechsteZeile) {
            std::cin.setstate(std::ios::failbit);
            aufforderungZeigen(u"tresoria-cli: Eine Zeile der Eingabe ist länger als %1 Zeichen; die Eingabe wird "
                               u"nicht weiter gelesen.\n"_s.arg(HoechsteZeile));
            return std::nullopt;
        }
        z.push_back(char(c));
    }
    if (!etwas)
        return std::nullopt;
    if (!z.empty() && z.back() == '\r')
        z.pop_back();
    return QString::fromUtf8(z.data(), qsizetype(z.size()));
}

} // namespace

Eingabe::Eingabe() : m_terminal(isatty(STDIN_FILENO) != 0) {}

std::optional<QString> Eingabe::zeile(const QString& aufforderung)
{
    if (m_terminal)
        aufforderungZeigen(aufforderung);
    return zeileLesen();
}

std::optional<QString> Eingabe::passwort(const QString& aufforderung)
{
    if (!m_terminal)
        return zeile(aufforderung);
    aufforderungZeigen(aufforderung);
    if (tcgetattr(STDIN_FILENO, &g_gesichert) == 0) {
        termios ohneEcho = g_gesichert;
        ohneEcho.c_lflag &= ~tcflag_t(ECHO);
        std::signal(SIGINT, beiAbbruch);
        std::signal(SIGTERM, beiAbbruch);
        g_echoAus = tcsetattr(STDIN_FILENO, TCSANOW, &ohneEcho) == 0;
    }
    std::optional<QString> z = zeileLesen();
    echoWiederherstellen();
    aufforderungZeigen(u"\n"_s);
    return z;
}

std::optional<QByteArray> Eingabe::rest(qint64 grenze)
{
    QByteArray daten;
    char stueck[64 * 1024];
    while (std::cin.read(stueck, sizeof stueck) || std::cin.gcount() > 0) {
        if (daten.size() + std::cin.gcount() > grenze)
            return std::nullopt;
        daten.append(stueck, qsizetype(std::cin.gcount()));
    }
    return daten;
}

bool Eingabe::frage(const QString& text)
{
    if (!m_terminal)
        return false;
    const auto antwort = zeile(text + u" (j/n) "_s);
    if (!antwort)
        return false;
    const QString a = antwort->trimmed().toLower();
    return a == u"j"_s || a == u"ja"_s || a == u"y"_s || a == u"yes"_s;
}

} // namespace cli
