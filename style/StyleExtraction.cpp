/*
 * Builds a style from an analysed song by copying one bar of its channels. ExtractStyle picks the
 * chord channels first, since the voice assignment compares channels with that choice, and both
 * passes leave their result in one SourceChannels record. It then clears the grid and sets the
 * fixed fields. The busiest bar of the main chord channel becomes the reference bar for the other
 * parts, so that harmony, bass and drums fit together. Cells are only switched on while copying,
 * so the clearing has to come before the copying. Mixers, tempo, melody parameters and scale are
 * filled around and after the grid.
 */
#include "style/StyleExtraction.h"

#include "style/CustomGrid.h"
#include "style/GridServices.h"
#include "style/StyleExtractionGrid.h"
#include "style/StyleExtractionStats.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace zep {

namespace {

constexpr int kAbsent = -1;
constexpr int32_t kDrumSetOne = 1;
constexpr int32_t kCustomHarmonyPattern = 47;
constexpr int32_t kCustomBassKind = 20;
constexpr int32_t kCustomRhythmPattern = 28;
// The Obligato plays with the melody's parameters.
constexpr int32_t kObligatoAsMelody = 6;
// Index of brightness in kMixerControllers, whose entry 3 is controller 74.
constexpr int kBrightnessByte = 3;
constexpr int kDrumRetriesFromBar = 2;
// Caps the search for a fuller drum bar, so it ends at bar 102 plus the reference bar at the
// latest, or earlier at the end of the song.
constexpr int kDrumRetries = 100;
// Controllers of the mixer bytes: volume, chorus, reverb, brightness, attack, decay, release,
// resonance.
constexpr std::array<int, 8> kMixerControllers{7, 93, 91, 74, 73, 75, 72, 71};
constexpr std::array<int32_t, 11> kSpareTable{0, 0, 90, 0, 0, 90, 0, 0, 0, 0, 0};

// The channels of the source that the style's parts copy; kAbsent for none.
struct SourceChannels {
    int chordMain = kAbsent;
    int chordSub = kAbsent;
    int obligato = kAbsent;
    // Starts at a real channel instead of kAbsent because ExtractStyle indexes by it without a
    // check; a song with no melody role then reads channel 0.
    int melody = 0;
    int bass = kAbsent;
    int drums = kAbsent;
};

bool Used(const StyleExtractionSource& source, int channel) {
    return source.used[static_cast<size_t>(channel)] == 1;
}

int Role(const StyleExtractionSource& source, int channel) {
    return source.roles[static_cast<size_t>(channel)];
}

// The two chord channels with most notes, in order of their first appearance unless a later
// channel outnumbers the first.
void PickChordChannels(const StyleExtractionSource& source, SourceChannels& channels) {
    for (int ch = 0; ch < kRoleMidiChannels; ++ch) {
        if (!Used(source, ch) || Role(source, ch) != kRoleChord)
            continue;
        // The first two chord channels fill the free places whatever their note counts. The
        // comparisons after that are strict, so a later channel with an equal count changes
        // nothing.
        if (channels.chordMain == kAbsent)
            channels.chordMain = ch;
        else if (channels.chordSub == kAbsent)
            channels.chordSub = ch;
        else if (source.NoteCount(ch) > source.NoteCount(channels.chordMain))
            channels.chordMain = ch;
        else if (source.NoteCount(ch) > source.NoteCount(channels.chordSub))
            channels.chordSub = ch;
    }
}

// Needs the result of PickChordChannels to tell the two harmony channels from other chord
// channels. Where several channels have the melody or the bass role, the highest channel number
// wins, as later passes overwrite voice and channel.
void AssignPartVoices(const StyleExtractionSource& source, SourceChannels& channels, StyleData& style) {
    // These parts are switched off first, so one that finds no channel below stays silent. The
    // melody is not in the list and keeps its former voice if no channel has its role.
    for (int part :
         {kPartBass, kPartHarmonyMain, kPartObligato, kPartDrumsSub, kPartHarmonySub, kPartDrumsMain})
        style.partVoice[part] = kVoiceOff;
    style.partParams[kPartMelody].voicing = 0;
    const ChannelRoleAnalyzer& analysis = *source.analyzer;
    for (int ch = 0; ch < kRoleMidiChannels; ++ch) {
        if (!Used(source, ch))
            continue;
        const int32_t program = source.Program(ch);
        // Tested before the roles, so a used drum channel becomes the main drums whatever role it
        // was given, and its voice is the fixed set, not the channel's program.
        if (ch == kDrumChannel) {
            style.partVoice[kPartDrumsMain] = kDrumSetOne;
            channels.drums = ch;
        } else if (Role(source, ch) == kRoleMelody) {
            style.partVoice[kPartMelody] = program;
            channels.melody = ch;
        } else if (Role(source, ch) == kRoleChord) {
            if (ch == channels.chordMain) {
                style.partVoice[kPartHarmonyMain] = program;
            } else if (ch == channels.chordSub) {
                // A chord channel that was not picked can still become the Obligato when it plays
                // almost one note at a time: with 31 single notes, 3 chordal ones pass (30 < 31),
                // with 30 they do not.
                style.partVoice[kPartHarmonySub] = program;
            } else if (10 * analysis.polyNotes[ch] < analysis.singleNotes[ch]) {
                style.partVoice[kPartObligato] = program;
                channels.obligato = ch;
            }
        } else if (Role(source, ch) == kRoleBass) {
            style.partVoice[kPartBass] = program;
            channels.bass = ch;
        }
    }
}

// The mixer of a part from the channel's controllers before the bar; drums keep their brightness.
void MixerFromChannel(const StyleExtractionSource& source, int channel, int64_t bar, bool drums,
                      MixerRecord& mixer) {
    // Must stay in the order of kMixerControllers, as one index picks both the controller and the
    // byte it is written to. Panpot and delay are not in the list and keep their values.
    uint8_t* const bytes[] = {&mixer.volume, &mixer.chorus, &mixer.reverb,  &mixer.brightness,
                              &mixer.attack, &mixer.decay,  &mixer.release, &mixer.resonance};
    for (size_t k = 0; k < kMixerControllers.size(); ++k) {
        if (drums && k == kBrightnessByte)
            continue;
        // The clamp comes before the cast, since a value outside the byte would wrap instead of
        // stopping at 0 or 127.
        int value =
            ControllerValueBeforeBar(*source.track, source.division, channel, bar, kMixerControllers[k]);
        *bytes[k] = static_cast<uint8_t>(std::clamp(value, 0, 127));
    }
}

// Sets what does not depend on the song. Meter 0 is 4/4, which agrees with the bars of four
// quarter notes that the extraction cuts, and the pattern kinds make the parts play from the
// custom grid.
void SetFixedFields(StyleData& style) {
    style.meter = 0;
    style.harmonyMainPattern = kCustomHarmonyPattern;
    style.harmonySubPattern = kCustomHarmonyPattern;
    style.bassKind = kCustomBassKind;
    style.rhythmPattern = kCustomRhythmPattern;
    style.subDrumKind = 0;
    style.progressionMethod = 0;
    style.chordLength = 0;
    style.patternLength = 0;
    std::copy(kSpareTable.begin(), kSpareTable.end(), style.spareTable);
    style.spareWord2 = 0;
    PartParams& melody = style.partParams[kPartMelody];
    melody.tension = 0;
    melody.ornament = 5;
    melody.dissonance = 9;
    melody.restRate = 2;
    melody.algorithm = 6;
    // This sets the kind alone; the melody's parameters reach the Obligato when FinishStyleData
    // sees kind 6.
    style.obligatoKind = kObligatoAsMelody;
    style.partOctave[kPartObligato] = 0;
}

// The drum bar: the reference bar, and while one bar lacks a kick or a snare the bars from the
// third on, all into the one block. The notes of every bar that may be read are gathered in one walk;
// a bar without drum notes adds nothing and finds no kick or snare, so only bars with notes are read.
void DrumGridFromSource(const StyleExtractionSource& source, int64_t referenceBar, int tripletFeel,
                        CustomPatternGrid& grid) {
    // Negative when the song names no such channel; the second collection then stays empty.
    const int gsDrums = FindGsDrumChannel(*source.track);
    // At division 480 a bar has 1920 ticks. A song ending at tick 5000 gives (5000 + 1919) / 1920
    // = 3 bars, so a partly filled last bar counts.
    const int64_t barTicks = 4 * static_cast<int64_t>(source.division);
    // Bars past the song's end find nothing more.
    const int64_t endBar = std::min(kDrumRetriesFromBar + kDrumRetries + referenceBar,
                                    (source.track->EndTick() + barTicks - 1) / barTicks);
    // The collected range has to cover the reference bar as well as the retries, whichever starts
    // first; the end below likewise reaches past the reference bar even when the song ends before
    // it.
    const int64_t firstBar = std::min<int64_t>(referenceBar, kDrumRetriesFromBar);
    const int64_t lastBar = std::max(endBar, referenceBar + 1);
    DrumBars drums = CollectDrumBars(source, kDrumChannel, firstBar, lastBar);
    DrumBars gs = gsDrums >= 0 ? CollectDrumBars(source, gsDrums, firstBar, lastBar) : DrumBars{};
    const int stepTicks = ExtractionStepTicks(source.division, tripletFeel);
    DrumHits hits;
    bool warned = false;
    auto readBar = [&](int64_t bar, int rows) {
        // Hits restart with the bar, so kick and snare must occur in the same bar to end the
        // search. Both drum channels add to the same hits, so one may supply the kick and the
        // other the snare.
        hits = {};
        for (DrumBars* channel : {&drums, &gs})
            if (auto notes = channel->find(bar); notes != channel->end())
                rows = DrumGridFromNotes(notes->second, stepTicks, rows, hits, grid, warned);
        return rows;
    };
    // Zero used rows make the first keys overwrite the row assignments left by the reset, from the
    // top down.
    int rows = readBar(referenceBar, 0);
    // Rows stay with their keys from one bar to the next, so the cells all bars add keep their sound.
    auto next = [&](int64_t from) {
        // Finds the nearest bar from here on that has notes on either channel. With none left it
        // gives endBar, which ends the loop.
        auto a = drums.lower_bound(from);
        auto b = gs.lower_bound(from);
        return std::min(a == drums.end() ? endBar : a->first, b == gs.end() ? endBar : b->first);
    };
    // The loop may meet the reference bar again, which is harmless to the grid: the same cells are
    // set to 1 once more and no row is added.
    for (int64_t bar = next(kDrumRetriesFromBar); !hits.Both() && bar < endBar; bar = next(bar + 1))
        rows = readBar(bar, rows);
}

// Chooses the melody's note lengths from its counts. With 10 medium notes, 51 short ones give mode
// 1 (50 < 51); otherwise 3 long ones give mode 2 (12 >= 10) and 2 long ones mode 5 (8 < 10). Three
// zero counts end in mode 2. The products are 64-bit so that large counts cannot overflow.
void NoteLengthFromMelody(const ChannelRoleAnalyzer& analysis, int melody, PartParams& params) {
    const int32_t shortNotes = analysis.shortNotes[melody];
    const int32_t mediumNotes = analysis.mediumNotes[melody];
    const int32_t longNotes = analysis.longNotes[melody];
    if (5 * static_cast<int64_t>(mediumNotes) < shortNotes) {
        params.noteLengthMode = 1;
        params.syncopation = 1;
    } else {
        params.syncopation = 0;
        params.noteLengthMode = 4 * static_cast<int64_t>(longNotes) >= mediumNotes ? 2 : 5;
    }
}

} // namespace

void ExtractStyle(const StyleExtractionSource& source, StyleData& style) {
    // Checked before the first write, so a refused source leaves the style whole; the code below
    // dereferences both pointers and divides by values made from the division.
    if (source.track == nullptr || source.analyzer == nullptr || source.division < 1)
        return;
    const MidiTrackData& track = *source.track;
    SourceChannels channels;
    PickChordChannels(source, channels);
    AssignPartVoices(source, channels, style);

    style.tripletFeel = DetectMetreKind(track, source.division);
    style.keyMode = KeyModeFromChords(source);
    style.chordStyle = ChordVarietyClass(source);
    CustomPatternGrid& grid = style.customGrid;
    // Also zeroes the variant, continuous and stroke words behind the blocks, so the variant of
    // the main harmony has to be set after this.
    ResetCustomPatternGrid(grid, 0, sizeof grid);
    SetFixedFields(style);
    const int triplet = style.tripletFeel;

    // Bars count from 0, so without a chord channel the second bar of the song is the reference.
    int64_t bar = 1;
    if (channels.chordMain != kAbsent) {
        bar = BusiestBar(source, channels.chordMain);
        // Windows are half bars: bar 5 starts at window 10, and window 12 is the bar after it,
        // which goes to the second layer as the second measure of the pattern.
        GridFromChannel(source, kGridModeHarmonyMain, channels.chordMain, 2 * bar, 0, triplet, grid);
        GridFromChannel(source, kGridModeHarmonyMain, channels.chordMain, 2 * bar + 2, 1, triplet, grid);
        style.partOctave[kPartBass] = 0;
        style.partOctave[kPartHarmonySub] = 0;
        MixerFromChannel(source, channels.chordMain, bar, false, style.partMixer[kPartHarmonyMain]);
        grid.variant[kGridModeHarmonyMain] = kGridVariantTwoMeasures;
        GridMode = kGridModeHarmonyMain;
    }
    // The reference bar is already chosen here, since PickChordChannels fills chordSub only after
    // chordMain.
    if (channels.chordSub != kAbsent)
        GridFromChannel(source, kGridModeHarmonySub, channels.chordSub, 2 * bar, 0, triplet, grid);
    if (channels.bass != kAbsent) {
        // A bass that rests in the reference bar is read again from its own busiest bar. The
        // failed try set no cells, and the second call rewrites its ties.
        if (GridFromChannel(source, kGridModeBass, channels.bass, 2 * bar, 0, triplet, grid) == 0)
            GridFromChannel(source, kGridModeBass, channels.bass,
                            2 * static_cast<int64_t>(BusiestBar(source, channels.bass)), 0, triplet, grid);
        MixerFromChannel(source, channels.bass, bar, false, style.partMixer[kPartBass]);
        GridMode = kGridModeBass;
    }
    // Steps without a note start continue the one before on every layer of the pitched parts.
    PropagateAllGridTies(grid);
    // The Obligato takes a mixer but no grid, as there is no grid part for it.
    if (channels.obligato != kAbsent)
        MixerFromChannel(source, channels.obligato, bar, false, style.partMixer[kPartObligato]);
    if (channels.drums != kAbsent) {
        MixerFromChannel(source, channels.drums, bar, true, style.partMixer[kPartDrumsMain]);
        GridMode = kGridModeDrums;
        DrumGridFromSource(source, bar, triplet, grid);
    }
    MixerFromChannel(source, channels.melody, bar, false, style.partMixer[kPartMelody]);
    LastTempoMeta(track, style);

    NoteLengthFromMelody(*source.analyzer, channels.melody, style.partParams[kPartMelody]);
    MelodyIntervalStatistics(track, channels.melody, style);
    style.partOctave[kPartHarmonyMain] =
        channels.chordMain != kAbsent ? OctaveShiftFromPitch(track, channels.chordMain) : 0;
    // The scale is optional; without one the style keeps its own.
    if (source.scale != nullptr)
        ScaleFromKey(*source.scale, source.keyByte, style);
}

} // namespace zep
