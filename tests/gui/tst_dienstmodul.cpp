// Printing and fetching through the module loaded on first use: with the built module the ports
// work as the Qt side does; without it, every call reports the missing module in German instead
// of failing silently, and a fetch still answers later, never from inside the call.
#include "gui/dienstmodul.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using plattform::AbrufErgebnis;

namespace {

const QString Modul = QStringLiteral(TRESORIA_DIENSTMODUL);

plattform::Druckdokument dokument()
{
    return {u"Passwörter"_s, {{u"Bank: Überweisung"_s, 8, false, 0, false}}};
}

} // namespace

class TstDienstmodul : public QObject
{
    Q_OBJECT

private slots:
    void druckenUeberDasModul()
    {
        gui::NachladenderDrucker drucker(Modul);
        QByteArray pdf;
        const plattform::DruckErgebnis e = drucker.pdfErzeugen(dokument(), pdf);
        QVERIFY2(e.ok, qPrintable(e.fehler));
        QVERIFY(pdf.startsWith("%PDF-"));
    }

    void abrufUeberDasModul()
    {
        gui::NachladenderAbruf abruf(Modul);
        int aufrufe = 0;
        AbrufErgebnis ergebnis;
        abruf.abrufen(QUrl(u"file:///etc/hostname"_s), 1000, [&](AbrufErgebnis e) {
            ++aufrufe;
            ergebnis = std::move(e);
        });
        QCOMPARE(aufrufe, 0);
        QTRY_COMPARE(aufrufe, 1);
        QVERIFY(!ergebnis.ok); // the module's own refusal of a non-http address
        QVERIFY2(!ergebnis.fehlerText.contains(u"Programmmodul"_s), qPrintable(ergebnis.fehlerText));
    }

    void fehlendesModul()
    {
        QTemporaryDir ordner;
        const QString fehlt = ordner.filePath(u"tresoria-dienste.so"_s);
        gui::NachladenderDrucker drucker(fehlt);
        QVERIFY(!drucker.druckerVorhanden());
        QByteArray pdf;
        const plattform::DruckErgebnis e = drucker.pdfErzeugen(dokument(), pdf);
        QVERIFY(!e.ok);
        QVERIFY2(e.fehler.contains(u"fehlt oder ist beschädigt"_s), qPrintable(e.fehler));
        QVERIFY(pdf.isEmpty());
        QVERIFY(!drucker.drucken(dokument()).ok);

        int aufrufe = 0;
        QString text;
        {
            gui::NachladenderAbruf abruf(fehlt);
            abruf.abrufen(QUrl(u"https://example.invalid/"_s), 1000, [&](AbrufErgebnis r) {
                ++aufrufe;
                text = r.fehlerText;
            });
            QCOMPARE(aufrufe, 0);
            QTRY_COMPARE(aufrufe, 1);
            QVERIFY(text.contains(u"Bitte installieren Sie Tresoria neu."_s));

            // A port destroyed before the answer is due calls nothing.
            gui::NachladenderAbruf weg(fehlt);
            weg.abrufen(QUrl(u"https://example.invalid/"_s), 1000, [&](AbrufErgebnis) { ++aufrufe; });
        }
        QTest::qWait(50);
        QCOMPARE(aufrufe, 1);
    }
};

QTEST_MAIN(TstDienstmodul)
#include "tst_dienstmodul.moc"
