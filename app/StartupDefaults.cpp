/*
 * Gives the composing state its first values. The settings must be read before this runs:
 * ComposeMidiType is a copy taken here, and a later change of the stored MidiType does not reach
 * it by itself.
 */
#include "app/StartupDefaults.h"

#include "compose/shared/ComposeWorkspace.h"
#include "music/common/AppFlags.h"
#include "music/common/AppSettings.h"
#include "music/common/Random.h"
#include "style/GridServices.h"
#include "style/StyleTable.h"
#include "style/builtin/BuiltinStyles.h"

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
