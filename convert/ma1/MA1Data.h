#pragma once

#include "convert/ma1/Ma1Tables.h"
#include "convert/mobile/MobileTrackData.h"
#include "music/common/DataBuffer.h"

#include <array>
#include <cstdint>
#include <span>

namespace zep {

inline constexpr char kMa1InternalError[] = "MA1で内部エラーが発生しました。";
inline constexpr char kMa1RangeAdjusted[] = "音域が変換可能な範囲内にありません。範囲内に調整しました。";
inline constexpr char kMa1TooLarge[] = "MA1で扱えるデータサイズを超えています。";
// Header bytes before the first note pair's pitch byte.
inline constexpr int kMa1HeaderSize = 84;
// The byte of the header that gives the preview its tempo.
inline constexpr int kMa1TempoOffset = 69;
inline constexpr int kMa1VoiceRecordSize = 8;

// An MA1 (".ma1") file: four FM voices and a stream of two-byte notes at 12 ticks per quarter note,
// made from a track of channels 0..3.
class MA1Data {
public:
    // The whole image from a track whose deltas count resolution ticks per quarter note.
    MA1Data(int resolution, const MobileTrackData& track);
    MA1Data(const MA1Data&) = delete;
    MA1Data& operator=(const MA1Data&) = delete;

    std::span<const uint8_t> Image() const { return {image.bytes.data(), static_cast<size_t>(image.size)}; }

    DataBuffer image;
    MobileTrackData working;
    std::array<int, kMa1Channels> rangeCodes{};

private:
    bool IsDrum(int channel) const;
    void WriteHeader();
    void TransposeByProgram();
    void PrepareTiming();
    void WriteNotes();
    void ShowRangeOnce();

    std::array<int, kMa1Channels> programs_{};
    std::array<bool, kMa1Channels> drums_{};
    bool rangeShown_ = false;
};

} // namespace zep
