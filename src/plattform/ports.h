// The ports through which the models reach the user and the outside world in the middle of a
// flow: message boxes, the open-file dialog, the login dialog, the clock. The Qt implementations
// live in gui/qtdialoge.*; tests script them.
#pragma once

#include <QDateTime>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace plattform {

enum class Symbol { Keins, Kritisch, Frage, Ausrufezeichen, Information };
enum class Knoepfe { Ok, OkAbbrechen, JaNein, JaNeinAbbrechen };
enum class Antwort { Ok, Abbrechen, Ja, Nein };

// The application title, shown by message boxes without a title of their own.
inline QString anwendungsTitel()
{
    return QStringLiteral("Passwörter");
}

struct Meldung
{
    QString text;  // shown as plain text, tags and all; a single carriage return is a line break
    QString titel; // empty: the application title
    Symbol symbol = Symbol::Keins;
    Knoepfe knoepfe = Knoepfe::Ok;
    Antwort standard = Antwort::Ok;
};

// A font as the settings store it (section Font).
struct Schrift
{
    QString familie = QStringLiteral("MS Sans Serif");
    int groesse = 8; // points
    bool fett = false;
    bool kursiv = false;
    bool operator==(const Schrift&) const = default;
};

// The model of a dialog: what its controls hold, its checks and its result. The Dialoge port
// shows any of them; which window belongs to which model is the GUI's business.
class DialogModell
{
public:
    virtual ~DialogModell() = default;
    // The window was closed other than by the dialog's own buttons (its close box, Escape, the
    // window manager, the session ending); a dialog that is not closed yet counts as cancelled.
    virtual void fensterGeschlossen() = 0;
};

class Dialoge
{
public:
    virtual ~Dialoge() = default;
    virtual Antwort zeigen(const Meldung& meldung) = 0;
    // Full path of an existing file, or std::nullopt when cancelled.
    virtual std::optional<QString> dateiOeffnen(const QString& titel, const QString& filter,
                                                const QString& startordner) = 0;
    // Full path for a new file (the desktop's save dialog asks before an existing file is chosen
    // unless vorhandeneFragen is false, when the caller asks itself; the file itself is not
    // touched), or std::nullopt when cancelled. gewaehlterFilter, when given, receives the entry of
    // filter that was chosen as the file type.
    virtual std::optional<QString> dateiSpeichern(const QString& titel, const QString& filter,
                                                  const QString& startordner, bool vorhandeneFragen = true,
                                                  QString* gewaehlterFilter = nullptr) = 0;
    // The desktop's font dialog, starting at the given font; std::nullopt when cancelled.
    virtual std::optional<Schrift> schriftWaehlen(const Schrift& start) = 0;
    // Shows the dialog for the model modally; returns when it has closed, after the model has been
    // told that its window closed.
    virtual void zeigen(DialogModell& modell) = 0;
    // Shows the dialog for the model without waiting; the window keeps the model while it is
    // open. A dialog of the same type that is still open is brought forward instead and keeps
    // its own model.
    virtual void nebenherZeigen(std::shared_ptr<DialogModell> modell) = 0;
    // Closes every dialog of a model that is open (modal or not) as its close box would: each
    // counts as cancelled, nothing it holds is saved. A modal one returns to its caller once the
    // event loop runs again.
    virtual void alleSchliessen() = 0;
    // Runs arbeit, which touches no window and asks nothing, on another thread and returns when it
    // has ended. Meanwhile the windows are drawn, the active one shows zeile and that it is busy,
    // input to any window is dropped, and timers and outside requests wait (beschaeftigung.h).
    virtual void beschaeftigt(const QString& zeile, const std::function<void()>& arbeit)
    {
        static_cast<void>(zeile);
        arbeit();
    }
    // The same when langsam holds (a key to derive, a cipher to run), else arbeit right here:
    // a plain file's work is too quick to show a busy state for.
    void beschaeftigtWenn(bool langsam, const QString& zeile, const std::function<void()>& arbeit)
    {
        if (langsam)
            beschaeftigt(zeile, arbeit);
        else
            arbeit();
    }
};

// The desktop's clipboard: plain text only. What the program puts there is a secret: the desktop
// side marks it so that clipboard histories do not keep it.
class Zwischenablage
{
public:
    virtual ~Zwischenablage() = default;
    virtual void setzen(const QString& text) = 0;
    // Empties the clipboard if it still holds what setzen put there last; leaves what another
    // program put there since.
    virtual void eigenesLeeren() {}
};

// The desktop's opener for addresses (the web browser, the mail program). It is handed only
// addresses that passed dialoge::webadresseZumOeffnen.
class Oeffner
{
public:
    virtual ~Oeffner() = default;
    virtual void oeffnen(const QUrl& adresse) = 0;
};

class Uhr
{
public:
    virtual ~Uhr() = default;
    virtual QDateTime jetzt() const = 0;
};

class SystemUhr final : public Uhr
{
public:
    QDateTime jetzt() const override { return QDateTime::currentDateTime(); }
};

// Repeating timers of the models (the status bar's clock, the minute counter): the Qt side runs
// them on the event loop, the test double advances time on demand.
class Zeitgeber
{
public:
    virtual ~Zeitgeber() = default;
    // Calls aufruf every intervallMs from now on.
    virtual void wiederholen(int intervallMs, std::function<void()> aufruf) = 0;
};

// A window as the flows need it: to bring it forward and keep it on top (ImVordergrund), to hide
// it while an entry is edited and show it again.
class Fenster
{
public:
    virtual ~Fenster() = default;
    virtual void aktivieren() = 0;
    virtual void obenHalten(bool oben) = 0;
    virtual void verstecken() = 0;
    virtual void zeigen() = 0;
};

} // namespace plattform
