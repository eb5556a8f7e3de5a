/*
 * Names the SMAF messages and declares how they are looked up and shown. The two enumerations
 * share values, so a code has to go to the functions of its own group: 0 is a bad chunk size in
 * one and a file that is not SMAF in the other.
 */
#pragma once

#include <string>

namespace zep {

// Codes of SmafChunkData::ShowError, in the order of its table.
enum SmafChunkMessage : int {
    kSmafBadChunkSize = 0,
    kSmafNoContentsInfo,
    kSmafNoScoreTrack,
    kSmafNoSeekPhraseInfo,
    kSmafNoSetupData,
    kSmafNoSequenceData,
    kSmafNoStartPoint,
    kSmafNoStopPoint,
    kSmafNoTones,
    kSmafSixteenTones,
    kSmafAverageRateOver,
    kSmafPeakRateOver,
    kSmafTooManyTones,
    kSmafChunkFault = -1,
};

// Codes of SmafData::ShowError.
enum SmafDataMessage : int {
    kSmafNotSmafFile = 0,
    kSmafNoTempo = 1,
    kSmafDataFault = -1,
};

// These are whole texts and not codes, so they go straight to ShowMessage, as SmafFileLoader::Open
// does.
inline constexpr char kSmafSequenceFault[] = "SmafSequenceDataChunkでエラーが発生しました。";
inline constexpr char kSmafUndefinedEvent[] = "未定義のイベントです。";
inline constexpr char kSmafBadExclusive[] = "システムエクスクルーシブが不正です。";
inline constexpr char kSmafLoaderFault[] = "SmafFileLoaderでエラーが発生しました。";

std::string SmafChunkMessageText(int code);
std::string SmafDataMessageText(int code);
void ShowSmafChunkMessage(int code);
void ShowSmafDataMessage(int code);

} // namespace zep
