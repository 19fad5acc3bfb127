// What tresoria-cli reads from the user: from a terminal with a prompt (passwords without echo),
// or line by line from standard input when that is a pipe or a file.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace cli {

class Eingabe final
{
public:
    Eingabe();

    bool terminal() const { return m_terminal; }

    // The next line (without its line end); std::nullopt at the end of the input.
    std::optional<QString> zeile(const QString& aufforderung);
    // A password: on a terminal without echo, otherwise the next line.
    std::optional<QString> passwort(const QString& aufforderung);
    // The rest of the input, up to the end, as bytes; std::nullopt when it is longer than grenze
    // (then nothing more is read).
    std::optional<QByteArray> rest(qint64 grenze);
    // A yes/no question, only on a terminal ("j" or "ja" answers yes).
    bool frage(const QString& text);

private:
    bool m_terminal;
};

} // namespace cli
