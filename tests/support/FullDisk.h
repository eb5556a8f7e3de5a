#pragma once

#include <csignal>
#include <sys/resource.h>

namespace zep::test {

// While it lives no file of this process may grow: every write to a file fails as on a full disk
// (SIGXFSZ ignored, so the write returns an error instead of ending the process). Keep it to the few
// lines that are to fail, since it holds for every thread.
class ScopedFullDisk {
public:
    ScopedFullDisk();
    ~ScopedFullDisk();
    ScopedFullDisk(const ScopedFullDisk&) = delete;
    ScopedFullDisk& operator=(const ScopedFullDisk&) = delete;

private:
    rlimit limit_{};
    struct sigaction signal_ {};
};

} // namespace zep::test
