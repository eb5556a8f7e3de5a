/*
 * Opens a WAVE file, checks its layout and hands out its sample bytes in order. The methods lock
 * mutex_, so Close on one thread cannot pull the stream from under a Read on another.
 */
#include "music/playback/WaveFile.h"

#include "music/common/Messages.h"

namespace zep {

WaveFile::~WaveFile() {
    Close();
}

int WaveFile::Open(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (file_) {
        ShowMessage("WAVEファイルはすでに開いています。");
        return kRiffCannotOpen;
    }
    if (path.empty()) {
        ShowMessage("WAVEファイルが指定されていません。");
        return kRiffFileNotFound;
    }
    auto file = std::make_unique<std::ifstream>(path, std::ios::binary);
    if (!file->is_open()) {
        ShowMessage("WAVEファイルが開けませんでした。");
        return kRiffFileNotFound;
    }
    WaveLayout layout;
    int status = ReadWaveLayout(*file, layout);
    if (status == kRiffCannotRead) {
        ShowMessage("WAVEファイルが読めませんでした。");
        return status;
    }
    if (status != 0) {
        ShowMessage("WAVEファイルの形式が正しくありません。");
        return status;
    }
    file->seekg(static_cast<std::streamoff>(layout.dataOffset));
    // The members change only after the checks have passed, so a failed Open leaves format and
    // dataSize as they were.
    format = layout.format;
    dataSize = layout.dataSize;
    file_ = std::move(file);
    return 0;
}

void WaveFile::Close() {
    std::lock_guard<std::mutex> lock(mutex_);
    file_.reset();
}

bool WaveFile::IsOpen() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return file_ != nullptr;
}

size_t WaveFile::Read(std::span<uint8_t> out) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!file_)
        return 0;
    file_->read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(out.size()));
    // gcount is short at the end of the file, so the result may be less than out.size().
    return static_cast<size_t>(std::max<std::streamsize>(file_->gcount(), 0));
}

} // namespace zep
