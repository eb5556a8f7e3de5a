#pragma once

#include "music/common/FixedText.h"

#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

namespace zep {

static_assert(std::endian::native == std::endian::little,
              "the settings block is stored as it lies in memory");

// The program's options: the 1,404-byte block that the settings file holds as it lies in memory.
// Words are signed 32-bit, flags 0 or 1; texts are NUL-ended within their arrays. The core reads
// the options and writes only TuneNumber.
struct AppSettingsBlock {
    // 0 XG, 1 GS, 2 GM.
    int32_t MidiType;
    int32_t StartAtSecondBar;
    int32_t ChordWriteOn;
    int32_t SaveRandomStyle;
    int32_t UseOriginalMelody;
    // Folders end with a separator, so that a file name is appended directly.
    char StyleFolder[256];
    char OutputFolder[256];
    char WorkFolder[256];
    int32_t RandomStyleBars;
    int32_t DontPlay;
    int32_t AdjustVoice;
    int32_t PopupGuide;
    // 0..99: the number of the next composed tune.
    int32_t TuneNumber;
    int32_t SoundGenerator;
    int32_t UseLoopMarker;
    int32_t ShowCopyrightDialog;
    char UserName[256];
    int32_t WarningSize;
    int32_t FormatConvertFilterIndex;
    int32_t StyleConvertFilterIndex;
    int32_t SaveToOutputFolder;
    int32_t TimerStartHour;
    int32_t TimerStartMinute;
    int32_t TimerStopHour;
    int32_t TimerStopMinute;
    int32_t TimerOn;
    int32_t ConvertPitchBend;
    // The option captioned "Undefined": 1 lets built-in styles use voice groups.
    int32_t UseUndefinedVoices;
    int32_t WatermarkOn;
    char WatermarkText[256];
    int32_t PackDrum;
    int32_t OmitSameTone;
    int32_t EnhanceRhythm;
    int32_t Make16ChannelFirst;
    int32_t reserved[2];

    std::string_view StyleFolderPath() const { return FixedTextView(StyleFolder); }
    std::string_view OutputFolderPath() const { return FixedTextView(OutputFolder); }
    std::string_view WorkFolderPath() const { return FixedTextView(WorkFolder); }
    std::string_view UserNameText() const { return FixedTextView(UserName); }
    std::string_view WatermarkTextView() const { return FixedTextView(WatermarkText); }
};

static_assert(std::is_trivially_copyable_v<AppSettingsBlock> && std::is_standard_layout_v<AppSettingsBlock>);
static_assert(sizeof(AppSettingsBlock) == 1404);
static_assert(offsetof(AppSettingsBlock, UseOriginalMelody) == 0x010);
static_assert(offsetof(AppSettingsBlock, StyleFolder) == 0x014);
static_assert(offsetof(AppSettingsBlock, OutputFolder) == 0x114);
static_assert(offsetof(AppSettingsBlock, WorkFolder) == 0x214);
static_assert(offsetof(AppSettingsBlock, RandomStyleBars) == 0x314);
static_assert(offsetof(AppSettingsBlock, DontPlay) == 0x318);
static_assert(offsetof(AppSettingsBlock, TuneNumber) == 0x324);
static_assert(offsetof(AppSettingsBlock, SoundGenerator) == 0x328);
static_assert(offsetof(AppSettingsBlock, ShowCopyrightDialog) == 0x330);
static_assert(offsetof(AppSettingsBlock, UserName) == 0x334);
static_assert(offsetof(AppSettingsBlock, WarningSize) == 0x434);
static_assert(offsetof(AppSettingsBlock, SaveToOutputFolder) == 0x440);
static_assert(offsetof(AppSettingsBlock, TimerStartHour) == 0x444);
static_assert(offsetof(AppSettingsBlock, TimerOn) == 0x454);
static_assert(offsetof(AppSettingsBlock, ConvertPitchBend) == 0x458);
static_assert(offsetof(AppSettingsBlock, UseUndefinedVoices) == 0x45c);
static_assert(offsetof(AppSettingsBlock, WatermarkOn) == 0x460);
static_assert(offsetof(AppSettingsBlock, WatermarkText) == 0x464);
static_assert(offsetof(AppSettingsBlock, PackDrum) == 0x564);
static_assert(offsetof(AppSettingsBlock, Make16ChannelFirst) == 0x570);
static_assert(offsetof(AppSettingsBlock, reserved) == 0x574);

extern AppSettingsBlock AppSettings;

// A word of the block read or written whole while other threads may use it (the dialogs, the
// timer and the batch composer share the block without a lock).
inline int32_t LoadSetting(const int32_t& word) {
    return std::atomic_ref<int32_t>(const_cast<int32_t&>(word)).load(std::memory_order_relaxed);
}
inline void StoreSetting(int32_t& word, int32_t value) {
    std::atomic_ref<int32_t>(word).store(value, std::memory_order_relaxed);
}

// Moves TuneNumber on by one, from 99 (or any value outside 0..98) back to 0; returns the new value.
int32_t AdvanceTuneNumber();

} // namespace zep
