// Printing (Qt Print Support) and the update check's fetch (Qt Network) live in a module of their
// own, loaded on first use: the first window then does not wait for the dynamic linker to load and
// relocate their libraries (Kerberos, CUPS and the rest), which most sessions never use. These
// stand-ins implement the ports and load the module when they are first asked.
#pragma once

#include "plattform/abruf.h"
#include "plattform/drucker.h"

#include <QLibrary>
#include <QObject>
#include <QString>

#include <memory>

namespace gui {

// The module's file: beside the program in the build folder, or in the installed library folder.
QString dienstmodulPfad();

// The module, loaded on first use and kept loaded: the objects it made may live to the end.
class Dienstmodul final
{
public:
    explicit Dienstmodul(const QString& pfad = dienstmodulPfad());
    // The object a factory of the module makes; null with the reason in fehler.
    template <typename T> std::unique_ptr<T> erzeugen(const char* fabrik, QString& fehler)
    {
        const QFunctionPointer f = aufloesen(fabrik, fehler);
        return f ? std::unique_ptr<T>(reinterpret_cast<T* (*)()>(f)()) : nullptr;
    }

private:
    QFunctionPointer aufloesen(const char* name, QString& fehler);
    QLibrary m_modul;
    bool m_versucht = false;
};

class NachladenderDrucker final : public plattform::Drucker
{
public:
    explicit NachladenderDrucker(const QString& modulPfad = dienstmodulPfad());
    ~NachladenderDrucker() override;

    bool druckerVorhanden() override;
    plattform::DruckErgebnis drucken(const plattform::Druckdokument& dokument) override;
    plattform::DruckErgebnis pdfErzeugen(const plattform::Druckdokument& dokument, QByteArray& pdf) override;

private:
    plattform::Drucker* laden(QString& fehler);
    Dienstmodul m_modul;
    std::unique_ptr<plattform::Drucker> m_drucker;
};

class NachladenderAbruf final : public plattform::Abruf
{
public:
    explicit NachladenderAbruf(const QString& modulPfad = dienstmodulPfad());
    ~NachladenderAbruf() override;

    void abrufen(const QUrl& adresse, int zeitlimitMs, std::function<void(plattform::AbrufErgebnis)> fertig) override;

private:
    Dienstmodul m_modul;
    std::unique_ptr<plattform::Abruf> m_abruf;
    QObject m_kontext; // the answer when the module is missing is dropped with the port
};

} // namespace gui
