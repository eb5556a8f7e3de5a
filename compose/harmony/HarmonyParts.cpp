/*
 * Builds the finished tracks of the two harmony parts from CurrentStyle. Each Add function leaves
 * when its voice is off, otherwise creates a track, has BuildHarmonyTrack fill it and appends it
 * to the caller's list. WriteHarmonyPattern picks the writer: the table serves the low type codes,
 * and the custom grid and the later types go through separate functions. Only the main part can
 * get a doubled copy, which is taken from the completed track.
 */
#include "compose/harmony/HarmonyParts.h"

#include "compose/harmony/HarmonySeams.h"
#include "compose/harmony/HarmonyWriters.h"
#include "music/common/Messages.h"
#include "music/midi/MetaTypes.h"
#include "style/StyleTable.h"

#include <iterator>
#include <memory>

namespace zep {

namespace {

constexpr int kBackingPatternError = 39;
// The copy sits 40 to the one side of the part's pan, the main track 40 to the other; both wrap.
constexpr int kCopyPanShift = 88;
// With a pan of 64 the copy gets (64 + 88) % 128 = 24 and the main track (64 + 168) % 128 = 104.
// With a pan of 20 the copy wraps round to 108 and the main track gets 60.
constexpr int kMainPanShift = 168;

constexpr HarmonyPatternType kGlamRock = 11;
constexpr HarmonyPatternType kUndefined = 28;

// "Gram Rock" and " undefined " have rows but no figure of their own: they play the type whose profile
// weights lie nearest to theirs ("RHYTHMIC" has the same weights; "Rhythmical Techno" is the first
// of the two nearest to " undefined ").
constexpr HarmonyPatternType kGlamRockPlays = 10;
constexpr HarmonyPatternType kUndefinedPlays = 17;

using HarmonyWriter = void (*)(int channel, MidiTrackData& track);

// Writers of types 1 to 26 by code; 11 is played by its stand-in.
constexpr HarmonyWriter kWriters[] = {
    nullptr,
    WriteStrokeChords,     // 1
    WriteStrokeChords,     // 2
    WriteSlowArpeggio,     // 3
    WritePopsChords,       // 4
    WriteSpanish,          // 5
    WriteGamelan,          // 6
    WriteChina,            // 7
    WriteArpeggio16,       // 8
    WriteSporadicArpeggio, // 9
    WriteRhythmicFigures,  // 10
    nullptr,               // 11
    WriteWholeNotes,       // 12
    WriteLowArpeggio,      // 13
    WriteTechnoChords,     // 14
    WriteHipHop,           // 15
    WriteSimpleChords,     // 16
    WriteRhythmicalTechno, // 17
    WriteSparseTechno,     // 18
    WriteRhythmical,       // 19
    WriteRhythmicRuns,     // 20
    WriteTangoAccents,     // 21
    WriteEnka,             // 22
    WriteTangoLine,        // 23
    WriteMelodicLine,      // 24
    WriteArpeggioComp,     // 25
    WriteMiddleEast,       // 26
};
// The table is indexed directly by type code, so its size, 27, is also the first code it does not
// cover. A new entry must keep its place in the order.
constexpr int kWriterCount = static_cast<int>(std::size(kWriters));

void SetControllerValues(MidiTrackData& track, int controller, int value) {
    for (int i = 0; i < track.EventCount(); ++i) {
        MidiEvent& event = track.Event(i);
        if (IsControlOf(event, controller))
            event.value = value;
    }
}

} // namespace

int ResolveHarmonyVoice(int voice, int channel) {
    return ResolveVoice(voice, channel);
}

void WriteHarmonyPattern(int channel, MidiTrackData& track, HarmonyPatternType patternType, int leadInTicks) {
    track.AddNote(channel, leadInTicks, 0, 0, 0);
    if (patternType == kGlamRock)
        patternType = kGlamRockPlays;
    else if (patternType == kUndefined)
        patternType = kUndefinedPlays;

    // This test has to come before the table lookup, because entry 0 is null and the comparison
    // with kWriterCount does not stop negative codes.
    if (!HarmonyPatternHasWriter(patternType))
        ShowNumberedError(kBackingPatternError);
    else if (patternType < kWriterCount)
        kWriters[patternType](channel, track);
    else if (patternType == kHarmonyPatternCustom)
        WriteHarmonyCustomGrid(channel, track);
    else
        WriteLaterHarmonyPattern(patternType, channel, track);
}

void BuildHarmonyTrack(int channel, MidiTrackData& track, int voice, HarmonyPatternType patternType) {
    const MixerRecord& mixer = CurrentStyle.partMixer[channel];
    int program = ResolveHarmonyVoice(voice, channel);
    SetupPartTrack(track, channel, program, mixer, 0);
    track.AppendControlChange(channel, kControlPan, mixer.panpot);
    // The octave shift follows the pattern because it works on the notes already in the track, and
    // closing the track comes last.
    WriteHarmonyPattern(channel, track, patternType, LeadInTicks());
    TransposeByPartOctave(track, channel);
    FinishPartTrack(track);
}

void AddHarmonyMainTrack(PartTrackArray& tracks) {
    int voice = CurrentStyle.partVoice[kPartHarmonyMain];
    if (voice == kVoiceOff)
        return;
    auto track = std::make_unique<PartTrack>(kTrackStateNotes);
    BuildHarmonyTrack(kHarmonyMainChannel, *track, voice, CurrentStyle.harmonyMainPattern);

    const MixerRecord& mixer = CurrentStyle.partMixer[kPartHarmonyMain];
    if (mixer.delay > 0) {
        // The copy is made while the main track still exists here and before its pan is changed;
        // the move below empties the local pointer.
        tracks.push_back(MakeDoubledCopy(*track, kHarmonyMainChannel, kHarmonyCopyChannel, mixer.delay,
                                         (mixer.panpot + kCopyPanShift) % 128));
        SetControllerValues(*track, kControlPan, (mixer.panpot + kMainPanShift) % 128);
    }
    tracks.push_back(std::move(track));
}

void AddHarmonySubTrack(PartTrackArray& tracks) {
    int voice = CurrentStyle.partVoice[kPartHarmonySub];
    if (voice == kVoiceOff)
        return;
    auto track = std::make_unique<PartTrack>(kTrackStateNotes);
    BuildHarmonyTrack(kHarmonySubChannel, *track, voice, CurrentStyle.harmonySubPattern);
    tracks.push_back(std::move(track));
}

} // namespace zep
