#include "compose/run/BatchComposer.h"

#include "compose/render/XgAdjustment.h"
#include "compose/run/ConvertRun.h"
#include "compose/run/TimerTick.h"
#include "compose/run/TuneComposition.h"
#include "compose/run/TuneDisplay.h"
#include "compose/shared/BatchControl.h"
#include "compose/shared/ComposeWorkspace.h"
#include "compose/shared/ComposerState.h"
#include "convert/OutputType.h"
#include "music/common/AppFlags.h"
#include "music/common/AppSettings.h"
#include "music/common/FileHelpers.h"
#include "music/common/MessageScopes.h"
#include "music/common/Messages.h"
#include "music/common/PathHelpers.h"
#include "music/common/Random.h"
#include "music/common/StopRequest.h"
#include "music/common/WorkFiles.h"
#include "music/midi/MidiF0Data.h"
#include "music/playback/MidiPlayer.h"
#include "platform/Platform.h"
#include "style/StyleSelection.h"
#include "style/StyleTable.h"
#include "style/builtin/RandomStyles.h"

#include <memory>
#include <optional>
#include <string>
#include <system_error>

namespace zep {

std::atomic<int32_t> PickedSlotNumber{0};
std::atomic<int32_t> RandomStyleSavedNumber{-1};

namespace {

constexpr int kPollMs = 100;
constexpr int kPauseBetweenTunesMs = 500;
constexpr int kPauseAfterPlaybackMs = 1000;
// Beyond a tune's own playing time, the waits for its end allow this much before the chain is ended.
constexpr int64_t kEndWaitMarginMs = 5000;

// Touched only by the thread that composes.
int lastGroup = -1;
int lastSlot = -1;

// A copy of the mode's selection, taken as the dialogs may be writing it.
std::optional<StyleSelection> ModeSelection() {
    switch (AppMode.load()) {
    case kModeCompose:
        return SelectionSnapshot(ComposeStyleSelection);
    case kModeConvert:
        return SelectionSnapshot(ConvertStyleSelection);
    default:
        return std::nullopt;
    }
}

int CountChosen(const StyleSelection& selection) {
    int count = 0;
    for (int32_t entry : selection)
        count += entry == 1 ? 1 : 0;
    return count;
}

void Pause(int ms) {
    CurrentPlatform().clock->SleepMs(ms);
}

bool IsMelodyMailType(int32_t type) {
    return type == 7 || (type >= 9 && type <= 12);
}

// Every tune is written into the work folder first: one that takes no files, or a work file that
// cannot be replaced there (another user's in a shared folder), is said once, with why, before anything
// is composed. Nobody may be there to answer (the timer may have started the run): the box does not
// hold it.
bool WorkFolderTakesFiles() {
    const WorkFolderUse use = CheckedWorkFolder(kRunWorkFiles);
    if (use.Ok())
        return true;
    NoWaitMessages noWait;
    ShowMessage(use.Message());
    return false;
}

} // namespace

void ResetLastStylePick() {
    lastGroup = -1;
    lastSlot = -1;
}

int CountSelectedStyles() {
    const std::optional<StyleSelection> selection = ModeSelection();
    return selection ? CountChosen(*selection) : 0;
}

bool PickRandomStyle() {
    // One copy for the whole draw: a selection emptied meanwhile cannot keep it drawing.
    const std::optional<StyleSelection> selection = ModeSelection();
    if (!selection || CountChosen(*selection) == 0)
        return false;
    int group = 0;
    int slot = 0;
    for (;;) {
        slot = RandomBetween(0, kStyleSlots - 1);
        group = RandomBetween(0, kStyleGroups - 1);
        int r = RandomBetween(1, 3);
        if (group == lastGroup && slot == lastSlot && r != 1)
            continue;
        PickedSlotNumber = slot + 1;
        if ((*selection)[static_cast<size_t>(group * kStyleSlots + slot)] == 1)
            break;
    }
    const StyleData& entry = *StyleTableEntry(group, slot);
    if (AppMode.load() == kModeCompose && entry.randomKind != 0) {
        // Built aside and handed over whole, so that the table and the current style never show a
        // style half made.
        auto style = std::make_unique<StyleData>(entry);
        GenerateRandomStyle(group, slot, *style);
        SetCurrentStyle(*style);
    } else {
        SetCurrentStyle(entry);
    }
    lastGroup = group;
    lastSlot = slot;
    return true;
}

int PlayComposedTune(MidiF0Data& song) {
    MidiPlayer player;
    int started = 0;
    {
        // A run goes on whether or not anyone is there to answer (the timer may have started it):
        // what the player says of its output is shown without holding the run.
        NoWaitMessages noWait;
        started = player.Start(song, SelectedMidiDevice.load());
    }
    if (started != 1) {
        // The run keeps its pace without a device, and the tune is not said to play.
        ShowNotPlayedMessage();
        CurrentComposeDisplay().DrawDisplay(false);
        Pause(kPauseAfterPlaybackMs);
        player.Close();
        return 0;
    }
    ShowPlayingMessage();
    CurrentComposeDisplay().DrawDisplay(false);
    // Every wait is bounded by the tune's length, so a chain that died without ending its
    // playback cannot hold the run.
    int64_t limit = MidiPlayer::PlayingTimeMs(song) + kEndWaitMarginMs;
    int64_t waited = 0;
    for (; player.IsRunning() && BatchRunFlag.load() == 1 && waited <= limit; waited += kPollMs)
        Pause(kPollMs);
    player.RequestStop();
    for (int64_t stopping = 0; player.IsRunning(); stopping += kPollMs) {
        if (stopping > kEndWaitMarginMs) {
            player.KillTimer();
            break;
        }
        Pause(kPollMs);
    }
    Pause(kPauseAfterPlaybackMs);
    player.Close();
    return 1;
}

int BatchComposerThread(const BatchRunOptions& options, int* composed) {
    if (composed)
        *composed = 0;
    std::vector<uint8_t> smf;
    // The tune as its image reads, handed over by the composer so that the bytes need not be read.
    MidiF0Data played;
    if (options.seed)
        SeedRandom(*options.seed);
    else
        SeedRandomFromTime();
    // Each run starts the composer's memory afresh, so that a seed gives the same tunes.
    ComposerRunState = ComposerState{};
    int length = 0;
    if (!WorkFolderTakesFiles())
        BatchTuneCount = 0;
    for (int k = 0; k < BatchTuneCount.load(); ++k) {
        // A run whose mode selects nothing ends as after a failed tune.
        if (!PickRandomStyle())
            break;
        AdjustPartsForXg();
        if (AppMode.load() == kModeConvert && PrepareConvertTune() == 0)
            break;
        Workspace.SetOutputNumber(LoadSetting(AppSettings.TuneNumber));
        // The draw is made with a seed too, so that seeded runs follow the same course.
        if (RandomBetween(1, 10) == 1 && !options.seed)
            SeedRandomFromTime();
        RandomStyleSavedNumber = -1;
        ComposingFlag = 1;
        int result = ComposeTune(smf, length, &played);
        bool composeMode = AppMode.load() == kModeCompose;
        if (composeMode)
            AdvanceTuneNumber();
        ComposingFlag = 0;
        if (result == 0)
            break;
        if (composed)
            ++*composed;
        if (composeMode) {
            ShowSavedAsMessage();
            if (PlaysComposedTune())
                PlayComposedTune(played);
        }
        Pause(kPauseBetweenTunesMs);
        KeepDisplayAwake();
        if (BatchRunFlag.load() == 0 || AppMode.load() == kModeEdit)
            break;
    }
    BatchRunFlag = 0;
    TakeBackStopRequest();
    CurrentComposeDisplay().DrawDisplay(true);
    return 1;
}

BatchComposer::~BatchComposer() {
    Join();
}

void BatchComposer::Join() {
    if (thread_.joinable())
        thread_.join();
}

// Composed tunes are Standard MIDI Files of the compose MIDI type, whatever a conversion left
// as the output type.
void BatchComposer::BeginRunOutput() {
    OutputType = ComposedOutputType();
}

bool BatchComposer::StartStop(const BatchRunOptions& options) {
    TakeBackStopRequest();
    if (BatchRunFlag.load() == 1) {
        if (ComposingFlag.load() == 1 || PlayingFlag.load() == 1) {
            RequestStopComposing();
        } else {
            StopBatchComposition();
            BatchTuneCount = 0;
            Pause(1100);
            Pause(1000);
        }
        return false;
    }
    BeginRunOutput();
    if (IsMelodyMailType(OutputType.load())) {
        ShowNumberedError(1033);
        return false;
    }
    if (CountSelectedStyles() == 0) {
        ShowNumberedError(71);
        return false;
    }
    // A run that ended on its own still has its thread to be joined.
    Join();
    BatchRunFlag = 1;
    CurrentComposeDisplay().DrawDisplay(true);
    Pause(1000);
    BatchTuneCount = kBatchTuneBudget;
    Launch(options);
    Pause(1000);
    return true;
}

bool BatchComposer::StartTimedRun(const BatchRunOptions& options) {
    if (BatchRunFlag.load() == 1 ||
        CheckTimerRunStart(AppMode.load(), CountSelectedStyles()) != TimerAction::StartRun)
        return false;
    BeginRunOutput();
    TakeBackStopRequest();
    StoreSetting(AppSettings.TuneNumber, 0);
    Join();
    BatchRunFlag = 1;
    BatchTuneCount = kBatchTuneBudget;
    CurrentComposeDisplay().DrawDisplay(true);
    Launch(options);
    return true;
}

void BatchComposer::Launch(const BatchRunOptions& options) {
    running_ = true;
    thread_ = std::thread([this, options] {
        BatchComposerThread(options);
        running_ = false;
    });
}

} // namespace zep
