// The Qt side of the fetch port: an HTTP(S) GET with QNetworkAccessManager, asynchronous, with a
// time limit for the whole fetch, redirects only to http/https (never from https down to http) and a cap on
// the size of the body. Used by the update check for its version file.
#pragma once

#include "plattform/abruf.h"

#include <QObject>

class QNetworkAccessManager;

namespace gui {

class QtAbruf final : public QObject, public plattform::Abruf
{
public:
    // A version file is a few bytes; anything larger is refused.
    static constexpr qint64 Hoechstgroesse = 64 * 1024;
    static constexpr int HoechstUmleitungen = 5;

    // Destroying it ends the fetches that still run without calling their functions: QObject
    // drops its connections before it deletes the manager and its replies.
    explicit QtAbruf(QObject* eltern = nullptr);

    void abrufen(const QUrl& adresse, int zeitlimitMs, std::function<void(plattform::AbrufErgebnis)> fertig) override;

private:
    QNetworkAccessManager* m_netz = nullptr;
};

} // namespace gui
