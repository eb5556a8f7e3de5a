#pragma once

namespace zep {

class ChannelRoleAnalyzer;
class MobileData;

// Counts the channel statistics from the song's voices, each voice on its channel number with its
// own event list: overlaps within the list, a program meta sets the program, and a drum voice is
// drums as soon as one of its events is not a sounding note. A channel number outside 0..255 shows
// the general error and the voice is skipped.
void CollectMobileStatistics(ChannelRoleAnalyzer& analyzer, const MobileData& song);
// The roles of the song's channels: its statistics, its measures as bars, then the rule passes.
void AnalyzeMobileData(ChannelRoleAnalyzer& analyzer, const MobileData& song);

} // namespace zep
