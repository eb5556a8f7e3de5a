/*
 * Makes file writes fail through the process's file size limit.
 */
#include "support/FullDisk.h"

namespace zep::test {

ScopedFullDisk::ScopedFullDisk() {
    ::getrlimit(RLIMIT_FSIZE, &limit_);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGXFSZ, &ignore, &signal_);
    rlimit full = limit_;
    // Only the soft limit drops, because an unprivileged process could not raise a lowered hard
    // limit again.
    full.rlim_cur = 0;
    ::setrlimit(RLIMIT_FSIZE, &full);
}

ScopedFullDisk::~ScopedFullDisk() {
    ::setrlimit(RLIMIT_FSIZE, &limit_);
    ::sigaction(SIGXFSZ, &signal_, nullptr);
}

} // namespace zep::test
