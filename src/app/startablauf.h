// What the start of the program does around the main window so that the window is on the screen
// early: fonts and image plugins are prepared on a second thread while the window is built, and the
// work its first picture does not need (Qt's German texts, icons from the desktop's theme, saving
// the settings written during the start-up) runs after that picture.
#pragma once

#include <QFont>
#include <QObject>
#include <QTimer>

#include <functional>
#include <thread>
#include <vector>

class QWidget;

namespace app {

// Reads fontconfig's configuration (some 60 files, ~6 ms) on a thread of its own from the very
// start of the program, while Qt starts: Qt's font database later finds it read. Create it before
// the application object; it needs no Qt and waits for its thread when destroyed.
class FontconfigVorlauf final
{
public:
    FontconfigVorlauf();
    ~FontconfigVorlauf();
    FontconfigVorlauf(const FontconfigVorlauf&) = delete;
    FontconfigVorlauf& operator=(const FontconfigVorlauf&) = delete;

    void warten();

private:
    std::thread m_faden;
};

// Prepares on a thread of its own what the building of the window would otherwise wait for: Qt's
// font database (fontconfig's configuration and the list of fonts) with the program's font and its
// substitutes resolved, and Qt's image format plugins (the menu bar reads an image of the style,
// and reading one loads every plugin to ask it). The window's first text measurement and its menu
// bar then find them ready: the font database, the substitutes and the plugins are shared between
// threads and guarded by Qt (QFontDatabase and QImageReader are thread-safe; a plugin loaded on
// another thread is moved to the main thread); only a thread's font engines stay its own.
// Waits for the thread when destroyed: create it after the application object.
class Vorlauf final
{
public:
    // fontconfig: waited for before the font database is filled (none when null).
    Vorlauf(const QFont& schrift, FontconfigVorlauf* fontconfig);
    ~Vorlauf();
    Vorlauf(const Vorlauf&) = delete;
    Vorlauf& operator=(const Vorlauf&) = delete;

    void warten();

private:
    std::thread m_faden;
};

// Work for after the window's first picture. It runs once: right after the window's first paint
// has been put on the screen; earlier, when another window is about to be shown first (a dialog
// of the start-up needs Qt's texts); or after the given interval when the window is never
// painted.
class Nachlauf final : public QObject
{
public:
    explicit Nachlauf(QWidget& fenster, int hoechstensMs = 1000);

    // Runs at once when the time has already come.
    void anhaengen(std::function<void()> arbeit);
    // Runs what waits now (the program ends before the window was painted, or a test).
    void jetzt();
    bool erledigt() const { return m_erledigt; }

protected:
    bool eventFilter(QObject* objekt, QEvent* ereignis) override;

private:
    QWidget& m_fenster;
    QTimer m_frist;
    std::vector<std::function<void()>> m_arbeiten;
    bool m_erledigt = false;
    bool m_angestossen = false;
};

} // namespace app
