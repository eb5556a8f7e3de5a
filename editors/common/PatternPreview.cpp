/*
 * Builds short songs of one part from the current style and plays them while the caller waits. A
 * build clears the workspace's bar sections, sets a chord progression where the part needs
 * harmony, has the composer's own writers fill a fresh track and wraps that track as a song.
 * Building therefore overwrites workspace state that composing uses too. Playing puts the song in
 * EditorPreviewSong, a shared slot that also tells whether a preview is running, and waits until
 * the slot no longer holds that song or the time limit has passed.
 */
#include "editors/common/PatternPreview.h"

#include "compose/bass/BassGenerator.h"
#include "compose/chords/KnowledgeFiles.h"
#include "compose/drums/DrumsMain.h"
#include "compose/harmony/HarmonyParts.h"
#include "compose/shared/ComposeWorkspace.h"
#include "music/midi/MetaTypes.h"
#include "music/midi/MidiF0Data.h"
#include "music/playback/PartListen.h"
#include "platform/Platform.h"
#include "style/GridServices.h"
#include "style/StyleTable.h"

#include <algorithm>
#include <string_view>

namespace zep {

namespace {

// Ticks to a quarter note: a 4/4 bar is 4 x 96 = 384 ticks, two bars are 768, so the two lengths
// below must change with it.
constexpr int kPreviewDivision = 96;
// Two bars of 4/4.
constexpr int kPreviewChordTicks = 768;
constexpr int kPreviewBarTicks = 384;
constexpr int kPollMs = 200;
// How long past its length a preview may run before it is given up on.
constexpr int64_t kPreviewMarginMs = 3000;
// Two bars at the slowest tempo a style plays are well within this.
constexpr int64_t kLongestWaitMs = 60000;

// A voice that names no program (an extra voice, or none) plays on the channel's own sound.
void AppendProgram(MidiTrackData& track, int channel, int program) {
    if (program >= 0 && program < 128)
        track.AppendProgramChange(channel, program);
}

void StartTrack(MidiTrackData& track, int channel, int program) {
    AppendProgram(track, channel, program);
    track.AppendTempo(CurrentStyle.tempo);
}

// One bar of the style's drums under a bar marker, which chooses the user's drum table the
// "CREATE" rhythm plays.
void WriteDrumBar(MidiTrackData& track, std::string_view marker) {
    // The marker has to stand in the bar sections before WriteDrumPart is handed them.
    Workspace.barSections.AddBarMarker(kPreviewBarTicks, marker);
    StartTrack(track, kPartDrumsMain, DrumProgramForStyle());
    WriteDrumPart(kPartDrumsMain, Workspace.barSections, track);
}

std::shared_ptr<MidiF0Data> SongOf(const PartTrack& track) {
    auto song = std::make_shared<MidiF0Data>(MidiF0Data::FromTrack(track, kPreviewDivision));
    song->TrimLeadingBars();
    return song;
}

// Appends one part to the track. False comes before anything has been appended, though the bar
// sections have been cleared by then.
bool WritePattern(int kind, MidiTrackData& track) {
    Workspace.barSections.Clear();
    switch (kind) {
    case kPartHarmonyMain:
    case kPartHarmonySub: {
        if (LoadKnowledgeFiles() == 0)
            return false;
        SetSingleChordProgression(kDefaultChord, kPreviewChordTicks);
        // The kind serves both as the part's index in the style and as the channel of the track.
        StartTrack(track, kind, ResolveHarmonyVoice(CurrentStyle.partVoice[kind], kind));
        const int32_t pattern =
            kind == kPartHarmonyMain ? CurrentStyle.harmonyMainPattern : CurrentStyle.harmonySubPattern;
        WriteHarmonyPattern(kind, track, pattern, LeadInTicks());
        // The octave shift is applied to notes already in the track, so it follows the pattern
        // writer.
        TransposeByPartOctave(track, kind);
        return true;
    }
    case kPartBass:
        StartTrack(track, kind, ResolveHarmonyVoice(CurrentStyle.partVoice[kind], kind));
        SetSingleChordProgression(kDefaultChord, kPreviewChordTicks);
        DispatchBassPattern(kind, track, CurrentStyle.bassKind);
        TransposeByPartOctave(track, kind);
        return true;
    case kPartDrumsMain:
        // Letters "xx" choose the first of the user's drum tables.
        WriteDrumBar(track, "xxxx");
        return true;
    default:
        return false;
    }
}

// The tempo is in microseconds per quarter note: 768 ticks at 500000 with a division of 96 give
// 768 x 500000 / 96 / 1000 = 4000 ms. The product is taken in 64 bits, and the division is at
// least 1 so that it can divide.
int64_t SongLengthMs(const MidiF0Data& song) {
    if (!song.track)
        return 0;
    int tempo = kSmfDefaultTempo;
    song.track->GetTempo(tempo);
    const int division = std::max(song.division, 1);
    return std::max<int64_t>(song.track->EndTick(), 0) * std::max(tempo, 1) / division / 1000;
}

} // namespace

// The record holds its length in 16 bits, so a longer one is cut to 65535 instead of wrapping:
// 70000 would otherwise become 4464.
void SetSingleChordProgression(ChordCode code, int lengthTicks) {
    Workspace.ClearChordList();
    Workspace.ChordList.emplace_back(
        MakeChordRecord(static_cast<uint16_t>(std::clamp(lengthTicks, 0, 0xFFFF)), code));
}

std::shared_ptr<MidiF0Data> BuildPatternPreview(int kind) {
    PartTrack track(kTrackStateNotes);
    if (!WritePattern(kind, track))
        return nullptr;
    return SongOf(track);
}

std::shared_ptr<MidiF0Data> BuildDrumTablePreview(int table) {
    if (table < 0 || table >= kUserDrumTables)
        return nullptr;
    Workspace.barSections.Clear();
    PartTrack track(kTrackStateNotes);
    // The table number goes in as the raw character value, not as a digit. Table 0 is thus a zero
    // byte, which would end a C string, so the view below is given its size.
    const char marker[] = {'x', static_cast<char>(table), 'x', 'x'};
    WriteDrumBar(track, std::string_view(marker, sizeof marker));
    return SongOf(track);
}

PreviewEnd PlayPreviewSong(std::shared_ptr<MidiF0Data> song) {
    if (!song)
        return PreviewEnd::NotStarted;
    if (EditorPreviewSong.IsSet())
        return PreviewEnd::Busy;
    // The song is moved into the slot below; this bare pointer remains to tell it from another one
    // there.
    MidiF0Data* const playing = song.get();
    const int64_t limitMs = std::min(SongLengthMs(*song) + kPreviewMarginMs, kLongestWaitMs);
    EditorPreviewSong.Set(std::move(song));
    auto stillPlaying = [&] { return EditorPreviewSong.Get().get() == playing; };

    if (EditorPreviewSong.Get()->PlayCopy(OnPreviewFinished) != 1) {
        EditorPreviewSong.TakeIf(playing);
        return PreviewEnd::NotStarted;
    }
    Clock& clock = *CurrentPlatform().clock;
    const int64_t start = clock.NowMs();
    while (stillPlaying()) {
        if (clock.NowMs() - start > limitMs) {
            // The held pointer keeps the song alive through StopPlayback even if the slot is
            // emptied meanwhile.
            if (std::shared_ptr<MidiF0Data> held = EditorPreviewSong.Get(); held.get() == playing)
                held->StopPlayback();
            EditorPreviewSong.TakeIf(playing);
            return PreviewEnd::TimedOut;
        }
        // One wait is capped at kPollMs so that the time limit is looked at again even if the song
        // never ends.
        clock.WaitFor([&] { return !stillPlaying(); }, kPollMs);
    }
    return PreviewEnd::Played;
}

} // namespace zep
