// symbolbilder: the program's logo as PNG pictures for the desktop's icon theme, painted by the
// same code as the program's window icon, so that the menu entry and the window look alike. The
// pictures are kept in paket/symbole, so that a build (also a cross build) needs not run a program
// it has just built; the tests check that they are still what the code paints.
// Usage: symbolbilder [--pruefen] FILE.png SIZE [FILE.png SIZE ...]
//   without --pruefen: writes the pictures; with it: compares them pixel by pixel.
#include "gui/symbole.h"

#include <QGuiApplication>
#include <QImage>

#include <cstdio>

int main(int argc, char* argv[])
{
    // Painting needs no screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList argumente = QGuiApplication::arguments();
    argumente.removeFirst();
    const bool pruefen = !argumente.isEmpty() && argumente.first() == QStringLiteral("--pruefen");
    if (pruefen)
        argumente.removeFirst();
    if (argumente.isEmpty() || argumente.size() % 2 != 0) {
        std::fputs("Aufruf: symbolbilder [--pruefen] DATEI.png GROESSE [DATEI.png GROESSE ...]\n", stderr);
        return 2;
    }
    int status = 0;
    for (qsizetype i = 0; i + 1 < argumente.size(); i += 2) {
        const QString& datei = argumente.at(i);
        bool zahl = false;
        const int groesse = argumente.at(i + 1).toInt(&zahl);
        if (!zahl || groesse < 16 || groesse > 1024) {
            std::fprintf(stderr, "Ungültige Größe: %s\n", qPrintable(argumente.at(i + 1)));
            return 2;
        }
        const QImage bild = gui::logo(groesse).toImage().convertToFormat(QImage::Format_ARGB32);
        if (!pruefen) {
            if (!bild.save(datei, "PNG")) {
                std::fprintf(stderr, "Konnte %s nicht schreiben.\n", qPrintable(datei));
                return 1;
            }
        } else if (QImage(datei).convertToFormat(QImage::Format_ARGB32) != bild) {
            std::fprintf(stderr,
                         "%s ist nicht mehr das Bild, das der Code malt (neu malen: cmake --build "
                         "BUILD --target symbolbilder_erneuern)\n",
                         qPrintable(datei));
            status = 1;
        }
    }
    return status;
}
