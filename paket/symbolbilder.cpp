// symbolbilder: writes the program's logo as PNG pictures for the desktop's icon theme, painted
// by the same code as the program's window icon, so the menu entry and the window look alike.
// Usage: symbolbilder FILE.png SIZE [FILE.png SIZE ...]
#include "gui/symbole.h"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    // Painting needs no screen: the build runs without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList argumente = QGuiApplication::arguments();
    if (argumente.size() < 3 || argumente.size() % 2 == 0) {
        std::fputs("Aufruf: symbolbilder DATEI.png GROESSE [DATEI.png GROESSE ...]\n", stderr);
        return 2;
    }
    for (qsizetype i = 1; i + 1 < argumente.size(); i += 2) {
        bool zahl = false;
        const int groesse = argumente.at(i + 1).toInt(&zahl);
        if (!zahl || groesse < 16 || groesse > 1024) {
            std::fprintf(stderr, "Ungültige Größe: %s\n", qPrintable(argumente.at(i + 1)));
            return 2;
        }
        if (!gui::logo(groesse).save(argumente.at(i), "PNG")) {
            std::fprintf(stderr, "Konnte %s nicht schreiben.\n", qPrintable(argumente.at(i)));
            return 1;
        }
    }
    return 0;
}
