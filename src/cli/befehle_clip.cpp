// clip: one field of an entry onto the desktop's clipboard for some seconds. tresoria-cli links
// Qt Core alone and needs no display for its other verbs; the clipboard is held by the small
// helper tresoria-ablage (xcb and libwayland-client alone), which this process becomes once the field is chosen: the
// value goes to it through a pipe on its standard input, never on its command line.
#include "anmeldung.h"
#include "ausgabe.h"
#include "befehle.h"
#include "feldnamen.h"
#include "meldungen.h"

#include "passwortdatei/spalte.h"
#include "plattform/einstellungen.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>

#include <cerrno>
#include <cstring>
#include <optional>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;
using passwortdatei::Spalte;

namespace cli {

namespace {

QString helferPfad()
{
    const QString ordner = QCoreApplication::applicationDirPath();
    for (const QString& pfad :
         QStringList{ordner + u"/tresoria-ablage"_s,
                     ordner + u"/"_s + QStringLiteral(TRESORIA_ABLAGE_RELATIV "/tresoria-ablage")}) {
        if (QFileInfo(pfad).isExecutable())
            return QFileInfo(pfad).absoluteFilePath();
    }
    return QStringLiteral(TRESORIA_ABLAGE_ORDNER "/tresoria-ablage");
}

// Runs "tresoria-ablage --pruefen", whose message (if any) goes to standard error as it is.
bool helferKannHalten(const QString& helfer)
{
    QProcess pruefung;
    pruefung.setProcessChannelMode(QProcess::ForwardedChannels);
    pruefung.setStandardInputFile(QProcess::nullDevice());
    pruefung.start(helfer, {u"--pruefen"_s});
    if (!pruefung.waitForFinished(10000)) {
        pruefung.kill();
        pruefung.waitForFinished();
        melden(u"%1 antwortet nicht; die Zwischenablage ist nicht erreichbar."_s.arg(helfer));
        return false;
    }
    return pruefung.exitStatus() == QProcess::NormalExit && pruefung.exitCode() == 0;
}

} // namespace

namespace befehl {

int clip(const Argumente& a, Eingabe& eingabe)
{
    const QString feld = a.hat(optionen::AblageFeld) ? a.wert(optionen::AblageFeld) : u"password"_s;
    const std::optional<Spalte> spalte = feldFinden(feld);
    if (!spalte || *spalte == Spalte::Datum)
        return falscherAufruf(u"Unbekanntes Feld „%1“. Möglich sind: %2."_s.arg(
            sicher(feld), feldListe([](Spalte s) { return s != Spalte::Datum; })));
    int sekunden = plattform::Einstellungen().ganzzahl(plattform::schluessel::AblageSekunden).value_or(30);
    if (a.hat(optionen::Sekunden)) {
        bool ok = false;
        sekunden = a.wert(optionen::Sekunden).toInt(&ok);
        if (!ok || sekunden < 0 || sekunden > 86400)
            return falscherAufruf(u"--timeout erwartet eine Zahl von 0 bis 86400."_s);
    }
    sekunden = std::clamp(sekunden, 0, 86400);
    // Asked before the master password, so that nobody types it in vain: the helper says whether
    // this session's clipboard can be held (Wayland with data-control, or X11), or why not.
    const QString helfer = helferPfad();
    if (!QFileInfo(helfer).isExecutable())
        return melden(u"Das Hilfsprogramm %1 fehlt; die Zwischenablage ist nicht erreichbar."_s.arg(helfer));
    if (!helferKannHalten(helfer))
        return Fehler;

    passwortdatei::Zeile zeile;
    int index = -1;
    if (const int status = anmeldenUndFinden(a, eingabe, passwortdatei::DatumsFormat(), zeile, index); status != Erfolg)
        return status;
    const QByteArray wert = zeile[*spalte].toUtf8();
    if (wert.isEmpty())
        return melden(u"Das Feld %1 ist leer; die Zwischenablage bleibt, wie sie ist."_s.arg(feld));

    int rohr[2];
    if (::pipe(rohr) != 0)
        return melden(
            u"Die Zwischenablage ist nicht erreichbar: %1"_s.arg(QString::fromLocal8Bit(std::strerror(errno))));
    // A field holds at most 150 characters: it fits the pipe whole before the helper reads it.
    const bool geschrieben = ::write(rohr[1], wert.constData(), std::size_t(wert.size())) == wert.size();
    ::close(rohr[1]);
    if (!geschrieben || ::dup2(rohr[0], STDIN_FILENO) < 0)
        return melden(u"Die Zwischenablage ist nicht erreichbar."_s);
    ::close(rohr[0]);
    const QString hinweis = sekunden > 0
                                ? u"In der Zwischenablage für %1 Sekunden (Strg+C leert sie früher)."_s.arg(sekunden)
                                : u"In der Zwischenablage, bis etwas anderes kopiert wird."_s;
    melden(hinweis, Erfolg);
    std::fflush(nullptr);
    const QByteArray programm = QFile::encodeName(helfer);
    const QByteArray zahl = QByteArray::number(sekunden);
    char* const argumente[] = {const_cast<char*>(programm.constData()), const_cast<char*>(zahl.constData()), nullptr};
    ::execv(programm.constData(), argumente);
    return melden(u"%1 ließ sich nicht starten: %2"_s.arg(helfer, QString::fromLocal8Bit(std::strerror(errno))));
}

} // namespace befehl

} // namespace cli
