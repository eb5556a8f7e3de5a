/*
 * Copies the composer's global state into one heap block, gives much of it a known start, and
 * copies the block back at the end. A global added here needs a field in Saved, a line that saves
 * it and a line that restores it.
 */
#include "support/ComposeStateGuard.h"

#include "compose/drums/GeneratedDrumRhythms.h"
#include "compose/harmony/HarmonyWritersLater.h"
#include "compose/melody/Ornaments.h"
#include "compose/melody/RenderPartTrack.h"
#include "compose/shared/ComposeWorkspace.h"
#include "compose/shared/TrackEffects.h"
#include "convert/OutputType.h"
#include "music/common/AppFlags.h"
#include "music/common/AppSettings.h"
#include "style/GridServices.h"
#include "style/StyleTable.h"

namespace zep::test {

// Defined here so that tests including the header need not see the composer's types. The
// destructor must stay in this file as well, because unique_ptr needs the complete type to delete
// it.
struct ComposeStateGuard::Saved {
    StyleData style;
    AppSettingsBlock settings;
    int32_t outputType;
    int32_t mode;
    PartEventList barSections;
    std::array<int32_t, kSectionOrderLimit> sectionOrder;
    int32_t sectionOrderCount;
    int32_t sectionCount;
    std::array<DrumCellTable, kUserDrumTables> drumPatterns;
    int32_t gridMode;
    PartPrograms programs;
    OrnamentMemory ornaments;
    int32_t effectQuestionAsked;
    int32_t rockabillyStabs;
    int32_t rockabillyBreaks;
    uint32_t harmonyBends;
};

ComposeStateGuard::ComposeStateGuard() : saved_(std::make_unique<Saved>()) {
    // All saving comes before the first reset, which would otherwise overwrite the values to be
    // put back.
    Saved& s = *saved_;
    s.style = CurrentStyle;
    s.settings = AppSettings;
    s.outputType = OutputType.load();
    s.mode = AppMode.load();
    s.barSections = Workspace.barSections;
    s.sectionOrder = Workspace.sectionOrder;
    s.sectionOrderCount = Workspace.sectionOrderCount;
    s.sectionCount = Workspace.sectionCount;
    s.drumPatterns = UserDrumPattern;
    s.gridMode = GridMode;
    s.programs = RenderedPrograms;
    s.ornaments = Ornaments;
    s.effectQuestionAsked = EffectQuestionAsked;
    s.rockabillyStabs = RockabillyStabCounter;
    s.rockabillyBreaks = RockabillyBreakCounter;
    s.harmonyBends = HarmonyBendCounter;

    // The fresh value comes first, so that a field the reset did not touch would still not carry
    // over from an earlier test.
    CurrentStyle = StyleData{};
    ResetStyleData(CurrentStyle);
    // The other settings keep the values they had.
    AppSettings.StartAtSecondBar = 0;
    OutputType = kOutputSmfGm;
    AppMode = kModeCompose;
    Workspace.barSections.Clear();
    // The entries of sectionOrder stay as they are behind a count of 0. Neither sectionCount nor
    // EffectQuestionAsked is assigned here, so a test that depends on them sets them itself.
    Workspace.sectionOrderCount = 0;
    ResetUserDrumPatterns();
    RenderedPrograms = {};
    Ornaments = {};
    RockabillyStabCounter = 0;
    RockabillyBreakCounter = 0;
    HarmonyBendCounter = 0;
}

// Also restores what the constructor saved but did not reset, since the test may have changed it.
ComposeStateGuard::~ComposeStateGuard() {
    Saved& s = *saved_;
    CurrentStyle = s.style;
    AppSettings = s.settings;
    OutputType = s.outputType;
    AppMode = s.mode;
    Workspace.barSections = s.barSections;
    Workspace.sectionOrder = s.sectionOrder;
    Workspace.sectionOrderCount = s.sectionOrderCount;
    Workspace.sectionCount = s.sectionCount;
    UserDrumPattern = s.drumPatterns;
    GridMode = s.gridMode;
    RenderedPrograms = s.programs;
    Ornaments = s.ornaments;
    EffectQuestionAsked = s.effectQuestionAsked;
    RockabillyStabCounter = s.rockabillyStabs;
    RockabillyBreakCounter = s.rockabillyBreaks;
    HarmonyBendCounter = s.harmonyBends;
}

} // namespace zep::test
