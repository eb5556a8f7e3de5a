#include "app/StartupDefaults.h"

#include "compose/ComposeWorkspace.h"
#include "compose/GridServices.h"
#include "music/AppFlags.h"
#include "music/AppSettings.h"
#include "music/Random.h"
#include "style/StyleTable.h"

namespace zep {

namespace {
constexpr int32_t kStartMelodyRestRate = 3;
} // namespace

void InitStartupDefaults() {
    SeedRandomFromTime();
    SetFixedText(Workspace.outputName, "MYMIDI00.MID");
    CurrentStyle.partParams[kPartMelody].restRate = kStartMelodyRestRate;
    InitStyleTable();
    ResetUserDrumPatterns();
    ComposeMidiType = LoadSetting(AppSettings.MidiType);
}

} // namespace zep
