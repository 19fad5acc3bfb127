// The reference for the start-up measurement: an empty Qt Widgets window of the main window's
// first-start size, built with the same compiler and flags as the program.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget fenster;
    fenster.resize(485, 466);
    fenster.show();
    return app.exec();
}
