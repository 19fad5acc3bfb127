// Settings of the running process that protect the user's data: while a password file is open
// its entries and the master password are in memory, and a crash must not write them to disk;
// and a file-size limit must end a save with a message, not kill the program in the middle.
#pragma once

namespace plattform {

// No core file for this process, and (outside sanitizer builds, whose leak check needs to
// attach to the process) not dumpable or attachable by other processes of the same user.
// SIGXFSZ is ignored, so that a write beyond the file-size limit fails with EFBIG.
void prozessAbsichern();

} // namespace plattform
