#pragma once

#include "platform/Clock.h"
#include "platform/FileDialogs.h"
#include "platform/MessageSink.h"

#include <filesystem>

namespace zep {

// What the program takes from the operating system, set once at start-up. The core reaches the OS
// only through this; tests install fakes with ScopedPlatform.
struct Platform {
    MessageSink* messages = nullptr;
    Clock* clock = nullptr;
    FileDialogs* dialogs = nullptr;
    std::filesystem::path programFolder;
};

// The context in force. Until something is installed it holds stderr boxes, the system clock,
// dialogs that cancel and the executable's folder.
Platform& CurrentPlatform();
void InstallPlatform(const Platform& platform);

// Installs a context for the lifetime of the object and restores the previous one after.
class ScopedPlatform {
public:
    explicit ScopedPlatform(const Platform& platform);
    ~ScopedPlatform();
    ScopedPlatform(const ScopedPlatform&) = delete;
    ScopedPlatform& operator=(const ScopedPlatform&) = delete;

private:
    Platform previous_;
};

} // namespace zep
