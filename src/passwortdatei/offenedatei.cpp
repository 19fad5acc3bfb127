#include "offenedatei.h"

namespace passwortdatei {

OffeneDatei::OffeneDatei(OffeneDatei&& andere) noexcept
    : m_pfad(std::move(andere.m_pfad)), m_ablage(std::move(andere.m_ablage)), m_kopf(andere.m_kopf),
      m_stand(andere.m_stand)
{
    andere.schliessen();
}

OffeneDatei& OffeneDatei::operator=(OffeneDatei&& andere) noexcept
{
    if (this != &andere) {
        schliessen();
        m_pfad = std::move(andere.m_pfad);
        m_ablage = std::move(andere.m_ablage);
        m_kopf = andere.m_kopf;
        m_stand = andere.m_stand;
        andere.schliessen();
    }
    return *this;
}

void OffeneDatei::schliessen()
{
    // The last holder of key and image frees their guarded memory, which zeroes it.
    m_ablage = {};
    kopfWischen(m_kopf);
    m_stand = {};
}

} // namespace passwortdatei
