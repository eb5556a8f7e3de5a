#pragma once

#include "music/common/RiffReader.h"

#include <cstdint>
#include <fstream>
#include <memory>
#include <mutex>
#include <span>
#include <string>

namespace zep {

// A WAVE file open at its samples.
class WaveFile {
public:
    WaveFile() = default;
    // Closes the file when it is still open.
    virtual ~WaveFile();
    WaveFile(const WaveFile&) = delete;
    WaveFile& operator=(const WaveFile&) = delete;

    // 0, or the reader's code after a box.
    int Open(const std::string& path);
    void Close();
    bool IsOpen() const;
    // The next sample bytes; returns how many came.
    size_t Read(std::span<uint8_t> out);

    uint32_t dataSize = 0;
    WaveFormatRecord format{};

private:
    mutable std::mutex mutex_;
    std::unique_ptr<std::ifstream> file_;
};

} // namespace zep
