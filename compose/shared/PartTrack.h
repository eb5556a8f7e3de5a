#pragma once

#include "music/midi/MidiF1TrackData.h"
#include "style/StyleData.h"
#include "style/TuneTicks.h"

#include <memory>
#include <optional>
#include <vector>

namespace zep {

// The track of one composed part: a track of the format-1 song the tune becomes.
class PartTrack : public MidiF1TrackData {
public:
    explicit PartTrack(int trackState) { state = trackState; }
};

// The tracks of one rendering in the order they were added; the array owns them.
using PartTrackArray = std::vector<std::unique_ptr<PartTrack>>;

// Voice codes of a part: General MIDI programs, extra voices that need a bank, voice groups.
inline constexpr int kFirstExtraVoice = 128;
inline constexpr int kFirstVoiceGroup = 136;
inline constexpr int kLastVoiceGroup = 151;

// End of Track stands this far behind the last event of a finished part.
inline constexpr int kPartTrackTail = kBarTicks;

// Ticks of the set-up bar that every part starts after: one bar with "Start at 2nd bar", else 0.
int LeadInTicks();

// Moves a part's track by the part's octave setting of the current style. Ten octaves already fold
// every note back into range, so a larger setting from a damaged style file moves no further.
void TransposeByPartOctave(MidiTrackData& track, int part);

// Bank and program, volume and the other mixer controllers, scale tuning and a pitch-bend range of
// 12 semitones; the track's first event gets the first delta.
void SetupPartTrack(MidiTrackData& track, int channel, int voice, const MixerRecord& mixer, int firstDelta);
// The bank select and program a voice plays in the dialect of the output type; lsb -1 where the
// dialect takes the bank MSB alone.
struct VoiceBank {
    int msb = 0;
    int lsb = -1;
    int program = 0;
};
// The bank and program of a voice as the composer writes it, a voice group drawn as a member first;
// nothing for a voice that names no sound.
std::optional<VoiceBank> ResolveVoiceBank(int voice, int channel);
// Bank select and program change of the voice in the dialect of the output type. Voice groups are
// resolved first; a voice that names no sound shows message 1089 and writes nothing.
void SetBankProgram(MidiTrackData& track, int channel, int voice);
void SetScaleTuning(int channel, MidiTrackData& track);
void SetPitchBendRange(int channel, MidiTrackData& track);
// Tunes a doubled copy a little flat and delays it from its first note on.
void InsertFineTuneRpn(MidiTrackData& track, int channel, int delay);
// The doubled copy of a finished part track (in notes form) on another channel: tuned a little flat,
// delayed by `delay` ticks, every pan of it at `pan`.
std::unique_ptr<PartTrack> MakeDoubledCopy(const MidiTrackData& track, int fromChannel, int toChannel,
                                           int delay, int pan);
// Drops the rests and closes the track kPartTrackTail ticks after its last event.
void FinishPartTrack(MidiTrackData& track);

// A General MIDI program for a voice group (a random member, drawn anew each time); any other voice
// is returned as it is.
int ResolveVoice(int voice, int channel);

// A note with a pitch-bend figure, or a grace note on keyboard programs. Each returns the ticks from
// the note's start to the last event it wrote.
int AddBentNoteRise(int delta, int note, int velocity, int duration, int bendTime, int channel,
                    MidiTrackData& track);
int AddBentNoteGlide(int delta, int note, int velocity, int duration, int bendTime, int channel,
                     MidiTrackData& track);
int AddBentNoteScoop(int delta, int note, int velocity, int duration, int bendTime, int channel,
                     MidiTrackData& track);

} // namespace zep
