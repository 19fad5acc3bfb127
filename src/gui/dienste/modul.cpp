// The entry points of the module with printing and fetching; gui/dienstmodul.* loads it on first use.
#include "gui/qtabruf.h"
#include "gui/qtdrucker.h"

#include <QtGlobal>

extern "C" Q_DECL_EXPORT plattform::Drucker* tresoria_drucker_erzeugen()
{
    return new gui::QtDrucker;
}

extern "C" Q_DECL_EXPORT plattform::Abruf* tresoria_abruf_erzeugen()
{
    return new gui::QtAbruf;
}
