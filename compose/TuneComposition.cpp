#include "compose/TuneComposition.h"

#include "compose/BarSectionList.h"
#include "compose/BatchControl.h"
#include "compose/ChordAssembly.h"
#include "compose/ChordInputProgression.h"
#include "compose/ChordProgression.h"
#include "compose/ComposeDisplay.h"
#include "compose/ComposeWorkspace.h"
#include "compose/KeyChangeSteps.h"
#include "compose/KnowledgeFiles.h"
#include "compose/LengthFitting.h"
#include "compose/MelodyGenerator.h"
#include "compose/ProgressStars.h"
#include "compose/SongRendering.h"
#include "compose/StyleOptions.h"
#include "convert/OutputConversion.h"
#include "convert/OutputType.h"
#include "music/AppFlags.h"
#include "music/AppSettings.h"
#include "music/ChordTones.h"
#include "music/FileHelpers.h"
#include "music/PathHelpers.h"
#include "style/StyleTable.h"

#include <algorithm>
#include <array>

namespace zep {

namespace {

constexpr int kFixBassOn = 10;
constexpr uint8_t kFixedBass = 43;
// Melody passes are counted after this test, so the fifth is taken whatever its length.
constexpr int kPassLimit = 3;
constexpr int kSevenEightWindowGrowth = 10;
// Progressions that may miss the window of 4/4 and 3/4 before it grows by a bar each way. The
// fitting cannot bring every progression near the style's bars (a short tune of 3 to 5 bars is out
// of its reach, and 3/4 seldom reaches 200), so without this the loop could run for ever.
constexpr int kWidenWindowEvery = 10;

bool StopRequested() {
    return StopRequestFlag.load() == 1;
}

int Stopped() {
    StopBatchComposition();
    return 0;
}

int StyleBars() {
    return std::clamp(CurrentStyle.tuneBars, kMinTuneBars, kMaxTuneBars);
}

void MakeProgression() {
    ComposeWorkspace& w = Workspace;
    w.Reset();
    if (CurrentStyle.progressionMethod == kChordMethodCustom)
        PrepareChordInputProgression();
    else
        MakeChordProgression();
    TuneKeyChanges.firstMelodyIndex = 0;
    TuneKeyChanges.secondMelodyIndex = 0;
    w.composedBars = AssembleChordList(w.sectionChords) / BeatsPerBar();
}

enum class Fitting { Done, Stopped };

// Brings the progression near the style's bars; 7/8 is not fitted, its window grows instead.
Fitting FitLength(TuneLengthWindow& window) {
    void (*star)() = AdvanceProgressStarsSlow;
    int (*step)(int&) = FitLengthStepQuadruple;
    switch (CurrentStyle.meter) {
    case 0:
        break;
    case 1:
        star = AdvanceProgressStars;
        step = FitLengthStepTriple;
        break;
    default:
        window.low = 5;
        window.high += kSevenEightWindowGrowth;
        return Fitting::Done;
    }
    const int& bars = Workspace.composedBars;
    int target = StyleBars();
    int counter = 0;
    while (bars > target + 1 || bars < target - 1) {
        if (StopRequested())
            return Fitting::Stopped;
        star();
        if (step(counter) == 1)
            break;
    }
    return Fitting::Done;
}

bool ComposesMelody(const TuneLengthWindow& window) {
    const StyleData& style = CurrentStyle;
    return window.Contains(Workspace.composedBars) || style.progressionMethod == kChordMethodCustom ||
           style.chordLength == 1 || style.patternLength == kPatternLengthFixed;
}

// Delivers the rendered tune where the mode and the output type want it. 1 when it was written.
int WriteOutput(const std::string& temporary) {
    if (AppMode.load() == kModeConvert)
        return CopyFileBytes(temporary, OutputFilePath());
    std::string named = FolderPrefix(AppSettings.OutputFolderPath()) + std::string(Workspace.OutputName());
    int32_t type = OutputType.load();
    if (IsSmfOutputType(type))
        return CopyFileBytes(temporary, named);
    std::array<char, 4> extension{};
    OutputTypeExtension(extension, type);
    SetOutputFilePath(StripExtension(named) + "." + extension.data());
    std::string source = temporary;
    return ConvertToOutputType(source, 1);
}

void RecordProgression(TuneAttempts& attempts) {
    ++attempts.progressions;
    if (attempts.fittedBars.size() < TuneAttempts::kKeptBars)
        attempts.fittedBars.push_back(Workspace.composedBars);
}

// The 7/8 window grows with every pass already.
void MissedWindow(int& misses, TuneLengthWindow& window) {
    if (CurrentStyle.meter == 2 || ++misses % kWidenWindowEvery != 0)
        return;
    window.low = std::max(0, window.low - 1);
    window.high += 1;
}

} // namespace

TuneAttempts LastTuneAttempts;

std::string TemporaryTunePath() {
    return FolderPrefix(AppSettings.WorkFolderPath()) + "temp.mid";
}

int ComposeTune(ComposerState& state, std::vector<uint8_t>& smf, int& length, MidiF0Data* played) {
    smf.clear();
    length = 0;
    ShowComposingTitle();
    if (LoadKnowledgeFiles() == 0)
        return 0;
    TuneLengthWindow window = LengthWindowForStyle();
    int passes = 0;
    int misses = 0;
    ClearProgressStars();
    TuneAttempts& attempts = LastTuneAttempts;
    attempts = TuneAttempts();

    for (;;) {
        // A progression that misses the window is made again until the user stops.
        if (StopRequested())
            return Stopped();
        MakeProgression();
        Fitting fitting = FitLength(window);
        RecordProgression(attempts);
        attempts.windowLow = window.low;
        attempts.windowHigh = window.high;
        if (fitting == Fitting::Stopped)
            return Stopped();
        if (!ComposesMelody(window)) {
            MissedWindow(misses, window);
            continue;
        }
        ++attempts.melodyPasses;
        if (ComposeMelodyParts(state) == 0)
            return 0;
        BuildBarSectionList(Workspace.sectionChords);
        if (CurrentStyle.enableTranspose == 1)
            ApplyKeyChangeSteps(Workspace.melody, true);

        if (passes > kPassLimit)
            break;
        ++passes;
        if (CurrentStyle.progressionMethod == kChordMethodCustom)
            break;
        if (StopRequested())
            return Stopped();
        if (CurrentStyle.chordLength != 0 || window.Contains(Workspace.composedBars))
            break;
        MissedWindow(misses, window);
    }

    if (CurrentStyle.fixBass == kFixBassOn)
        FixedBassNote.store(kFixedBass);
    std::string temporary = TemporaryTunePath();
    if (RenderSongToSmf(state, smf, length, temporary, played) == 0 || WriteOutput(temporary) == 0)
        return 0;
    if (StopRequested())
        return Stopped();
    ShowPlayingMessage();
    ShowStyleSavedMessage();
    return 1;
}

int ComposeTune(std::vector<uint8_t>& smf, int& length, MidiF0Data* played) {
    return ComposeTune(ComposerRunState, smf, length, played);
}

} // namespace zep
