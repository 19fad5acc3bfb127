// The references for the start-up measurement: an empty Qt Widgets window of the main window's
// first-start size, built with the same compiler and flags as the program; built with
// TRESORIA_BESCHRIFTET it shows one line of text, so that it pays what any window with text pays
// before its first picture (fontconfig's configuration and Qt's font database).
#include <QApplication>
#include <QWidget>
#ifdef TRESORIA_BESCHRIFTET
#include <QLabel>
#endif

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget fenster;
    fenster.resize(485, 466);
#ifdef TRESORIA_BESCHRIFTET
    auto* text = new QLabel(QStringLiteral("Passwortdatei"), &fenster);
    text->move(30, 30);
#endif
    fenster.show();
    return app.exec();
}
