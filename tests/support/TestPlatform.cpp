/*
 * Gives a test scratch folders and a platform made of fakes. TestPlatform holds its scope as the
 * last member, so the platform is withdrawn before the fakes it points to are destroyed.
 */
#include "support/TestPlatform.h"

#include "music/playback/MusicPlayer.h"

#include <atomic>
#include <string>
#include <unistd.h>

namespace zep::test {

TempFolder::TempFolder() {
    static std::atomic<int> counter{0};
    // The process id keeps programs running side by side apart, the counter the folders within one
    // program.
    path_ = std::filesystem::temp_directory_path() /
            ("zep-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void WaitWhileThePlayerWorks(VirtualClock& clock) {
    clock.SetWorkPending([] { return TheMusicPlayer().idle.load() == 0; });
}

TestPlatform::TestPlatform() {
    WaitWhileThePlayerWorks(clock);
    scope_ = std::make_unique<ScopedPlatform>(
        Platform{&messages, &clock, &dialogs, folder.Path(), &midiOut, &timer, &pcmOut});
}

} // namespace zep::test
