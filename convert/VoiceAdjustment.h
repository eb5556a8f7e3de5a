#pragma once

namespace zep {

class ChannelRoleAnalyzer;
class MobileData;

// The copy of a main part is this loud, in percent of the part.
inline constexpr int kDoubledVolumePercent = 90;

// Every voice's loudest note brought to velocity 127 with its volume lowered to match, then the
// volumes and the velocities of the whole song raised until the loudest reaches 127. A voice
// without notes, or a song whose loudest volume or velocity is 0, is left as it is.
void BalanceVelocities(MobileData& song);
// Doubles the melody, the bass, the further melody line and the chords, in this order, while the
// song has fewer than 16 voices: the copy of the voice on the role's channel, when that channel
// played, goes on the lowest free channel number (never the drum channel), with the neighbouring
// program of its group of eight and a little lower volume.
void DoubleMainParts(MobileData& song, const ChannelRoleAnalyzer& analysis);

} // namespace zep
