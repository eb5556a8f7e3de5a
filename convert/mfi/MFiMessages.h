#pragma once

#include <array>
#include <set>
#include <string>

namespace zep {

// Codes of ReportMFiTrackError: kMFiTrackErrors + n.
inline constexpr int kMFiTrackErrors = 0x1f000000;
inline constexpr int kMFiTrackInternal = kMFiTrackErrors + 1;
inline constexpr int kMFiTrackDataAfterStop = kMFiTrackErrors + 3;
inline constexpr int kMFiTrackTempoOver255 = kMFiTrackErrors + 4;
inline constexpr int kMFiTrackChannelKind = kMFiTrackErrors + 6;
inline constexpr int kMFiTrackBadId = kMFiTrackErrors + 8;
inline constexpr int kMFiTrackUnknownEvent = kMFiTrackErrors + 9;
inline constexpr int kMFiTrackBadValue = kMFiTrackErrors + 10;
inline constexpr int kMFiTrackUnsupportedTempo = kMFiTrackErrors + 11;
inline constexpr int kMFiTrackBadDrumSetting = kMFiTrackErrors + 12;
inline constexpr int kMFiTrackBadVibrato = kMFiTrackErrors + 13;
inline constexpr int kMFiTrackBadEvent = kMFiTrackErrors + 14;
inline constexpr int kMFiTrackBadType = kMFiTrackErrors + 15;
inline constexpr int kMFiTrackSizeOver = kMFiTrackErrors + 16;
inline constexpr int kMFiTrackBadLoop = kMFiTrackErrors + 17;
inline constexpr int kMFiTrackBadEventType = kMFiTrackErrors + 18;
inline constexpr int kMFiTrackBadDrum = kMFiTrackErrors + 19;
inline constexpr int kMFiTrackError = kMFiTrackErrors;

// Codes of ReportMFiDataError: kMFiDataErrors + n.
inline constexpr int kMFiDataErrors = 0x20000000;
inline constexpr int kMFiDataInternal = kMFiDataErrors + 1;
inline constexpr int kMFiDataTooManyTracks = kMFiDataErrors + 2;
inline constexpr int kMFiDataVoiceMismatch = kMFiDataErrors + 3;
inline constexpr int kMFiDataTooManyChannels = kMFiDataErrors + 4;
inline constexpr int kMFiDataBadTrack = kMFiDataErrors + 5;
inline constexpr int kMFiDataUndefinedEvent = kMFiDataErrors + 6;
inline constexpr int kMFiDataBadChannel = kMFiDataErrors + 7;
inline constexpr int kMFiDataNoMemory = kMFiDataErrors + 8;
inline constexpr int kMFiDataModelShaping = kMFiDataErrors + 9;
inline constexpr int kMFiDataError = kMFiDataErrors;

inline constexpr char kMFiHeaderError[] = "MFiHeaderでエラーが発生しました。";
inline constexpr char kMFiOctaveOutOfRange[] = "音域が範囲内にありません。範囲内に調整しました。";
inline constexpr char kMFiBendModel8[] =
    "この機種ではピッチベンドは使用できませんので一部のデータを無効にしました。";
inline constexpr char kMFiBendModel9[] =
    "16ボイスの機種ではピッチベンドは使用できませんので一部のデータを無効にしました。";
inline constexpr char kPmd16VoiceNotRead[] = "16ボイスPMDの読み込みは、サポートしていません。";
inline constexpr char kMobileTrackDataError[] = "MobileTrackDataでエラーが発生しました。";

std::string MFiTrackErrorText(int code);
std::string MFiDataErrorText(int code);
void ReportMFiTrackError(int code);
void ReportMFiDataError(int code);

// The messages of one conversion. Four notices are shown once until the next clear, which comes
// whenever a track is made or starts being written or read. While a file is read only its first
// message is shown, so that a damaged file costs one box, not one per event.
class MFiNotices {
public:
    enum Once { BendModel9, BendModel8, DrumRange255, OctaveRange, OnceCount };

    void ClearOnce() { once_.fill(false); }
    // True the first time after a clear.
    bool TakeOnce(Once which);

    // While a file is read: its first box only.
    void StartReading();
    // While a file is written: each text once.
    void StartOnceEach();
    void StopReading();

    void Show(const std::string& text);
    // The same in an ordinary box, not a system-modal one.
    void ShowPlain(const std::string& text);
    // A read file that cannot be played: the format's refusal, unless a box has said why already.
    void Refuse();
    void Track(int code) { Show(MFiTrackErrorText(code)); }
    void Data(int code) { Show(MFiDataErrorText(code)); }

private:
    std::array<bool, OnceCount> once_{};
    bool reading_ = false;
    bool onceEach_ = false;
    bool shownWhileReading_ = false;
    std::set<std::string> shownOnce_;
};

} // namespace zep
