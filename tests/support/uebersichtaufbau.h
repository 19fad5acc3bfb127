// The main window's model as the tests build it: a temporary folder with the settings store
// (konfig/Tresoria.ini) and the password file test.passwort, scripted dialogs, a fixed clock and
// the entry list. A test class derives from it and calls aufbauen() in init() and
// dialogeErledigt() in cleanup().
#pragma once

#include "app/uebersichtmodell.h"
#include "dateibauer.h"
#include "passwortdatei/offenedatei.h"
#include "passwortdatei/passwortdatei.h"
#include "skriptdialoge.h"

#include <QDir>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

namespace testhilfe {

class UebersichtAufbau
{
protected:
    // An empty folder, then modellBauen.
    void aufbauen(plattform::Zeitgeber* zeitgeber = nullptr)
    {
        QVERIFY(m_dir.isValid());
        m_modell.reset();
        QDir(m_dir.path()).removeRecursively();
        QVERIFY(QDir().mkpath(m_dir.path()));
        modellBauen(zeitgeber);
    }
    // A new settings store, dialog script, list and model on the folder as it is (a program
    // started again); zeitgeber runs the model's timers.
    void modellBauen(plattform::Zeitgeber* zeitgeber = nullptr)
    {
        m_modell.reset();
        m_einstellungen =
            std::make_unique<plattform::Einstellungen>(m_dir.filePath(QStringLiteral("konfig/Tresoria.ini")));
        m_dialoge = {};
        m_liste = std::make_unique<sitzung::ListenModell>(QLocale(QLocale::German, QLocale::Germany));
        m_modell = std::make_unique<app::UebersichtModell>(*m_einstellungen, m_dialoge, m_uhr, *m_liste, zeitgeber);
    }
    // Every scripted dialog was shown, and no other.
    void dialogeErledigt() { QVERIFY2(m_dialoge.erledigt(), qPrintable(m_dialoge.bericht())); }

    QString pfad(const QString& name = QStringLiteral("test.passwort")) const { return m_dir.filePath(name); }
    // The file name in the folder becomes the last file.
    void alsLetzteDatei(const QString& name = QStringLiteral("test.passwort"))
    {
        QVERIFY(m_einstellungen->schreiben(u"Pfad", u"InitDir", m_dir.path()));
        QVERIFY(m_einstellungen->schreiben(u"Pfad", u"File", name));
    }
    // test.passwort with these entries and the built header, opened as the last file by "max"
    // with "Geheim".
    void anmeldenMit(const std::vector<EintragDaten>& eintraege)
    {
        QVERIFY(schreiben(pfad(), datei({}, eintraege)));
        alsLetzteDatei();
        m_dialoge.anmelden(QStringLiteral("max"), QStringLiteral("Geheim"));
        m_modell->cmdLogInLast();
        QVERIFY(m_modell->angemeldet());
    }
    // The labels of test.passwort as it is on the disk, sorted.
    QStringList bezeichnungenAufDerPlatte() const
    {
        QStringList namen;
        for (const sitzung::Zeile& z : passwortdatei::OffeneDatei(pfad()).laden().zeilen)
            namen << z[0];
        namen.sort();
        return namen;
    }

    QTemporaryDir m_dir;
    std::unique_ptr<plattform::Einstellungen> m_einstellungen;
    SkriptDialoge m_dialoge;
    FesteUhr m_uhr; // 12.12.2026 09:05
    std::unique_ptr<sitzung::ListenModell> m_liste;
    std::unique_ptr<app::UebersichtModell> m_modell;
};

} // namespace testhilfe
