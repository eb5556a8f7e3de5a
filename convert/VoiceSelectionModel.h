#pragma once

#include "convert/ConversionUi.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace zep {

class MobileChanelData;

inline constexpr int kVoiceRows = 36;
inline constexpr int kVoiceProgramCount = 128;
inline constexpr int kVoiceDrumKeyCount = 47;
inline constexpr int kVoiceFirstDrumKey = 35;
inline constexpr int kVoiceMaxVolume = 127;

inline constexpr char kVoiceSelectionError[] = "MobileDialogSelectChanelでエラーが発生しました。";
inline constexpr char kTooManyVoicesToShow[] = "ボイス数が多すぎるため、表示できないボイスがあります。";
inline constexpr char kTooManyVoicesChecked[] = "選択できる数以上のボイスが選択されています。";
inline constexpr char kWrongVoiceRange[] = "開始点の指定に誤りがあります。";
// The Listen key's captions: at rest, while a preview plays, and after the key stopped one.
inline constexpr char kListenCaption[] = "試聴";
inline constexpr char kListenStopCaption[] = "Stop";
inline constexpr char kListenStoppedCaption[] = "Listen";

// What a row's list offers.
enum class VoiceRowList { None, Programs, DrumKeys, Drums };

// One row of the dialog: a check, a list and a volume.
struct VoiceRow {
    bool shown = false; // a voice of the song is behind the row
    bool checkEnabled = false;
    bool checked = false;
    VoiceRowList list = VoiceRowList::None;
    int choice = -1; // the list's selection; -1 none
    int volume = kVoiceMaxVolume;
};

// The logic of the Voice Selection dialog over the song of a conversion, which it changes in place:
// the rows filled from the voices and read back into them, the range of measures, Listen and the
// automatic adjustment. The dialog shows the rows and hands the user's changes to them.
class VoiceSelectionModel {
public:
    // Hands a function to the interface thread, to run there later; it must not run it once the
    // model is gone.
    using PostToUi = std::function<void(std::function<void()>)>;

    VoiceSelectionModel(const VoiceSelectionRequest& request, PostToUi post);
    // A preview still playing is stopped.
    ~VoiceSelectionModel();
    VoiceSelectionModel(const VoiceSelectionModel&) = delete;
    VoiceSelectionModel& operator=(const VoiceSelectionModel&) = delete;

    // The opening: the range (the whole song, or 32 measures of a longer one without loop markers),
    // the song's duplicate checks, the rows.
    void Open();
    void FillRows();

    // The checks into the voices' used flags; false, after the message, with more checked than the
    // limit, and then nothing changes.
    bool ReadChecks();
    // The lists and volumes into the voices' program and volume metas.
    void ReadProgramsAndVolumes();

    // OK: true when the dialog may close, with the range in startTick and endTick.
    bool PressOk();
    // Listen: stops the preview, or plays the checked voices in the range.
    void PressListen();
    // The automatic adjustment of velocities and volumes and the doubling of the main parts.
    void PressAdjust();

    bool Listening() const { return listen_->playing.load() != 0; }
    const std::string& ListenCaption() const { return listenCaption_; }

    const VoiceSelectionRequest& Request() const { return request_; }
    int CheckedCount() const;

    std::array<VoiceRow, kVoiceRows> rows{};
    // The range of measures, counted from 1, and the ticks OK gives.
    int measures = 1;
    int startMeasure = 1;
    int endMeasure = 1;
    int64_t startTick = 0;
    int64_t endTick = 0;

private:
    // What the end callback of a preview shares with the model; the callback may outlive it.
    struct ListenState {
        // The number of the preview playing; 0 when none.
        std::atomic<int> playing{0};
        PostToUi post;
    };

    void FillRow(VoiceRow& row, const MobileChanelData& voice);
    void ComputeTicks();
    void StopPreview();

    VoiceSelectionRequest request_;
    std::shared_ptr<ListenState> listen_;
    int previews_ = 0;
    std::string listenCaption_ = kListenCaption;
};

} // namespace zep
