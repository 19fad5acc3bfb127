// Keeps secrets of a running program out of core dumps: while a password file is open its
// entries and the master password are in memory, and a crash must not write them to disk.
#pragma once

namespace plattform {

// No core file for this process, and (outside sanitizer builds, whose leak check needs to
// attach to the process) not dumpable or attachable by other processes of the same user.
void speicherabbilderVerhindern();

} // namespace plattform
