// The per-user settings store of the application "Tresoria": text values addressed by section
// and key, kept in one file under the XDG config directory (or where TRESORIA_EINSTELLUNGEN
// points). Sections and keys compare without regard to letter case and may hold any character
// (a key can be a full path after "UserLogin_"); the file encodes what would break a line.
// Every write replaces the file atomically with mode 0600; it reads the file again first and keeps
// what is there for every key this program has not written itself (a change by hand or by another
// copy of the program while this one runs is not lost). A missing, unreadable or damaged file
// yields the defaults.
#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

namespace plattform {

// A key of the settings store: its section and its name. The keys the program uses stand in
// namespace schluessel, beside the table of their defaults (einstellungen.cpp); keys that carry a
// path or a column number (UserLogin_…, roWidth_…) are made where they are used.
struct Schluessel
{
    QStringView sektion;
    QStringView name;
};

namespace schluessel {
inline constexpr Schluessel InitDir{u"Pfad", u"InitDir"};
inline constexpr Schluessel File{u"Pfad", u"File"};
inline constexpr Schluessel CheckLastName{u"Pfad", u"Check_LastName"};
inline constexpr Schluessel FontName{u"Font", u"FontName"};
inline constexpr Schluessel FontBold{u"Font", u"FontBold"};
inline constexpr Schluessel FontItalic{u"Font", u"FontItalic"};
inline constexpr Schluessel FontSize{u"Font", u"FontSize"};
inline constexpr Schluessel Autosize{u"Setup", u"Autosize"};
inline constexpr Schluessel CheckAutoLogin{u"Setup", u"Check_AutoLogin"};
inline constexpr Schluessel CheckNew{u"Setup", u"Check_New"};
inline constexpr Schluessel CheckPasswort{u"Setup", u"Check_Passwort"};
inline constexpr Schluessel FormFocus{u"Setup", u"Form_Focus"};
inline constexpr Schluessel MenueAnimation{u"Setup", u"Menü_Animation"};
inline constexpr Schluessel MenueHover{u"Setup", u"Menü_Hover"};
inline constexpr Schluessel MenueMinimize{u"Setup", u"Menü_Minimize"};
inline constexpr Schluessel RoListDoppelklick{u"Setup", u"RoList_Doppelklick"};
inline constexpr Schluessel View{u"Setup", u"View"};
inline constexpr Schluessel Vordergrund{u"Setup", u"Vordergrund"};
inline constexpr Schluessel AblageSekunden{u"Setup", u"Zwischenablage_Sekunden"};
inline constexpr Schluessel SperreAbmelden{u"Setup", u"Sperre_Abmelden"};
inline constexpr Schluessel EintippenHotkey{u"Setup", u"Eintippen_Hotkey"};
inline constexpr Schluessel EintippenHotkeyAn{u"Setup", u"Eintippen_Hotkey_An"};
inline constexpr Schluessel Height{u"Width", u"Height"};
inline constexpr Schluessel Width{u"Width", u"Width"};
inline constexpr Schluessel WindowState{u"Width", u"WindowState"};
} // namespace schluessel

class Einstellungen final
{
public:
    // $TRESORIA_EINSTELLUNGEN, else <XDG config>/Tresoria/Tresoria.ini
    static QString standardPfad();

    explicit Einstellungen(const QString& pfad = standardPfad());

    QString pfad() const { return m_pfad; }

    // The stored text, or vorgabe when the key was never written.
    QString lesen(QStringView sektion, QStringView schluessel, const QString& vorgabe) const;
    // The stored text, or the default of the settings table.
    QString lesen(QStringView sektion, QStringView schluessel) const;
    bool enthaelt(QStringView sektion, QStringView schluessel) const;
    QString lesen(Schluessel s) const { return lesen(s.sektion, s.name); }
    QString lesen(Schluessel s, const QString& vorgabe) const { return lesen(s.sektion, s.name, vorgabe); }
    std::optional<bool> flag(Schluessel s) const { return flag(s.sektion, s.name); }
    std::optional<int> ganzzahl(Schluessel s) const { return ganzzahl(s.sektion, s.name); }
    std::optional<double> zahl(Schluessel s) const { return zahl(s.sektion, s.name); }
    bool schreiben(Schluessel s, const QString& wert) { return schreiben(s.sektion, s.name, wert); }
    bool schreibenZahl(Schluessel s, int wert) { return schreibenZahl(s.sektion, s.name, wert); }

    // Typed reads: std::nullopt when the stored text does not convert.
    std::optional<bool> flag(QStringView sektion, QStringView schluessel) const;
    std::optional<int> ganzzahl(QStringView sektion, QStringView schluessel) const;
    std::optional<double> zahl(QStringView sektion, QStringView schluessel) const;

    // Writes and saves at once; false (with fehler()) when the file could not be written; the
    // value is then still held for this run.
    bool schreiben(QStringView sektion, QStringView schluessel, const QString& wert);
    bool schreibenFlag(QStringView sektion, QStringView schluessel, bool wert);
    bool schreibenZahl(QStringView sektion, QStringView schluessel, int wert);
    bool schreibenGroesse(QStringView sektion, QStringView schluessel, float wert);
    // Several values with one write of the file.
    bool schreibenMehrere(const std::vector<std::pair<std::pair<QString, QString>, QString>>& werte);

    // From sammeln() to sammelnBeenden() the values written are held and saved with one write at
    // the end: the start-up writes several values back before the window is shown, and saving
    // them can wait until the window is on the screen. Reads see the held values at once.
    void sammeln() { m_sammeln = true; }
    // Saves what was written meanwhile (nothing when nothing was); false as for schreiben().
    bool sammelnBeenden();

    QString fehler() const { return m_fehler; }

    // Conversions of the stored text forms.
    static QString flagText(bool wert) { return wert ? QStringLiteral("True") : QStringLiteral("False"); }
    static QString groesseText(float wert);

    // File form of the values (public for the fuzz target and tests).
    struct Eintrag
    {
        QString sektion;
        QString schluessel;
        QString wert;
    };
    static std::vector<Eintrag> parsen(QByteArrayView inhalt);
    static QByteArray serialisieren(const std::vector<Eintrag>& eintraege);

private:
    struct Wert
    {
        QString sektion; // as first written
        QString schluessel;
        QString wert;
        qsizetype reihenfolge;
    };
    static QString index(QStringView sektion, QStringView schluessel);
    void setzen(QStringView sektion, QStringView schluessel, const QString& wert);
    // setzen for a value this program writes: it stays this program's against the file.
    void schreibwertSetzen(QStringView sektion, QStringView schluessel, const QString& wert);
    // The file's entries; std::nullopt when it cannot be read or is too large to be ours.
    std::optional<std::vector<Eintrag>> dateiLesen() const;
    // Takes the file's values for every key this program has not written.
    void dateiUebernehmen();
    bool sichern();
    bool sichernOderSammeln();

    QString m_pfad;
    QHash<QString, Wert> m_werte;
    QSet<QString> m_geschrieben; // indexes of the keys written in this run
    qsizetype m_zaehler = 0;
    QString m_fehler;
    bool m_sammeln = false;
    bool m_gesammelt = false; // written while collecting, not yet saved
};

// The table of every setting with its default. Keys with a number or a path appended
// ("roWidth_3", "UserLogin_/pfad") are found by their prefix.
struct EinstellungsVorgabe
{
    QStringView sektion;
    QStringView schluessel;
    QStringView vorgabe;
};
const std::vector<EinstellungsVorgabe>& einstellungsTabelle();
// Default of a key; "InitDir" defaults to the current directory. Empty for an unknown key.
QString einstellungsVorgabe(QStringView sektion, QStringView schluessel);

} // namespace plattform
