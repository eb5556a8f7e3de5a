#include "compose/run/TuneComposition.h"

#include "compose/chords/BarSectionList.h"
#include "compose/chords/ChordAssembly.h"
#include "compose/chords/ChordInputProgression.h"
#include "compose/chords/ChordProgression.h"
#include "compose/chords/KeyChangeSteps.h"
#include "compose/chords/KnowledgeFiles.h"
#include "compose/chords/LengthFitting.h"
#include "compose/melody/MelodyGenerator.h"
#include "compose/render/SongRendering.h"
#include "compose/run/TuneDisplay.h"
#include "compose/shared/BatchControl.h"
#include "compose/shared/ComposeWorkspace.h"
#include "compose/shared/StyleOptions.h"
#include "convert/OutputConversion.h"
#include "convert/OutputType.h"
#include "music/common/AppFlags.h"
#include "music/common/AppSettings.h"
#include "music/common/FileHelpers.h"
#include "music/common/MessageScopes.h"
#include "music/common/PathHelpers.h"
#include "music/common/ProgressStars.h"
#include "music/common/WorkFiles.h"
#include "music/theory/ChordTones.h"
#include "style/StyleTable.h"

#include <algorithm>
#include <array>
#include <limits>
#include <memory>

namespace zep {

namespace {

constexpr int kFixBassOn = 10;
constexpr uint8_t kFixedBass = 43;
// Melody passes are counted after this test, so the fifth is taken whatever its length.
constexpr int kPassLimit = 3;
constexpr int kSevenEightWindowGrowth = 10;
// Progressions that may miss the window of 4/4 and 3/4 before the nearest one found is taken. The
// fitting cannot bring every progression near the style's bars (a short tune of 3 to 5 bars is out
// of its reach, and 3/4 seldom reaches 200), so without this the loop could run for ever.
constexpr int kMissesBeforeNearest = 200;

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

// A progression whose fitting gave up sections would play them without a melody; it is made again.
bool ComposesMelody(const TuneLengthWindow& window) {
    const StyleData& style = CurrentStyle;
    return (window.Contains(Workspace.composedBars) && HighestSectionPlayed() <= Workspace.sectionCount) ||
           style.progressionMethod == kChordMethodCustom || style.chordLength == 1 ||
           style.patternLength == kPatternLengthFixed;
}

// Delivers the rendered tune where the mode and the output type want it. 1 when it was written.
int WriteOutput(const std::string& temporary) {
    if (AppMode.load() == kModeConvert)
        return CopyFileBytes(temporary, OutputFilePath());
    int32_t type = OutputType.load();
    std::string named =
        FolderPrefix(AppSettings.OutputFolderPath()) + ComposedFileName(Workspace.OutputName(), type);
    if (IsSmfOutputType(type))
        return CopyFileBytes(temporary, named);
    SetOutputFilePath(named);
    std::string source = temporary;
    return ConvertToOutputType(source, 1);
}

void RecordProgression(TuneAttempts& attempts) {
    ++attempts.progressions;
    if (attempts.fittedBars.size() < TuneAttempts::kKeptBars)
        attempts.fittedBars.push_back(Workspace.composedBars);
}

// The progression nearest to the window among those that missed it, kept whole to be taken when
// the misses run out.
class NearestProgression {
public:
    // Keeps the current progression when it is nearer than the one kept. True when the misses have
    // run out and the kept progression has been made current again.
    bool MissedWindow(const TuneLengthWindow& window) {
        if (CurrentStyle.meter == 2)
            return false;
        int distance = window.Distance(Workspace.composedBars);
        if (distance < distance_) {
            distance_ = distance;
            workspace_ = std::make_unique<ComposeWorkspace>(Workspace);
            // Sections that the 3/4 fitting gave up get their melody back: the order plays them.
            workspace_->sectionCount = std::max(workspace_->sectionCount, HighestSectionPlayed());
            keyChanges_ = TuneKeyChanges;
        }
        if (++misses_ < kMissesBeforeNearest)
            return false;
        Workspace = *workspace_;
        TuneKeyChanges = keyChanges_;
        return true;
    }

private:
    int misses_ = 0;
    int distance_ = std::numeric_limits<int>::max();
    std::unique_ptr<ComposeWorkspace> workspace_;
    KeyChangePlan keyChanges_;
};

} // namespace

TuneAttempts LastTuneAttempts;

bool PlaysComposedTune() {
    return AppMode.load() == kModeCompose && LoadSetting(AppSettings.DontPlay) != 1;
}

std::string TemporaryTunePath() {
    // A run goes on whether or not anyone is there to answer.
    NoWaitMessages noWait;
    return WorkFileToWrite(kTemporaryTuneFile);
}

std::string ComposedFileName(std::string_view outputName, int32_t type) {
    if (IsSmfOutputType(type))
        return std::string(outputName);
    std::array<char, 4> extension{};
    OutputTypeExtension(extension, type);
    // The type table gives AIFF the extension of WAVE; a composed AIFF file is named as one.
    return StripExtension(std::string(outputName)) + "." + (type == kOutputAiff ? "aiff" : extension.data());
}

int ComposeTune(ComposerState& state, std::vector<uint8_t>& smf, int& length, MidiF0Data* played) {
    smf.clear();
    length = 0;
    ShowComposingTitle();
    if (LoadKnowledgeFiles() == 0)
        return 0;
    TuneLengthWindow window = LengthWindowForStyle();
    int passes = 0;
    NearestProgression nearest;
    ClearProgressStars();
    TuneAttempts& attempts = LastTuneAttempts;
    attempts = TuneAttempts();

    for (;;) {
        // A progression that misses the window is made again, until the nearest one is taken.
        if (StopRequested())
            return Stopped();
        MakeProgression();
        Fitting fitting = FitLength(window);
        RecordProgression(attempts);
        attempts.windowLow = window.low;
        attempts.windowHigh = window.high;
        if (fitting == Fitting::Stopped)
            return Stopped();
        bool nearestTaken = false;
        if (!ComposesMelody(window)) {
            nearestTaken = nearest.MissedWindow(window);
            if (!nearestTaken)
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
        if (CurrentStyle.chordLength != 0 || nearestTaken || window.Contains(Workspace.composedBars))
            break;
    }

    if (CurrentStyle.fixBass == kFixBassOn)
        FixedBassNote.store(kFixedBass);
    std::string temporary = TemporaryTunePath();
    if (temporary.empty() || RenderSongToSmf(state, smf, length, temporary, played) == 0 ||
        WriteOutput(temporary) == 0)
        return 0;
    if (StopRequested())
        return Stopped();
    if (PlaysComposedTune())
        ClearProgressStars();
    else
        ShowPlayingMessage();
    ShowStyleSavedMessage();
    return 1;
}

int ComposeTune(std::vector<uint8_t>& smf, int& length, MidiF0Data* played) {
    return ComposeTune(ComposerRunState, smf, length, played);
}

} // namespace zep
