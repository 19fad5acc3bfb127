// What tresoria-cli writes to a terminal or a pipe, built straight into one large UTF-8 buffer
// (no text object per field) and written in blocks. Cell contents come from a file that someone
// else may have written, so control characters in them are shown escaped ("\n", "\t", "\x1b")
// and can neither fake rows nor send escape sequences to the terminal.
#pragma once

#include <QByteArray>
#include <QStringView>

#include <cstdio>
#include <string_view>

namespace cli {

class Ausgabe final
{
public:
    explicit Ausgabe(std::FILE* ziel);
    ~Ausgabe();
    Ausgabe(const Ausgabe&) = delete;
    Ausgabe& operator=(const Ausgabe&) = delete;

    // Text with control characters escaped.
    Ausgabe& text(QStringView text);
    // The same with a backslash escaped too ("\\"), so that no two values look alike.
    Ausgabe& eindeutig(QStringView text);
    // The text's UTF-8, byte for byte, for a value a script asked for.
    Ausgabe& unveraendert(QStringView text);
    // A JSON string literal with its quotes.
    Ausgabe& json(QStringView text);
    // Bytes of the program's own, unchanged (ASCII or UTF-8).
    Ausgabe& roh(const char* text);
    Ausgabe& roh(std::string_view text);
    Ausgabe& roh(char zeichen);
    Ausgabe& zahl(long long wert);
    void leeren();

private:
    void platz(qsizetype laenge);
    template <typename F> void zeichenSchreiben(QStringView text, F&& schreiben);

    std::FILE* m_ziel;
    QByteArray m_puffer;
};

// The text with control characters escaped, for messages that name a cell's content.
QString sicher(QStringView text);

} // namespace cli
