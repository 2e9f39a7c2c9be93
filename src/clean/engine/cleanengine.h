// The cleaner: frees caches, trash and old logs in the user's own folders. Everything it does to
// the disk goes through descriptors of folders it opened and checked itself; see cleanengine.cpp.
#pragma once

namespace cleaner {

// Runs the cleaner with the command line of quenvale-cleaner (and so of clean.sh); returns the
// exit status.
int run(int argc, char **argv);

} // namespace cleaner
