/*
 * Keeps a table of rows in step with the voices of a song: row r stands for voice r, is filled
 * from it, edited from outside and written back by index. The song itself is changed by OK, Listen
 * and the adjustment, so a preview plays what the rows say. Whether a preview runs is held in a
 * small shared state, because its end is reported through a callback that can come after the model
 * is gone. Open has to come first, as it sets the range and fills the rows.
 */
#include "convert/VoiceSelectionModel.h"

#include "convert/VoiceAdjustment.h"
#include "convert/mobile/MobileRoleAnalysis.h"
#include "convert/mobile/MultiMobileTrackData.h"
#include "music/common/AppSettings.h"
#include "music/common/Messages.h"
#include "music/theory/ChannelRoleAnalyzer.h"

#include <algorithm>

namespace zep {

namespace {

constexpr int kLoopFreeMeasures = 32;
constexpr int kPlayingRefused = 1059;
constexpr int kUndefinedError = 0;

} // namespace

VoiceSelectionModel::VoiceSelectionModel(const VoiceSelectionRequest& request, PostToUi post)
    : request_(request), listen_(std::make_shared<ListenState>()) {
    listen_->post = std::move(post);
}

// The preview plays the request's song, so it is stopped before the model goes.
VoiceSelectionModel::~VoiceSelectionModel() {
    if (Listening())
        StopPreview();
}

void VoiceSelectionModel::Open() {
    MobileData& song = *request_.song;
    // An empty song still offers one measure, so the range is never upside down.
    measures = std::max(song.MeasureCount(), 1);
    startMeasure = 1;
    // With the setting at 0, a song of 100 measures opens with the range 1 to 32, and one of 20
    // measures with 1 to 20.
    endMeasure =
        LoadSetting(AppSettings.UseLoopMarker) == 0 ? std::min(measures, kLoopFreeMeasures) : measures;
    // The duplicate checks run before the rows are filled, so the rows show the song as the checks
    // leave it.
    song.CheckDuplicatePrograms();
    song.CheckDuplicateVolumes();
    song.CheckDuplicateTempos();
    FillRows();
}

void VoiceSelectionModel::FillRow(VoiceRow& row, const MobileChanelData& voice) {
    // Starting from a blank row keeps nothing of the voice shown there before. A voice of an
    // unknown kind then stays without a list, and only its check and volume can be written back.
    row = VoiceRow{};
    row.shown = true;
    row.checkEnabled = true;
    const int program = voice.FindMeta(kMobileProgramChange);
    switch (voice.kind) {
    case kMobileChannelMelody:
        row.list = VoiceRowList::Programs;
        // A voice without a program is shown as program 0, and reading the rows back then writes
        // that 0 into it.
        row.choice = std::max(program, 0);
        if (row.choice >= kVoiceProgramCount) {
            ShowNumberedError(kUndefinedError);
            row.choice = 0;
        }
        break;
    case kMobileChannelDrum:
        if (request_.multiTrack == 1) {
            row.list = VoiceRowList::Drums;
            row.choice = 0;
        } else {
            row.list = VoiceRowList::DrumKeys;
            // A key the list does not hold is shown as no choice and never written back.
            const int key = program - kVoiceFirstDrumKey;
            row.choice = key >= 0 && key < kVoiceDrumKeyCount ? key : -1;
            row.checkEnabled = request_.fourVoiceModel != 1;
        }
        break;
    default:
        ShowMessage(kVoiceSelectionError);
        break;
    }
    const int volume = voice.FindMeta(kMobileVolume);
    // A voice without a volume meta counts as full volume.
    row.volume = volume < 0 ? kVoiceMaxVolume : std::min(volume, kVoiceMaxVolume);
    row.checked = voice.used == 1;
}

void VoiceSelectionModel::FillRows() {
    const MobileData& song = *request_.song;
    rows.fill(VoiceRow{});
    for (int v = 0; v < song.ChannelCount(); ++v) {
        // The message comes once, at the first voice without a row. The functions that read the
        // rows back stop at the same bound, so the voices beyond it keep their values.
        if (v == kVoiceRows) {
            ShowMessage(kTooManyVoicesToShow);
            break;
        }
        FillRow(rows[v], song.Channel(v));
    }
}

int VoiceSelectionModel::CheckedCount() const {
    return static_cast<int>(std::count_if(rows.begin(), rows.end(),
                                          [](const VoiceRow& row) { return row.shown && row.checked; }));
}

bool VoiceSelectionModel::ReadChecks() {
    // The limit is tested before the first flag is written, so a refusal leaves the song
    // untouched.
    if (CheckedCount() > request_.voiceLimit) {
        ShowMessage(kTooManyVoicesChecked);
        return false;
    }
    MobileData& song = *request_.song;
    for (int r = 0; r < kVoiceRows && r < song.ChannelCount(); ++r)
        if (rows[r].shown)
            song.Channel(r).used = rows[r].checked ? 1 : 0;
    return true;
}

void VoiceSelectionModel::ReadProgramsAndVolumes() {
    MobileData& song = *request_.song;
    for (int r = 0; r < kVoiceRows && r < song.ChannelCount(); ++r) {
        const VoiceRow& row = rows[r];
        MobileChanelData& voice = song.Channel(r);
        if (!row.shown)
            continue;
        if (row.list == VoiceRowList::Programs && row.choice >= 0 && row.choice < kVoiceProgramCount)
            voice.SetMeta(kMobileProgramChange, row.choice);
        // The one entry "Drums" names no key: the drum voice's program stays.
        if (row.list == VoiceRowList::DrumKeys && row.choice >= 0 && row.choice < kVoiceDrumKeyCount)
            voice.SetMeta(kMobileProgramChange, row.choice + kVoiceFirstDrumKey);
        // Every shown voice gets a volume meta here, even one that had none before.
        voice.SetMeta(kMobileVolume, std::clamp(row.volume, 0, kVoiceMaxVolume));
    }
}

void VoiceSelectionModel::ComputeTicks() {
    const int64_t perMeasure = request_.song->TicksPerMeasure();
    // Measures count from 1 and the end measure is included. At 1920 ticks a measure, measures 3
    // to 4 give ticks 3840 to 7680, which is where measure 5 begins. The clamping needs measures
    // to be at least 1, as Open makes sure, and it leaves the two measure fields as entered.
    startTick = (int64_t{std::clamp(startMeasure, 1, measures)} - 1) * perMeasure;
    endTick = int64_t{std::clamp(endMeasure, 1, measures)} * perMeasure;
}

void VoiceSelectionModel::StopPreview() {
    listenCaption_ = kListenStoppedCaption;
    MobileData::WaitForStop();
    listen_->playing = 0;
}

bool VoiceSelectionModel::PressOk() {
    if (Listening())
        StopPreview();
    if (!ReadChecks())
        return false;
    ReadProgramsAndVolumes();
    ComputeTicks();
    // An end before the start would make an empty ringtone.
    if (endMeasure < startMeasure) {
        ShowMessage(kWrongVoiceRange);
        return false;
    }
    return true;
}

void VoiceSelectionModel::PressListen() {
    if (Listening()) {
        StopPreview();
        return;
    }
    if (CheckedCount() == 0 || !ReadChecks())
        return;
    ComputeTicks();
    ReadProgramsAndVolumes();

    // Only the end of this preview clears the flag; a stopped one has no end callback.
    const int preview = ++previews_;
    // The number is stored before playing starts, since the end callback may come before Listen
    // returns.
    listen_->playing = preview;
    listenCaption_ = kListenStopCaption;
    auto ended = [this] { listenCaption_ = kListenCaption; };
    // The callback holds its own reference to the shared state and touches the model only in the
    // posted function. If preview 2 ends while 3 is playing, the exchange finds 3 instead of 2,
    // changes nothing and posts nothing.
    PlaybackEndCallback onEnd = [state = listen_, preview, ended] {
        int expected = preview;
        if (state->playing.compare_exchange_strong(expected, 0) && state->post)
            state->post(ended);
        return 0;
    };
    const int started = request_.multiTrack == 1 && request_.multiSong != nullptr
                            ? request_.multiSong->Listen(std::move(onEnd), startTick, endTick)
                            : request_.song->Listen(std::move(onEnd), startTick, endTick);
    if (started != 1) {
        // The flag is cleared only if it still holds this preview's number.
        int expected = preview;
        listen_->playing.compare_exchange_strong(expected, 0);
        listenCaption_ = kListenCaption;
    }
}

void VoiceSelectionModel::PressAdjust() {
    if (Listening()) {
        ShowNumberedError(kPlayingRefused);
        return;
    }
    // The edits go into the song first, because the refill at the end overwrites the rows and
    // would lose them.
    ReadProgramsAndVolumes();
    // An analysis of its own: the one of a loaded style source is left as it is.
    ChannelRoleAnalyzer analysis;
    AnalyzeMobileData(analysis, *request_.song);
    BalanceVelocities(*request_.song);
    // Doubling comes after balancing, so the copies derive from the balanced volumes and
    // velocities.
    DoubleMainParts(*request_.song, analysis);
    FillRows();
}

} // namespace zep
