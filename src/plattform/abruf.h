// The fetch port: an HTTP GET of a small text resource (the update server's version file) that
// never blocks the caller. The Qt side is gui/qtabruf.*; tests answer with a scripted double.
#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>

namespace plattform {

struct AbrufErgebnis
{
    bool ok = false;
    QByteArray daten;   // the body, when ok
    QString fehlerText; // why not, in German, when not ok
};

class Abruf
{
public:
    virtual ~Abruf() = default;
    // Starts fetching the address and returns at once. fertig is called exactly once, later, from
    // the event loop: with the body, or with the reason when the address is not http(s), the
    // server cannot be reached, answers with an error, sends a body larger than the
    // implementation's cap (a version file is a few bytes), or has not finished within zeitlimitMs
    // of this call (the whole fetch, however the bytes trickle in).
    // Nothing is called after the port is destroyed.
    virtual void abrufen(const QUrl& adresse, int zeitlimitMs, std::function<void(AbrufErgebnis)> fertig) = 0;
};

} // namespace plattform
