/*
 * Sets three process-wide protections in turn: a core-file limit of zero, not dumpable outside
 * sanitizer builds, and SIGXFSZ ignored.
 */
#include "prozessschutz.h"

#include <csignal>
#include <sys/prctl.h>
#include <sys/resource.h>

namespace plattform {

void prozessAbsichern()
{
    const struct rlimit keine
    {
        0, 0
    };
    ::setrlimit(RLIMIT_CORE, &keine);
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
#endif
    std::signal(SIGXFSZ, SIG_IGN);
}

} // namespace plattform
