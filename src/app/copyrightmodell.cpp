/*
 * Fills the texts of the about box; aktivieren takes them anew from the version constants, the
 * platform's title, the maker's constants and the clock's year.
 */
#include "copyrightmodell.h"

#include "app/hersteller.h"
#include "version.h"

using namespace Qt::Literals::StringLiterals;

namespace app {

QString versionsText(int haupt, int neben, int revision)
{
    // Each number is inserted in decimal after its prefix: (1, 3, 12) gives " Version 1.03.012",
    // and a minor of 10 would give "1.010".
    return u" Version %1.0%2.0%3"_s.arg(haupt).arg(neben).arg(revision);
}

QString copyrightText(int jahr)
{
    return u"Copyright © %1–%2 %3"_s.arg(hersteller::ErstesJahr).arg(jahr).arg(hersteller::Name);
}

void CopyrightModell::aktivieren()
{
    roLabel = versionsText(tresoria::VersionHaupt, tresoria::VersionNeben, tresoria::VersionRevision);
    txt_Titel = {plattform::anwendungsTitel(), plattform::anwendungsTitel()};
    roLabel1 = {hersteller::Webadresse.toString(), hersteller::Email.toString()};
    copyright = copyrightText(m_uhr.jetzt().date().year());
}

} // namespace app
