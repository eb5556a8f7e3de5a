/*
 * Renders the composed song into a Standard MIDI File image. The conductor track and the part
 * tracks are built one by one, merged into a format 1 song, cleaned of clashes and overlaps,
 * turned into note-on and note-off events, saved to a temporary file and converted to format 0.
 * Style, workspace, output type and settings are read from shared state, so they must be in place
 * before rendering starts.
 */
#include "compose/render/SongRendering.h"

#include "compose/bass/BassGenerator.h"
#include "compose/chords/ChordAssembly.h"
#include "compose/drums/DrumsMain.h"
#include "compose/drums/DrumsSub.h"
#include "compose/harmony/HarmonyParts.h"
#include "compose/melody/RenderPartTrack.h"
#include "compose/render/MinorPartTracks.h"
#include "compose/shared/ComposeWorkspace.h"
#include "compose/shared/TrackEffects.h"
#include "convert/OutputType.h"
#include "music/common/AppSettings.h"
#include "music/common/FileHelpers.h"
#include "music/midi/MetaTypes.h"
#include "music/midi/MidiF0Data.h"
#include "music/midi/MidiF1Data.h"
#include "music/midi/SmfFormat.h"
#include "music/theory/ChordNames.h"
#include "style/StyleTable.h"
#include "style/TuneTicks.h"

#include <algorithm>

namespace zep {

namespace {

constexpr int kMasterVolume = 127;
constexpr int kClashRemovalOn = 10;
constexpr int kArpeggioPattern = 13;
constexpr int kMelodyCopyChannel = 10;
// The copy's pan mirrors the melody's: 88 up is 40 down.
constexpr int kCopyPanShift = 88;

// The denominator is the power of two that a MIDI time signature stores: {7, 3} is 7/8 and {3, 2}
// is 3/4.
struct Meter {
    int numerator;
    int denominatorPower;
};

Meter StyleMeter() {
    switch (CurrentStyle.meter) {
    case 1:
        return {3, 2};
    case 2:
        return {7, 3};
    default:
        return {4, 2};
    }
}

bool SettingOn(const int32_t& word) {
    return LoadSetting(word) == 1;
}

// Other output types write nothing and so use up no delta. A caller may set its delta to 0
// afterwards only when WritesDisplayText holds.
void AppendSoundGeneratorText(MidiTrackData& track, int delta, std::string_view text) {
    switch (OutputType.load()) {
    case kOutputSmfXg:
        track.AppendXgDisplayText(delta, text);
        break;
    case kOutputSmfGs:
        track.AppendGsDisplayText(delta, text);
        break;
    default:
        break;
    }
}

bool WritesDisplayText() {
    int32_t type = OutputType.load();
    return SettingOn(AppSettings.SoundGenerator) && (type == kOutputSmfXg || type == kOutputSmfGs);
}

// The bass interval is two digits of text, added to the root as semitones: \"07\" over C (0) names
// G as the bass. Anything but two digits, the value 00, or a root letter without a pitch class
// leaves the plain chord name.
std::string ChordMarkerName(const ChordTones& chord) {
    std::string name = ChordCodeName(chord.code);
    int interval = 0;
    if (chord.bassInterval[0] >= '0' && chord.bassInterval[0] <= '9' && chord.bassInterval[1] >= '0' &&
        chord.bassInterval[1] <= '9')
        interval = (chord.bassInterval[0] - '0') * 10 + (chord.bassInterval[1] - '0');
    int root = RootLetterPitchClass(chord.code.Root());
    if (interval != 0 && root >= 0)
        AppendBassNoteName(name, root + interval);
    return name;
}

void AppendChordMarkers(MidiTrackData& track) {
    const KeyChangePlan& keys = TuneKeyChanges;
    bool transpose = CurrentStyle.enableTranspose == 1;
    bool display = WritesDisplayText();
    // The first event written at a chord takes the waiting delta and the rest get 0. At a key
    // change after a chord of 384 ticks, the key signature carries 384, and the display text and
    // marker follow at the same tick.
    int delta = LeadInTicks();
    for (int i = 0; i < Workspace.ChordCount(); ++i) {
        const ChordTones& chord = Workspace.ChordList[static_cast<size_t>(i)];
        if (transpose && i == keys.firstChordIndex) {
            track.AppendKeySignature(delta, ((keys.firstShift % 12) + 12) % 12);
            delta = 0;
        }
        if (transpose && i == keys.secondChordIndex) {
            // The second shift counts from the first key, so the two are added: 2 and -5 make -3,
            // which wraps to 9.
            track.AppendKeySignature(delta, (((keys.firstShift + keys.secondShift) % 12) + 12) % 12);
            delta = 0;
        }
        std::string name = ChordMarkerName(chord);
        if (display) {
            AppendSoundGeneratorText(track, delta, name);
            delta = 0;
        }
        track.AppendMarker(delta, name);
        delta = chord.length;
    }
}

// The style's tempo held to what a tempo event can carry; no tempo at all is taken as 120 beats a
// minute.
int ValidStyleTempo(int32_t tempo) {
    if (tempo <= 0)
        return kSmfDefaultTempo;
    return std::min(tempo, kLargestTempo);
}

// The melody wins over the second voice, both over the Obligato, and all three over an
// arpeggiated Harmony(Sub). The song is worked on as one track and split by channel again.
void RemoveSongClashes(MidiF1Data& song) {
    MidiF0Data merged;
    // If the song cannot be merged, it stays as it is.
    if (song.ToF0Data(merged) == 0)
        return;
    // Order matters: the second voice is thinned against the melody before it is used to thin the
    // Obligato.
    std::vector<std::pair<int, int>> pairs = {
        {kPartMelody, kPartSecondVoice}, {kPartMelody, kPartObligato}, {kPartSecondVoice, kPartObligato}};
    if (CurrentStyle.harmonySubPattern == kArpeggioPattern) {
        pairs.insert(pairs.end(), {{kPartMelody, kPartHarmonySub},
                                   {kPartSecondVoice, kPartHarmonySub},
                                   {kPartObligato, kPartHarmonySub}});
    }
    for (auto [keep, yield] : pairs)
        RemoveClashes(merged, keep, yield);
    MidiF1Data split = MidiF1Data::FromF0Data(merged);
    // The song is replaced only by a split that holds notes and tracks; otherwise it keeps its
    // clashes.
    if (split.state == kTrackStateNotes && split.trackCount > 0)
        song = std::move(split);
}

// A channel never sounds one pitch twice at once: a later stroke ends the note before it, as on the
// drums, rather than the earlier note's end cutting the later one short on the synthesizer.
void CutSameNoteOverlaps(MidiF1Data& song) {
    for (int k = 0; k < song.trackCount; ++k)
        song.tracks[static_cast<size_t>(k)]->CutOverlappingSameNotes();
}

} // namespace

void BuildConductorTrack(MidiTrackData& track) {
    // The reset goes ahead of the tempo and signature events, because it returns the synthesizer
    // to its defaults.
    switch (OutputType.load()) {
    case kOutputSmfXg:
        track.AppendXgSystemOn();
        break;
    case kOutputSmfGs:
        track.AppendGsReset();
        break;
    default:
        track.AppendGmSystemOn();
        break;
    }
    track.InsertMasterVolume(kMasterVolume);
    Meter meter = StyleMeter();
    track.AppendTimeSignature(meter.numerator, meter.denominatorPower);
    track.AppendKeySignature(0, 0);
    track.AppendTempoUnchecked(ValidStyleTempo(CurrentStyle.tempo));

    // Key changes are written along with the chord markers, so turning chord writing off leaves
    // just the opening key signature.
    bool writeChords = SettingOn(AppSettings.ChordWriteOn);
    // The bar before the first chord gets its own marker at tick 0; the first chord's marker
    // follows after the lead-in.
    if (writeChords && SettingOn(AppSettings.StartAtSecondBar)) {
        if (WritesDisplayText())
            AppendSoundGeneratorText(track, 0, Workspace.OutputName());
        track.AppendMarker(0, "N/C");
    }
    if (writeChords)
        AppendChordMarkers(track);
}

void AddConductorTrack(PartTrackArray& tracks) {
    auto track = std::make_unique<PartTrack>(kTrackStateNotes);
    BuildConductorTrack(*track);
    FinishPartTrack(*track);
    tracks.push_back(std::move(track));
}

void AddMelodyTrack(PartTrackArray& tracks) {
    auto track = std::make_unique<MelodicPartTrack>(kTrackStateNotes);
    RenderPartTrack(Workspace.melody, *track, kPartMelody);
    const MixerRecord& mixer = CurrentStyle.partMixer[kPartMelody];
    // The copy is made while the track is still owned here, before the move below. A pan of 64
    // becomes 24, and 20 wraps round to 108.
    if (mixer.delay != 0)
        tracks.push_back(MakeDoubledCopy(*track, kPartMelody, kMelodyCopyChannel, mixer.delay,
                                         (mixer.panpot + kCopyPanShift) % 128));
    tracks.push_back(std::move(track));
}

// Returns 1 on success. On failure it returns 0 and length stays 0.
int RenderSongToSmf(ComposerState& state, std::vector<uint8_t>& smf, int& length,
                    const std::string& temporaryPath, MidiF0Data* played) {
    smf.clear();
    length = 0;
    PartTrackArray tracks;
    // The conductor comes first because a format 1 file keeps its tempo and meter in the first
    // track.
    AddConductorTrack(tracks);
    AddMelodyTrack(tracks);
    AddSecondVoiceTrack(tracks);
    AddHarmonyMainTrack(tracks);
    AddHarmonySubTrack(tracks);
    // Uses the workspace's melody list as scratch, which the melody track has already been
    // rendered from.
    AddObligatoTrack(state, tracks);
    AddSubDrumTrack(state, tracks);
    AddBassTrack(tracks);
    AddDrumTrack(tracks);
    AddEnvironmentTrack(tracks);

    // These are borrowed pointers, so the tracks may be cleared only once FromTracks has built the
    // song.
    std::vector<const MidiTrackData*> views;
    for (const auto& track : tracks)
        views.push_back(track.get());
    MidiF1Data song = MidiF1Data::FromTracks(views, kQuarterTicks);
    tracks.clear();

    // Clash removal comes before the overlap cut because it may replace the song's tracks with
    // newly split ones.
    if (CurrentStyle.partParams[kPartMelody].dissonance == kClashRemovalOn)
        RemoveSongClashes(song);
    CutSameNoteOverlaps(song);
    // Each step runs only if the one before succeeded. The overlap cut works on notes that still
    // have durations, so it precedes NotesToOnOff, and the image used below is ready after
    // Serialize.
    if (song.NotesToOnOff() == 0 || song.Serialize() == 0 || song.SaveToFile(temporaryPath) == 0)
        return 0;

    if (ConvertFormat1ToFormat0(song.Image(), smf, played) == 0)
        return 0;
    length = static_cast<int>(smf.size());
    return 1;
}

// Renders with the shared ComposerRunState and leaves the played notes at their default.
int RenderSongToSmf(std::vector<uint8_t>& smf, int& length, const std::string& temporaryPath) {
    return RenderSongToSmf(ComposerRunState, smf, length, temporaryPath);
}

} // namespace zep
