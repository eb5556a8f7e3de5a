/*
 * Feeds the voices of a mobile song into a ChannelRoleAnalyzer and then has it decide the roles.
 * Each voice becomes a list of sounding notes at absolute ticks, which is counted under the
 * voice's channel number, while program and drum findings are written straight into the analyzer.
 * The collection has to run before DecideRoles, which is given only the number of measures.
 */
#include "convert/mobile/MobileRoleAnalysis.h"

#include "convert/mobile/MobileData.h"
#include "music/common/Messages.h"
#include "music/theory/ChannelRoleAnalyzer.h"

#include <algorithm>
#include <array>
#include <vector>

namespace zep {

namespace {

bool IsSoundingNote(const MusicEvent& event) {
    return IsMobileNote(event) && event.velocity > 0;
}

} // namespace

void CollectMobileStatistics(ChannelRoleAnalyzer& analyzer, const MobileData& song) {
    // Only the counters are reset; role and program keep earlier values until an event sets them.
    for (int ch = 0; ch < kRoleMidiChannels; ++ch)
        analyzer.polyNotes[ch] = analyzer.singleNotes[ch] = analyzer.used[ch] = 0;
    // The mobile collection keeps a previous note for every channel number it accepts.
    std::array<int, kRoleChannelSlots> previousNote{};
    std::vector<ChannelRoleAnalyzer::SoundingNote> notes;
    for (int v = 0; v < song.ChannelCount(); ++v) {
        const MobileChanelData& voice = song.Channel(v);
        const int ch = voice.index;
        if (ch < 0 || ch >= kRoleChannelSlots) {
            ShowErrorCode(0);
            continue;
        }
        notes.clear();
        int64_t tick = 0;
        for (int i = 0; i < voice.EventCount(); ++i) {
            const MusicEvent& event = voice.Event(i);
            // A negative delta counts as 0, so the ticks never run backwards.
            tick += std::max(event.delta, 0);
            // A note of velocity 0 is not sounding, so in a drum voice it takes the second branch
            // like a meta.
            if (IsSoundingNote(event))
                notes.push_back({tick, event.note, event.duration});
            else if (voice.kind == kMobileChannelDrum)
                analyzer.role[ch] = kRoleDrums;
            if (IsMobileMeta(event, kMobileProgramChange))
                analyzer.program[ch] = event.value;
        }
        analyzer.CountChannelNotes(ch, notes, song.resolution, previousNote[ch]);
    }
}

void AnalyzeMobileData(ChannelRoleAnalyzer& analyzer, const MobileData& song) {
    CollectMobileStatistics(analyzer, song);
    analyzer.DecideRoles(song.MeasureCount());
}

} // namespace zep
