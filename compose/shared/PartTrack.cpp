/*
 * Writes what surrounds the notes of a part's track: the voice, mixer and tuning events at its
 * start and the end mark behind its last note. It can also derive a second, slightly detuned and
 * delayed track from a written one. The setup belongs on an empty track before the notes, and
 * finishing comes last. The second-bar setting affects both the lead-in length and how many
 * controllers are written.
 */
#include "compose/shared/PartTrack.h"

#include "music/common/AppSettings.h"
#include "music/midi/MetaTypes.h"
#include "style/StyleTable.h"

#include <algorithm>

namespace zep {

namespace {

constexpr int kPitchBendRange = 12;
constexpr int kNeutralMixerValue = 64;

// Ties a mixer byte to its MIDI controller number, so that one loop can write them in table order.
struct MixerController {
    uint8_t MixerRecord::*byte;
    int controller;
};

// In the order they are written; volume goes first, on its own.
constexpr MixerController kMixerControllers[] = {
    {&MixerRecord::reverb, 91},    {&MixerRecord::chorus, 93},  {&MixerRecord::brightness, 74},
    {&MixerRecord::resonance, 71}, {&MixerRecord::release, 72}, {&MixerRecord::attack, 73},
    {&MixerRecord::decay, 75},
};

// A stored byte can reach 255, but a MIDI controller value ends at 127.
int ControllerValue(uint8_t byte) {
    return std::min<int>(byte, 127);
}

} // namespace

int LeadInTicks() {
    return LoadSetting(AppSettings.StartAtSecondBar) == 1 ? TicksPerBarForMeter(CurrentStyle.meter) : 0;
}

void TransposeByPartOctave(MidiTrackData& track, int part) {
    int32_t octaves = std::clamp(CurrentStyle.partOctave[part], -10, 10);
    // An octave setting of -2 moves the part by -24 semitones; the clamp limits the move to 120
    // either way.
    if (octaves != 0)
        track.Transpose(part, 12 * octaves);
}

void SetupPartTrack(MidiTrackData& track, int channel, int voice, const MixerRecord& mixer, int firstDelta) {
    int lowByte = voice & 0xFF;
    if (channel == kDrumChannel) {
        // A low byte of 0 on the drum channel writes no program change.
        if (lowByte != 0)
            track.AppendProgramChange(kDrumChannel, std::min(ResolveVoice(lowByte, channel), 127));
    } else {
        SetBankProgram(track, channel, lowByte);
    }
    track.AppendControlChange(channel, kControlVolume, ControllerValue(mixer.volume));
    bool writeAll = LoadSetting(AppSettings.StartAtSecondBar) == 1;
    for (const MixerController& entry : kMixerControllers) {
        uint8_t byte = mixer.*entry.byte;
        // Neutral values of 64 are skipped unless the tune starts at the second bar, when all
        // seven are written.
        if (writeAll || byte != kNeutralMixerValue)
            track.AppendControlChange(channel, entry.controller, ControllerValue(byte));
    }
    if (track.EventCount() > 0)
        track.Event(0).delta = firstDelta;
    SetScaleTuning(channel, track);
    SetPitchBendRange(channel, track);
}

void SetPitchBendRange(int channel, MidiTrackData& track) {
    track.AppendPitchBendRange(0, channel, kPitchBendRange);
}

void InsertFineTuneRpn(MidiTrackData& track, int channel, int delay) {
    int first = track.FirstNoteIndex();
    if (first >= track.EventCount() || !track.HasRoomFor(4))
        return;
    // Must come before the insertions, which put a controller at this index. As deltas are
    // relative, delaying the first note delays everything after it by the same amount.
    track.Event(first).delta += delay;
    // The first two controllers select fine tuning, and the data entry pair then sets it, so the
    // order must hold. A value of 56 against the centre of 64 is 8/64 of a semitone, or 12.5
    // cents, flat.
    const int controls[4][2] = {{kControlRpnMsb, 0}, {kControlRpnLsb, 1}, {kControlDataEntry, 56}, {38, 0}};
    for (int k = 0; k < 4; ++k)
        track.InsertEvent(first + k, kInsertInFront,
                          MidiEvent::ControlChange(channel, controls[k][0], controls[k][1]));
}

std::unique_ptr<PartTrack> MakeDoubledCopy(const MidiTrackData& track, int fromChannel, int toChannel,
                                           int delay, int pan) {
    auto copy = std::make_unique<PartTrack>(kTrackStateNotes);
    copy->CopyNotesFrom(track);
    // Comes before the pan loop, which looks for events on the new channel. The loop changes pan
    // events that are there and adds none.
    copy->RemapChannel(fromChannel, toChannel);
    InsertFineTuneRpn(*copy, toChannel, delay);
    for (int i = 0; i < copy->EventCount(); ++i) {
        MidiEvent& event = copy->Event(i);
        if (IsControlOf(event, kControlPan) && event.channel == toChannel)
            event.value = pan;
    }
    return copy;
}

// The end mark has to be the track's last event, so nothing may be appended after this call.
void FinishPartTrack(MidiTrackData& track) {
    track.DropEmptyNotes();
    track.AppendEndOfTrackAt(kPartTrackTail);
}

} // namespace zep
