#pragma once

#include "platform/Platform.h"
#include "platform/RecordingMessageSink.h"
#include "platform/ScriptedFileDialogs.h"
#include "platform/VirtualClock.h"

#include <filesystem>
#include <memory>

namespace zep::test {

// A fresh scratch folder, removed with everything in it when the object goes.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// Installs recording boxes, a virtual clock, scripted dialogs and a scratch program folder for the
// lifetime of the object.
class TestPlatform {
public:
    TestPlatform();
    RecordingMessageSink messages;
    VirtualClock clock;
    ScriptedFileDialogs dialogs;
    TempFolder folder;

private:
    std::unique_ptr<ScopedPlatform> scope_;
};

} // namespace zep::test
