/*
 * Recognises chords in a song and puts their names back as markers. DetectChordsToMarkers picks
 * the mode, merges the tracks, has the channel roles analysed and passes the result to
 * DetectChords. That estimates the key and then walks the events in windows of two beats, adding
 * up how long each pitch class sounds in the bass and chord channels until a ChordDetector names
 * the window. WriteChordMarkers finally shortens the names and merges them into the first track.
 */
#include "music/theory/ChordRecognition.h"

#include "music/common/Messages.h"
#include "music/midi/MidiF0Data.h"
#include "music/midi/MidiF1Data.h"
#include "music/midi/MidiF1TrackData.h"
#include "music/theory/ChannelRoleAnalyzer.h"
#include "music/theory/ChordDetector.h"
#include "music/theory/ChordNameGrammar.h"
#include "music/theory/KeyDetector.h"
#include "music/theory/ScaleString.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace zep {

namespace {

constexpr int kProgressEvery = 100;
constexpr int kGeneralError = 0;
// Two beats must fit a 32-bit window length.
constexpr int kLargestDivision = INT_MAX / 2;

void Call(const RecognitionCallback& callback) {
    if (callback)
        callback();
}

// A partial field at the end of the buffer is not counted.
int FieldCount(std::span<const char> names) {
    return static_cast<int>(names.size() / kChordNameFieldSize);
}

std::span<char> Field(std::span<char> names, int index) {
    return names.subspan(static_cast<size_t>(index) * kChordNameFieldSize, kChordNameFieldSize);
}

// The position is the note's start inside the current window and must lie in 0..window - 1, which
// the caller ensures by closing full windows first.
void AccumulateChordNote(const MidiEvent& event, int64_t position, const ChannelRoleAnalyzer& analyzer,
                         ChordDetector& current, ChordDetector& carry) {
    // The channel check also guards the index into the analyzer's role array.
    if (event.type != kEventNote || event.velocity <= 0 || event.channel < 0 ||
        event.channel >= kRoleMidiChannels)
        return;
    int role = analyzer.role[event.channel];
    if (role != kRoleBass && role != kRoleChord)
        return;
    int pc = PitchClassOf(event.note);
    int64_t duration = std::max(event.duration, 0);
    int64_t window = current.windowTicks;
    bool isBass = role == kRoleBass;
    // Only the part inside the window counts here; the rest, however long, goes to the next window.
    int64_t inside = duration;
    // With a window of 960, a note of 400 ticks starting at 800 adds 160 to this window and 240 to
    // the carry.
    if (position + duration > window) {
        AddWeight((isBass ? carry.bassWeight : carry.chordWeight)[pc], position + duration - window);
        inside = window - position;
    }
    // The first bass note of a window is remembered once; -1 means that none has been seen yet.
    AddWeight((isBass ? current.bassWeight : current.chordWeight)[pc], inside);
    if (isBass && current.firstBass == -1)
        current.firstBass = pc;
}

// The window must be positive, or the inner loop would not end; DetectChords calls this only with
// a usable division.
int DetectChordsByWindow(const MidiTrackData& track, std::span<char> names, int mode, int window,
                         const ChannelRoleAnalyzer& analyzer, const RecognitionCallback& progress) {
    const int capacity = FieldCount(names);
    ChordDetector current(mode, window);
    ChordDetector carry(mode, window);
    int64_t position = 0;
    int named = 0;
    for (int e = 0; e < track.EventCount(); ++e) {
        const MidiEvent& event = track.Event(e);
        // A negative delta counts as 0, so time never runs backwards.
        position += std::max(event.delta, 0);
        // Windows are closed before the event is counted, so a note exactly on a boundary belongs
        // to the next window. A long pause closes several: with a window of 960, a delta of 2000
        // from position 0 names two and leaves 80.
        while (position >= window) {
            if (named >= capacity)
                return named;
            // The window has to be named from its own weights before TakeCarry brings in what was
            // held over for the next one.
            current.NameWindow(named, Field(names, named));
            position -= window;
            current.TakeCarry(carry);
            ++named;
            if (named % kProgressEvery == 0)
                Call(progress);
        }
        AccumulateChordNote(event, position, analyzer, current, carry);
    }
    // The last window is named even when the song ends inside it; position 0 means that no time
    // has passed since the last one closed.
    if (position > 0 && named < capacity) {
        current.NameWindow(named, Field(names, named));
        ++named;
    }
    return named;
}

} // namespace

int DetectChords(const MidiF0Data& song, std::span<char> names, std::array<uint8_t, 2>& key, int mode,
                 ScaleString& scale, int division, const ChannelRoleAnalyzer& analyzer,
                 const RecognitionCallback& progress, const RecognitionCallback& step, int& windowTicks) {
    // The upper limit keeps the doubling below within an int. A division of 480 gives windows of
    // 960 ticks.
    bool usable = song.track != nullptr && division >= 1 && division <= kLargestDivision;
    int window = usable ? 2 * division : 0;
    Call(step);
    KeyDetector keys(window);
    if (usable)
        keys.CountNotes(*song.track);
    // Runs for an unusable song too, with no notes counted, so key and scale go through the same
    // estimate and both step calls still happen.
    keys.EstimateKey(key, scale);
    Call(step);
    windowTicks = window;
    return usable ? DetectChordsByWindow(*song.track, names, mode, window, analyzer, progress) : 0;
}

// Reads the key signature alone. Its mode byte runs opposite to the mode numbers used here: 0 in
// the file is major, which is mode 1.
void ReadTempoAndMode(const MidiTrackData& track, int& mode) {
    std::array<uint8_t, 2> signature{};
    if (track.GetKeySignature(signature) == 0)
        return;
    if (signature[1] == 0)
        mode = kMajorMode;
    else if (signature[1] == 1)
        mode = kMinorMode;
    else
        ShowErrorCode(kGeneralError);
}

// Builds the new text in a separate string because the name is a view into the very field that is
// rewritten at the end. "C6(9)" becomes "C", and "G7sus4" becomes "G7".
void NormalizeChordName(std::span<char> field) {
    std::string_view name(field.data(), strnlen(field.data(), field.size()));
    std::string text;
    if (name == kUnknownChordName) {
        text = kNoChordMarker;
    } else {
        for (size_t i = 0; i < name.size() && name[i] != '('; ++i) {
            if (name.substr(i).starts_with("sus4")) {
                // Three here and one from the loop skip the four characters of "sus4".
                i += 3;
                continue;
            }
            if (name[i] != '6')
                text += name[i];
        }
    }
    PutNameField(field, text);
}

int WriteChordMarkers(MidiF1Data& song, int count, std::span<char> names, int division) {
    // The markers of a track in another form could not be merged back: leave them.
    if (song.trackCount < 1 || song.tracks[0] == nullptr || song.tracks[0]->state != kTrackStateNotes)
        return 0;
    count = std::clamp(count, 0, FieldCount(names));
    // Limited before doubling, so a large division cannot overflow.
    int spacing = std::clamp(division, 0, kLargestDivision) * 2;
    MidiTrackData markers = MidiTrackData::WithState(kTrackStateNotes);
    int complete = 1;
    for (int i = 0; i < count; ++i) {
        std::span<char> field = Field(names, i);
        // Rewrites the caller's buffer, so the names are in their shortened form afterwards.
        NormalizeChordName(field);
        std::string_view text(field.data(), strnlen(field.data(), field.size()));
        // Spacing is given from the previous marker: at a division of 480 they stand at 0, 960,
        // 1920. When one does not fit, those already added are still merged and the result is 0.
        if (markers.AppendMarker(i == 0 ? 0 : spacing, text) == 0) {
            complete = 0;
            break;
        }
    }
    markers.AppendEndOfTrackAt(0);
    // The old markers must go before the merge, or the new ones would be removed with them.
    MidiTrackData& first = *song.tracks[0];
    // A song that loops keeps its loop.
    first.RemoveMarkersKeepingLoop();
    return first.MergeFrom(markers) == 1 ? complete : 0;
}

int DetectChordsToMarkers(MidiF1Data& song, const RecognitionCallback& progress,
                          const RecognitionCallback& step, int& windowTicks) {
    // Minor holds unless the first track with nothing but meta events names another mode; later
    // tracks are not asked.
    int mode = kMinorMode;
    for (int i = 0; i < song.trackCount; ++i) {
        if (song.tracks[i] != nullptr && song.tracks[i]->IsMetaOnly()) {
            ReadTempoAndMode(*song.tracks[i], mode);
            break;
        }
    }
    MidiF0Data merged = MidiF0Data::WithStateAndDivision(kTrackStateNotes, song.division);
    // Borrowed pointers; the song keeps ownership of its tracks.
    std::vector<MidiTrackData*> tracks;
    for (int i = 0; i < song.trackCount; ++i)
        if (song.tracks[i] != nullptr)
            tracks.push_back(song.tracks[i].get());
    // A song that cannot be merged keeps its markers; one that filled the merge is named as far as it went.
    if (tracks.empty() || (merged.track->MergeTracks(tracks) == 0 && merged.track->EventCount() == 0))
        return 0;
    ChannelRoleAnalyzer analyzer;
    // The roles must be decided before DetectChords, which counts notes of bass and chord channels
    // and skips the rest.
    analyzer.AnalyzeTrack(merged, song.division);
    std::vector<char> names(static_cast<size_t>(kMarkerChordNameCapacity) * kChordNameFieldSize, '\0');
    std::array<uint8_t, 2> key{};
    // The scale goes to the shared GlobalScaleString, while the key is dropped on return.
    int count = DetectChords(merged, names, key, mode, GlobalScaleString, song.division, analyzer, progress,
                             step, windowTicks);
    WriteChordMarkers(song, count, names, song.division);
    return count;
}

} // namespace zep
