// The window the desktop test of "Eintrag eintippen" types into: a login form of another program,
// two line edits (user name, password). Enter in the password field writes what both received to
// the file given, as UTF-8, one line each. The title is "Testseite Anmeldung" or the one given.
// Usage: eintippziel FILE [TITLE]
#include <QApplication>
#include <QFile>
#include <QFormLayout>
#include <QLineEdit>
#include <QWidget>

using namespace Qt::Literals::StringLiterals;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 2 && argc != 3)
        return 2;
    const QString ziel = QFile::decodeName(argv[1]);
    QWidget fenster;
    fenster.setWindowTitle(argc == 3 ? QString::fromUtf8(argv[2]) : u"Testseite Anmeldung"_s);
    auto* form = new QFormLayout(&fenster);
    auto* benutzer = new QLineEdit(&fenster);
    auto* passwort = new QLineEdit(&fenster);
    form->addRow(u"Benutzer"_s, benutzer);
    form->addRow(u"Passwort"_s, passwort);
    QObject::connect(passwort, &QLineEdit::returnPressed, &fenster, [&] {
        QFile datei(ziel);
        if (datei.open(QIODevice::WriteOnly | QIODevice::Truncate))
            datei.write((benutzer->text() + u'\n' + passwort->text() + u'\n').toUtf8());
        benutzer->clear();
        passwort->clear();
        benutzer->setFocus();
    });
    fenster.resize(400, 120);
    fenster.show();
    benutzer->setFocus();
    return app.exec();
}
