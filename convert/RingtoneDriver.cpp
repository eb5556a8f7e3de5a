/*
 * Turns a Standard MIDI File into a ringtone through one sequence of steps, with a driver profile
 * switching steps on or off and supplying the writer and the limits. The MIDI song is shaped
 * first, then made into a mobile song whose voices are chosen, and a slice of that song is
 * checked, encoded and saved. Each stage owns its song and hands the next a new one. Besides its
 * arguments the run depends on shared state: the settings, the current output type and the output
 * path, which must be set beforehand.
 */
#include "convert/ConversionUi.h"
#include "convert/OutputConversion.h"
#include "convert/RingtoneDriverProfile.h"
#include "convert/RingtoneDrivers.h"
#include "convert/VoiceLimits.h"
#include "convert/mfi/MFiModel.h"
#include "convert/mobile/MultiMobileTrackData.h"
#include "music/common/AppSettings.h"
#include "music/common/FileHelpers.h"
#include "music/common/Messages.h"
#include "music/common/WaitCursorScope.h"
#include "music/midi/MidiFileLoader.h"

#include <memory>
#include <vector>

namespace zep {

namespace {

constexpr int kInputSizeWarning = 16000;
constexpr int kFileTooBig = 1028;
constexpr int kNoLoopMarker = 1048;
constexpr int kVoiceOver = 1053;
constexpr int kDurationPercent = 80;
constexpr int kPcmModelVoices = 16;
constexpr int kUsedVoicesAtFirst = 16;
constexpr int kDefaultVolume = 100;
constexpr char kTooLargeForPhone[] = "File size is too large for cell phone!";
// Without a window (a run with no interface), nobody can be asked.
constexpr char kNoVoiceDialog[] = "No window to choose the voices in: they are chosen automatically.";

// Steps 1 and 2: the song read and shaped into a format-1 song at the driver's division.
std::unique_ptr<MidiF1Data> LoadNormalisedSong(const RingtoneDriverProfile& profile, int model,
                                               const std::string& path) {
    MidiFileLoader loader;
    loader.Load(path);
    if (loader.fileSize == 0)
        return nullptr;
    // Only a warning, the conversion goes on: 16000 bytes pass silently, 16001 bring the message.
    if (loader.fileSize > kInputSizeWarning)
        ShowNumberedError(kFileTooBig);
    // Done before the merge, because it works on the format-1 song with its separate tracks.
    if (profile.cutDrumOverlaps) {
        loader.f1Song->CutDrumOverlaps();
        loader.f1Song->KeepFirstTrackName();
    }
    loader.MergeToF0JoiningNames();
    if (!loader.f0Song)
        return nullptr;
    MidiF0Data& merged = *loader.f0Song;
    merged.ApplySustainPedal();
    if (profile.unifyDrumKeys && LoadSetting(AppSettings.PackDrum) == 1)
        merged.UnifyDrumKeys();
    if (profile.dropEarlyTempos)
        merged.DropEarlyTempos();
    merged.SetDivision(profile.division);
    const bool loopMarkerWanted = LoadSetting(AppSettings.UseLoopMarker) == 1;
    // A result of 0 means that no start marker was cut at. The leading bars are then trimmed
    // instead, whether or not the user asked for markers; the setting decides only about the
    // message.
    if (merged.CutBeforeStartMarker() == 0) {
        if (loopMarkerWanted)
            ShowNumberedError(kNoLoopMarker);
        merged.TrimLeadingBars();
    }
    if (merged.CutAtStopMarker() == 0 && loopMarkerWanted)
        ShowNumberedError(kNoLoopMarker);
    merged.EnsureTempo();
    // Back to separate tracks: the steps from here on work on the format-1 song made from the
    // merged and cut one, not on the one loaded at first.
    loader.ConvertF0ToF1();
    if (!loader.f1Song)
        return nullptr;
    MidiF1Data& song = *loader.f1Song;
    song.ScaleDurations(kDurationPercent);
    song.CheckDrumTracksReport();
    if (profile.thinForModel9 && model == kMFiDocomo16VoicePcm)
        song.ThinToVoices(kPcmModelVoices);
    if (profile.foldExpression)
        song.FoldExpressionIntoVolume();
    // The song is a member of the loader, so it has to be moved out explicitly; it then outlives
    // the loader.
    return std::move(loader.f1Song);
}

// Step 3: the mobile song of the driver's kind, reordered as the driver wants.
std::unique_ptr<MobileData> MakeMobileSong(const RingtoneDriverProfile& profile, MidiF1Data& midi) {
    std::unique_ptr<MobileData> song;
    // The result is held by its base type from here on. The later casts to MultiMobileTrackData
    // are valid only because they test the same profile field, or belong to a limit meant for such
    // songs.
    if (profile.song == RingtoneSong::MultiTrack) {
        auto multi = std::make_unique<MultiMobileTrackData>();
        if (multi->FromMidiSong(midi) == 0)
            return nullptr;
        song = std::move(multi);
    } else {
        song = std::make_unique<MobileData>();
        if (song->FromMidiSong(midi) == 0)
            return nullptr;
    }
    if (profile.removePitchBends)
        song->RemovePitchBends();
    if (profile.sortByEventCount)
        song->SortByEventCount();
    if (profile.optionalReorders && LoadSetting(AppSettings.EnhanceRhythm) == 1)
        song->MoveDrumKeysFirst();
    if (profile.optionalReorders && LoadSetting(AppSettings.OmitSameTone) == 1)
        song->MoveRepeatedProgramsLast();
    return song;
}

// Steps 4 and 5: the first voices used, and a program and a volume for every voice.
void PrepareVoices(const RingtoneDriverProfile& profile, MobileData& song) {
    for (int i = 0; i < song.ChannelCount(); ++i) {
        MobileChanelData& voice = song.Channel(i);
        // In a song of 32 channels, voices 0 to 15 start as used and 16 to 31 as unused.
        voice.used = i < kUsedVoicesAtFirst ? 1 : 0;
        const int firstNote = voice.FirstNoteIndex(1);
        // A voice without notes gives a negative index; its events then go to the very beginning.
        const int at = firstNote < 0 ? 0 : firstNote;
        // The drum channel is told apart only in multi-track songs. In the others each voice
        // without a program gets program 0, whatever the profile says about drums.
        const bool drumChannel = profile.song == RingtoneSong::MultiTrack && voice.index == kDrumChannel;
        if (voice.FindMeta(kMobileProgramChange) == -1 && (profile.defaultProgramForDrums || !drumChannel))
            voice.InsertMeta(at, 0, kMobileProgramChange, 0);
        // The first note is looked up again because inserting the program may have moved it.
        // Reusing the earlier index could put the volume ahead of the program.
        if (voice.FindMeta(kMobileVolume) == -1)
            voice.InsertMeta(voice.FirstNoteIndex(1) < 0 ? 0 : voice.FirstNoteIndex(1), 0, kMobileVolume,
                             kDefaultVolume);
    }
}

// The automatic limit of the current output type; the types without one (the melody mails, MFM)
// take the dialog's, for a limit of 0 would leave no voice and an empty ringtone.
void ApplyAutomaticLimit(const RingtoneDriverProfile& profile, int model, MobileData& song, int dialogLimit) {
    // The limit comes from the current output type, not from the model passed in, so OutputType
    // must match the driver being run. For code 19 it is 40, though the model is 33.
    int limit = OutputTypePolyphony(OutputType.load());
    if (limit == 0)
        limit = dialogLimit;
    const VoiceRoom room = profile.voiceRoom ? profile.voiceRoom(model) : VoiceRoom{};
    switch (profile.automaticLimit) {
    case AutomaticVoiceLimit::ToFirst:
        LimitVoicesToFirstTo(song, limit, room);
        break;
    case AutomaticVoiceLimit::ByPolyphony:
        // The cast needs a multi-track song, so a profile may name this limit only together with
        // RingtoneSong::MultiTrack.
        LimitVoicesByPolyphonyTo(static_cast<MultiMobileTrackData&>(song), limit);
        break;
    case AutomaticVoiceLimit::None:
        LimitVoicesToFirstTo(song, dialogLimit, room);
        break;
    }
}

// Step 6: the voices and the range, chosen automatically or in the dialog.
VoiceRange ChooseVoices(const RingtoneDriverProfile& profile, int model, MobileData& song, int automatic) {
    const VoiceDialogLimits limits = profile.dialogLimits(model);
    // Widened to 64 bits before the multiplication, so that a long song cannot overflow an int:
    // 1920 ticks times 300 measures gives the range 0 to 576000.
    const VoiceRange whole{0, int64_t{song.TicksPerMeasure()} * song.MeasureCount()};
    const bool dialog = automatic != 1 || profile.alwaysDialog;
    ConversionUi* ui = CurrentConversionUi();
    if (dialog && ui) {
        // Cut to four channels before the dialog opens, so that it offers only voices the model
        // can take.
        if (limits.fourVoiceModel == 1)
            song.LimitChannels(4, 1);
        VoiceSelectionRequest request{&song, nullptr, limits.fourVoiceModel, limits.multiTrack,
                                      limits.voiceLimit};
        if (profile.song == RingtoneSong::MultiTrack)
            request.multiSong = static_cast<MultiMobileTrackData*>(&song);
        return ui->SelectVoices(request);
    }
    // The dialog was wanted but there is no interface: the user is told, and the automatic limit
    // below steps in. The whole song is then taken.
    if (dialog)
        ShowPlainMessage(kNoVoiceDialog);
    ApplyAutomaticLimit(profile, model, song, limits.voiceLimit);
    return whole;
}

std::unique_ptr<MobileData> SliceSong(const RingtoneDriverProfile& profile, const MobileData& song,
                                      VoiceRange range) {
    // Each kind is cut by its own Slice, so that a multi-track song stays one in the copy.
    if (profile.song == RingtoneSong::MultiTrack)
        return std::make_unique<MultiMobileTrackData>(MultiMobileTrackData::Slice(
            static_cast<const MultiMobileTrackData&>(song), range.startTick, range.endTick));
    return std::make_unique<MobileData>(MobileData::Slice(song, range.startTick, range.endTick));
}

int UsedVoices(const MobileData& song) {
    int used = 0;
    for (int i = 0; i < song.ChannelCount(); ++i)
        used += song.Channel(i).used == 1 ? 1 : 0;
    return used;
}

// Step 10: false when the slice must not be written.
bool PassesPolyphonyCheck(const RingtoneDriverProfile& profile, int model, const MobileData& slice) {
    // The limit itself is still allowed: with 16, a slice of 16 passes and one of 17 does not. One
    // check counts the channels marked as used, the others take the slice's polyphony.
    const int limit = profile.polyphonyLimit(model);
    switch (profile.polyphonyCheck) {
    case PolyphonyCheck::None:
        return true;
    case PolyphonyCheck::RefuseUsedVoicesAbove:
        if (UsedVoices(slice) <= limit)
            return true;
        ShowErrorCode(0);
        return false;
    case PolyphonyCheck::RefuseAbove:
    case PolyphonyCheck::WarnAbove:
        if (slice.Polyphony() <= limit)
            return true;
        ShowNumberedError(kVoiceOver);
        // Both checks show the same message, but only WarnAbove lets the file be written.
        return profile.polyphonyCheck == PolyphonyCheck::WarnAbove;
    }
    return true;
}

// Steps 12 and 13: the file built and saved whole, or not at all.
int WriteRingtone(const RingtoneDriverProfile& profile, int model, MobileData& slice) {
    std::vector<uint8_t> bytes;
    // A failed build returns before the output path is touched, so a file already there stays as
    // it was.
    if (!profile.writer(slice, model, bytes))
        return 0;
    // The size is made signed to compare it with the setting. A file above the limit is still
    // written after the message.
    if (profile.sizeCheck && static_cast<int64_t>(bytes.size()) > LoadSetting(AppSettings.WarningSize))
        ShowMessage(kTooLargeForPhone);
    return WriteFileAtomically(OutputFilePath(), bytes);
}

} // namespace

int RunRingtoneDriver(const RingtoneDriverProfile& profile, int model, const std::string& path,
                      int automatic) {
    // Nothing is read while the format cannot be written, so an old file never passes for this song.
    if (profile.writer == nullptr) {
        ShowMessage(kFormatNotAvailable);
        return 0;
    }
    std::unique_ptr<MidiF1Data> midi = LoadNormalisedSong(profile, model, path);
    if (!midi)
        return 0;
    std::unique_ptr<MobileData> song = MakeMobileSong(profile, *midi);
    // Frees the MIDI song early; the mobile song no longer needs it.
    midi.reset();
    if (!song)
        return 0;
    PrepareVoices(profile, *song);
    const VoiceRange range = ChooseVoices(profile, model, *song, automatic);
    // Begins after the voice dialog has closed, so the user does not choose under a wait cursor,
    // and lasts until the function returns.
    WaitCursorScope wait;
    std::unique_ptr<MobileData> slice = SliceSong(profile, *song, range);
    song.reset();
    // The channels are put in order before the tempo is kept in the first one, since the
    // reordering can change which channel that is.
    if (profile.drumsFirstAndNoOverlaps)
        slice->DrumsFirst();
    slice->KeepTempoInFirstChannel();
    if (profile.drumsFirstAndNoOverlaps)
        slice->RemoveOverlaps();
    if (!PassesPolyphonyCheck(profile, model, *slice))
        return 0;
    ConversionUi* ui = CurrentConversionUi();
    if (profile.copyrightDialog && LoadSetting(AppSettings.ShowCopyrightDialog) == 1 && ui)
        ui->EditCopyright(*slice);
    return WriteRingtone(profile, model, *slice);
}

int ConvertToMfiFile(int model, const std::string& path, int automatic) {
    return RunRingtoneDriver(kMfiDriver, model, path, automatic);
}

int ConvertToMfi16VoiceFile(int model, const std::string& path, int automatic) {
    return RunRingtoneDriver(kMfi16VoiceDriver, model, path, automatic);
}

int ConvertToMa1File(const std::string& path) {
    // Passes automatic as 0, so the voice dialog is asked for; the other entries leave that to
    // their caller.
    return RunRingtoneDriver(kMa1Driver, 0, path, 0);
}

int ConvertToSmafFile(int channels, const std::string& path, int automatic) {
    return RunRingtoneDriver(kSmafDriver, channels, path, automatic);
}

int ConvertToSmafSingleTrackFile(int content, const std::string& path, int automatic) {
    return RunRingtoneDriver(kSmafSingleTrackDriver, content, path, automatic);
}

int ConvertToMfmFile(const std::string& path, int automatic) {
    return RunRingtoneDriver(kMfmDriver, 0, path, automatic);
}

} // namespace zep
