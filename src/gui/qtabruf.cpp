#include "qtabruf.h"

#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace gui {

namespace {

bool webSchema(const QUrl& adresse)
{
    const QString schema = adresse.scheme().toLower();
    return schema == u"http"_s || schema == u"https"_s;
}

QString sekunden(int ms)
{
    return QLocale(QLocale::German).toString(ms / 1000.0, 'g', 3);
}

// What happened to one fetch besides what the reply itself reports.
struct Lauf
{
    std::function<void(plattform::AbrufErgebnis)> fertig;
    QByteArray daten;
    QString abbruchGrund; // set when the fetch was aborted here (too large, too slow)
};

QString zuGross()
{
    return u"Die Versionsdatei ist größer als %1 KiB."_s.arg(QtAbruf::Hoechstgroesse / 1024);
}

} // namespace

QtAbruf::QtAbruf(QObject* eltern) : QObject(eltern) {}

void QtAbruf::abrufen(const QUrl& adresse, int zeitlimitMs, std::function<void(plattform::AbrufErgebnis)> fertig)
{
    if (!adresse.isValid() || !webSchema(adresse)) {
        // Answered from the event loop like every other outcome.
        QTimer::singleShot(0, this, [fertig, adresse] {
            fertig({false, {}, u"keine http- oder https-Adresse: "_s + adresse.toString()});
        });
        return;
    }
    QNetworkRequest anfrage(adresse);
    // Qt follows redirects only to http and https, and with this policy never from https down to
    // http; more than HoechstUmleitungen end the fetch with an error.
    anfrage.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    anfrage.setMaximumRedirectsAllowed(HoechstUmleitungen);
    // The network access is set up at the first fetch, not at the program's start.
    if (!m_netz) {
        QNetworkProxyFactory::setUseSystemConfiguration(true); // behind a proxy, the desktop's settings
        m_netz = new QNetworkAccessManager(this);
    }
    QNetworkReply* antwort = m_netz->get(anfrage);
    antwort->setReadBufferSize(Hoechstgroesse + 1); // Qt holds no more than the cap either
    auto lauf = std::make_shared<Lauf>();
    lauf->fertig = std::move(fertig);

    auto abbrechen = [antwort, lauf](const QString& grund) {
        if (!lauf->abbruchGrund.isEmpty() || antwort->isFinished())
            return;
        lauf->abbruchGrund = grund;
        lauf->daten.clear();
        antwort->abort();
    };
    // The limit counts from the request to the last byte: a server that trickles a byte now and
    // then does not hold the search open (Qt's transfer timeout would start again at every byte).
    // The timer belongs to the reply and ends with it.
    auto* uhr = new QTimer(antwort);
    uhr->setSingleShot(true);
    connect(uhr, &QTimer::timeout, antwort, [abbrechen, zeitlimitMs] {
        abbrechen(u"Der Update-Server hat nach %1 s nicht geantwortet."_s.arg(sekunden(zeitlimitMs)));
    });
    uhr->start(zeitlimitMs);
    // A body announced larger than the cap is not waited for (aborted from the event loop: Qt's
    // reply does not expect to be aborted while it reports its header).
    connect(antwort, &QNetworkReply::metaDataChanged, this, [antwort, lauf] {
        if (!lauf->abbruchGrund.isEmpty() ||
            antwort->header(QNetworkRequest::ContentLengthHeader).toLongLong() <= Hoechstgroesse)
            return;
        lauf->abbruchGrund = zuGross();
        QTimer::singleShot(0, antwort, [antwort] {
            if (!antwort->isFinished())
                antwort->abort();
        });
    });
    connect(antwort, &QNetworkReply::readyRead, this, [antwort, lauf, abbrechen] {
        if (!lauf->abbruchGrund.isEmpty())
            return;
        lauf->daten += antwort->read(Hoechstgroesse + 1 - lauf->daten.size());
        if (lauf->daten.size() > Hoechstgroesse)
            abbrechen(zuGross());
    });
    connect(antwort, &QNetworkReply::finished, this, [antwort, lauf] {
        antwort->deleteLater();
        if (lauf->abbruchGrund.isEmpty() && antwort->error() == QNetworkReply::NoError) {
            lauf->daten += antwort->read(Hoechstgroesse + 1 - lauf->daten.size());
            if (lauf->daten.size() > Hoechstgroesse || antwort->bytesAvailable() > 0)
                lauf->abbruchGrund = zuGross();
        }
        plattform::AbrufErgebnis ergebnis;
        const int status = antwort->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (!lauf->abbruchGrund.isEmpty()) {
            ergebnis.fehlerText = lauf->abbruchGrund;
        } else if (antwort->error() == QNetworkReply::TooManyRedirectsError ||
                   antwort->error() == QNetworkReply::InsecureRedirectError ||
                   antwort->error() == QNetworkReply::ProtocolUnknownError) {
            ergebnis.fehlerText = u"Der Umleitung des Update-Servers wird nicht gefolgt: "_s + antwort->errorString();
        } else if (status != 0 && (status < 200 || status > 299)) {
            ergebnis.fehlerText = u"Der Update-Server antwortet mit HTTP-Status %1."_s.arg(status);
        } else if (antwort->error() != QNetworkReply::NoError) {
            ergebnis.fehlerText = u"Der Update-Server ist nicht erreichbar: "_s + antwort->errorString();
        } else {
            ergebnis.ok = true;
            ergebnis.daten = std::move(lauf->daten);
        }
        // The function is called once: the reply finishes once.
        const auto rueckruf = std::move(lauf->fertig);
        rueckruf(ergebnis);
    });
}

} // namespace gui
