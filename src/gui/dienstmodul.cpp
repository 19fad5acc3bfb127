/*
 * Forwards printing and fetching to objects made by the factories of a separately loaded module,
 * so the module is only loaded when one of them is first needed. Dienstmodul loads the library on
 * its first lookup, resolves a factory by name and wraps the object it returns.
 * NachladenderDrucker and NachladenderAbruf each create their object on the first call and keep it
 * for every later call. When the module cannot be loaded, or a factory is missing, each call
 * returns a failed result whose text comes from aufloesen.
 */
#include "dienstmodul.h"

#include "plattform/beschaeftigung.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace gui {

namespace {

const QString Modulname = u"tresoria-dienste.so"_s;

} // namespace

QString dienstmodulPfad()
{
    const QString programmOrdner = QCoreApplication::applicationDirPath();
    const QString nebenan = programmOrdner + u'/' + Modulname;
    if (QFileInfo::exists(nebenan))
        return nebenan;
    // The fallback path is the program folder joined with the TRESORIA_MODULORDNER literal;
    // cleanPath folds any "." or ".." parts so the error message shows a plain path.
    return QDir::cleanPath(programmOrdner + u"/" TRESORIA_MODULORDNER u"/"_s + Modulname);
}

Dienstmodul::Dienstmodul(const QString& pfad) : m_modul(pfad)
{
    // The library stays mapped even after this QLibrary is destroyed, so the code of objects the
    // module created remains valid until the process ends.
    m_modul.setLoadHints(QLibrary::PreventUnloadHint);
}

QFunctionPointer Dienstmodul::aufloesen(const char* name, QString& fehler)
{
    // Loading is tried only once; after a failed load, each later lookup reports the same
    // errorString without trying again.
    if (!m_versucht) {
        m_versucht = true;
        m_modul.load();
    }
    const QFunctionPointer f = m_modul.isLoaded() ? m_modul.resolve(name) : nullptr;
    // Every lookup that fails fills fehler, both when the library is not loaded and when the
    // symbol is absent.
    if (!f)
        fehler = u"Das Programmmodul „%1“ fehlt oder ist beschädigt (%2). Bitte installieren Sie Tresoria neu."_s.arg(
            QDir::toNativeSeparators(m_modul.fileName()), m_modul.errorString());
    return f;
}

NachladenderDrucker::NachladenderDrucker(const QString& modulPfad) : m_modul(modulPfad) {}
NachladenderDrucker::~NachladenderDrucker() = default;

plattform::Drucker* NachladenderDrucker::laden(QString& fehler)
{
    // A failed creation leaves m_drucker null, so the next call looks the factory up again.
    if (!m_drucker)
        m_drucker = m_modul.erzeugen<plattform::Drucker>("tresoria_drucker_erzeugen", fehler);
    return m_drucker.get();
}

bool NachladenderDrucker::druckerVorhanden()
{
    QString fehler;
    plattform::Drucker* d = laden(fehler);
    // Without a module this simply answers false, and the reason in fehler is dropped.
    return d && d->druckerVorhanden();
}

plattform::DruckErgebnis NachladenderDrucker::drucken(const plattform::Druckdokument& dokument)
{
    QString fehler;
    if (plattform::Drucker* d = laden(fehler))
        return d->drucken(dokument);
    return {false, fehler};
}

plattform::DruckErgebnis NachladenderDrucker::pdfErzeugen(const plattform::Druckdokument& dokument, QByteArray& pdf)
{
    QString fehler;
    if (plattform::Drucker* d = laden(fehler))
        return d->pdfErzeugen(dokument, pdf);
    return {false, fehler};
}

NachladenderAbruf::NachladenderAbruf(const QString& modulPfad) : m_modul(modulPfad) {}
NachladenderAbruf::~NachladenderAbruf() = default;

void NachladenderAbruf::abrufen(const QUrl& adresse, int zeitlimitMs,
                                std::function<void(plattform::AbrufErgebnis)> fertig)
{
    // The answer waits for work on another thread, as timers do: it may show a message box.
    fertig = [fertig = std::move(fertig)](plattform::AbrufErgebnis ergebnis) {
        plattform::beschaeftigung::nachher(nullptr, [fertig, ergebnis = std::move(ergebnis)] { fertig(ergebnis); });
    };
    // The wrapped fertig is what both branches below receive, so the module's answer and the
    // fallback answer both arrive through nachher.
    QString fehler;
    if (!m_abruf)
        m_abruf = m_modul.erzeugen<plattform::Abruf>("tresoria_abruf_erzeugen", fehler);
    if (m_abruf) {
        m_abruf->abrufen(adresse, zeitlimitMs, std::move(fertig));
        return;
    }
    // As the port promises: the answer comes later, from the event loop, and never after the port is gone.
    QTimer::singleShot(0, &m_kontext, [fertig = std::move(fertig), fehler] { fertig({false, {}, fehler}); });
}

} // namespace gui
