#include "startablauf.h"

#include <QApplication>
#include <QBuffer>
#include <QEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QImageReader>
#include <QWidget>

#ifdef TRESORIA_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace app {

FontconfigVorlauf::FontconfigVorlauf()
#ifdef TRESORIA_FONTCONFIG
    : m_faden([] { FcInit(); })
#endif
{}

FontconfigVorlauf::~FontconfigVorlauf()
{
    warten();
}

void FontconfigVorlauf::warten()
{
    if (m_faden.joinable())
        m_faden.join();
}

Vorlauf::Vorlauf(const QFont& schrift, FontconfigVorlauf* fontconfig)
    : m_faden([schrift, fontconfig] {
          // In the order the window needs them: the menu bar comes first.
          // Bytes no built-in format claims: the reader asks every plugin, which loads them all.
          QByteArray nichts("\0\0\0\0", 4);
          QBuffer puffer(&nichts);
          puffer.open(QIODevice::ReadOnly);
          QImageReader(&puffer).canRead();
          if (fontconfig)
              fontconfig->warten(); // else both threads would read the configuration
          QFontDatabase::families();
          QFontMetrics(schrift).height();
      })
{}

Vorlauf::~Vorlauf()
{
    warten();
}

void Vorlauf::warten()
{
    if (m_faden.joinable())
        m_faden.join();
}

Nachlauf::Nachlauf(QWidget& fenster, int hoechstensMs) : m_fenster(fenster)
{
    m_frist.setSingleShot(true);
    connect(&m_frist, &QTimer::timeout, this, &Nachlauf::jetzt);
    m_frist.start(hoechstensMs);
    qApp->installEventFilter(this);
}

void Nachlauf::anhaengen(std::function<void()> arbeit)
{
    if (m_erledigt)
        arbeit();
    else
        m_arbeiten.push_back(std::move(arbeit));
}

void Nachlauf::jetzt()
{
    if (m_erledigt)
        return;
    m_erledigt = true;
    m_frist.stop();
    qApp->removeEventFilter(this);
    const std::vector<std::function<void()>> arbeiten = std::move(m_arbeiten);
    m_arbeiten.clear();
    for (const auto& arbeit : arbeiten)
        arbeit();
}

bool Nachlauf::eventFilter(QObject* objekt, QEvent* ereignis)
{
    if (m_erledigt || !objekt->isWidgetType())
        return false;
    const auto* widget = static_cast<QWidget*>(objekt);
    if (ereignis->type() == QEvent::Paint && widget->window() == &m_fenster && !m_angestossen) {
        // The paint goes on to the other widgets and to the screen in this same pass; the work
        // follows in the next turn of the event loop.
        m_angestossen = true;
        QTimer::singleShot(0, this, &Nachlauf::jetzt);
    } else if (ereignis->type() == QEvent::Show && widget->isWindow() && widget != &m_fenster) {
        jetzt();
    }
    return false;
}

} // namespace app
