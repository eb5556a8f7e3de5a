/*
 * Gives settings tests byte-level access to files and an isolated set of program globals. A test
 * builds an image with PutWord and PutText, writes it out with WriteBytes, and reads results back
 * through FileBytes, WordAt and TextAt. The fixture saves the globals before clearing them and
 * restores them after each test, so tests may change them freely.
 */
#pragma once

#include "convert/OutputType.h"
#include "music/common/AppSettings.h"
#include "style/StyleSelection.h"
#include "support/AppFlagsGuard.h"
#include "support/TestPlatform.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace zep::test {

// A file that cannot be opened yields an empty vector, the same as an empty file.
inline std::vector<uint8_t> FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Builds the word from its lowest byte up, whatever the host's byte order: 30 75 00 00 gives
// 0x7530, or 30000. An offset too near the end throws through at().
inline int32_t WordAt(const std::vector<uint8_t>& bytes, size_t offset) {
    uint32_t value = 0;
    for (size_t k = 0; k < 4; ++k)
        value |= static_cast<uint32_t>(bytes.at(offset + k)) << (8 * k);
    return static_cast<int32_t>(value);
}

inline void PutWord(std::vector<uint8_t>& bytes, size_t offset, int32_t word) {
    for (size_t k = 0; k < 4; ++k)
        bytes.at(offset + k) = static_cast<uint8_t>(static_cast<uint32_t>(word) >> (8 * k));
}

inline std::string TextAt(const std::vector<uint8_t>& bytes, size_t offset) {
    const char* start = reinterpret_cast<const char*>(bytes.data() + offset);
    // Without a terminator the text stops at 256 bytes, so that many must be readable from the
    // offset.
    return std::string(start, strnlen(start, 256));
}

// Copies the terminator too but leaves the bytes behind it alone; nothing checks that the text
// fits.
inline void PutText(std::vector<uint8_t>& bytes, size_t offset, const std::string& text) {
    std::memcpy(bytes.data() + offset, text.c_str(), text.size() + 1);
}

// A scratch program folder and settings that start as on a first run, the selection dialog on its
// first group page and the output General MIDI; the program's settings, selections, output type and
// shared flags are put back afterwards.
class SettingsFixture : public ::testing::Test {
protected:
    SettingsFixture()
        : savedSettings(AppSettings), savedCompose(ComposeStyleSelection),
          savedConvert(ConvertStyleSelection), savedPage(SelectionGroupPage) {
        AppSettings = {};
        ComposeStyleSelection.fill(0);
        ConvertStyleSelection.fill(0);
        SelectionGroupPage = 0;
        OutputType = kOutputSmfGm;
    }
    ~SettingsFixture() override {
        AppSettings = savedSettings;
        ComposeStyleSelection = savedCompose;
        ConvertStyleSelection = savedConvert;
        SelectionGroupPage = savedPage;
    }

    std::filesystem::path SettingsPath() const { return platform.folder / "zep.ini"; }
    // The numbers of the messages shown, in order.
    std::vector<int> Codes() const {
        std::vector<int> codes;
        for (const auto& shown : platform.messages.Shown())
            codes.push_back(shown.code);
        return codes;
    }
    std::string Folder() const { return platform.folder.Path().string() + "/"; }

    TestPlatform platform;

private:
    // Built before the constructor body sets OutputType, and destroyed after the destructor body
    // but before platform.
    AppFlagsGuard flags;
    AppSettingsBlock savedSettings;
    StyleSelection savedCompose;
    StyleSelection savedConvert;
    int32_t savedPage;
};

} // namespace zep::test
