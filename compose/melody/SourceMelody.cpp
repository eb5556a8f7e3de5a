#include "compose/melody/SourceMelody.h"

#include "compose/shared/ComposeWorkspace.h"
#include "music/common/AppFlags.h"
#include "music/common/AppSettings.h"
#include "music/common/Messages.h"
#include "music/theory/ChordTones.h"
#include "style/StyleData.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace zep {

namespace {

constexpr int kOctave = 12;
constexpr int kLongestMove = 24;
constexpr int kLowestContourSource = 12;
constexpr int kContourStartBelow = 6;
// The first notes of the second voice start from below their source note, the later ones from
// the second voice's own last note.
constexpr int kNotesFromSourceStart = 3;
constexpr int kClosestContourInterval = 3;
// Any step leaves 0..127 within this many moves.
constexpr int kStepLimit = 128;

bool KeepsOriginalMelody() {
    return AppMode.load() == kModeConvert && LoadSetting(AppSettings.UseOriginalMelody) == 1;
}

// Calls visit(note event, chord under it, first sounding note under that chord) for the source's
// notes in time alongside the chord list.
template <class Visit> void WalkAlongChords(const PartEventList& source, Visit visit) {
    const std::vector<ChordTones>& chords = Workspace.ChordList;
    size_t chord = 0;
    int64_t chordEnd = chords.empty() ? 0 : chords.front().length;
    int64_t at = 0;
    bool sounded = false;
    for (const PartEvent& event : source) {
        if (event.kind != kPartEventNote)
            continue;
        while (chord < chords.size() && at >= chordEnd) {
            if (++chord < chords.size())
                chordEnd += chords[chord].length;
            sounded = false;
        }
        if (chord >= chords.size())
            return;
        // A note of no length sounds nothing.
        bool first = event.note != 0 && event.length > 0 && !sounded;
        if (first)
            sounded = true;
        visit(event, chords[chord], first);
        at += std::max(event.length, 0);
    }
}

int ClampNote(int note) {
    return std::clamp(note, 0, 127);
}

// The nearest root, third or fifth at or above the note. A move of more than 24 semitones can only
// be a snap that ran off the top of the note range; it is corrected by an octave, from where the
// tone lies below. A chord without a root has nothing to fit to and keeps the note.
int TriadToneAbove(int note, const ChordTones& chord) {
    if (chord.root == 0)
        return note;
    int moved = note;
    chord.SnapToTriadTone(moved, 1);
    if (note - moved > kLongestMove) {
        moved = note - kOctave;
        chord.SnapToTriadTone(moved, 1);
    }
    return moved;
}

// The contour tone for source note f from the start, stepping in the given direction onto chord
// tones; 0 when the steps leave the note range before a tone far enough from f is found.
int ContourTone(int start, int f, int step, const ChordTones& chord, bool triadOnly) {
    int note = start;
    for (int i = 0;; ++i) {
        if (i == kStepLimit || note < 1 || note > 127)
            return 0;
        if (triadOnly)
            chord.SnapToTriadTone(note, step);
        else
            chord.SnapToChordTone(note, step);
        if (note == 0)
            return 0;
        int interval = ((f - note) % kOctave + kOctave) % kOctave;
        if (interval >= kClosestContourInterval)
            break;
        note += step;
    }
    while (note >= f)
        note -= kOctave;
    while (note < f - kLongestMove)
        note += kOctave;
    return ClampNote(note);
}

} // namespace

void FitSourceToChordTones(PartEventList& out, const PartEventList& source) {
    out.Clear();
    const bool keep = KeepsOriginalMelody();
    bool warned = false;
    WalkAlongChords(source, [&](const PartEvent& event, const ChordTones& chord, bool first) {
        if (event.length <= 0) {
            // A note of no length stands for no time; it is told once and left out.
            if (!warned)
                ShowNumberedError(0);
            warned = true;
            return;
        }
        int note = event.note;
        if (first && !keep)
            note = TriadToneAbove(note, chord);
        out.AddNote(event.length, ClampNote(note));
    });
}

void FitContourToChordTones(PartEventList& out, const PartEventList& source) {
    out.Clear();
    int fitted = 0;
    int last = 0;
    int previousSource = 0;
    WalkAlongChords(source, [&](const PartEvent& event, const ChordTones& chord, bool first) {
        const int f = event.note;
        int note = 0;
        if (f > kLowestContourSource && chord.root != 0) {
            // A second voice that fell silent starts again from below its source note.
            int start = fitted < kNotesFromSourceStart || last == 0 ? f - kContourStartBelow : last;
            int step = previousSource < f ? -1 : 1;
            note = ContourTone(start, f, step, chord, first);
            ++fitted;
            if (note != 0)
                last = note;
        }
        if (f > kLowestContourSource)
            previousSource = f;
        out.AddNote(event.length, note);
    });
}

int AssembleSourcePart(int part, PartEventListArray& sections) {
    ComposeWorkspace& w = Workspace;
    if (part == kPartDrumsSub || (part == kPartMelody && KeepsOriginalMelody()))
        w.melody.CopyFrom(SourceMelodyList);
    else if (part == kPartMelody)
        // Without the original melody the source's melody is fitted to the new chords, rather than
        // leaving the tune without one.
        FitSourceToChordTones(w.melody, SourceMelodyList);
    else if (part == kPartSecondVoice)
        FitContourToChordTones(w.secondVoice, SourceMelodyList);
    else if (part == kPartObligato && !SourceSubMelodyList.Empty())
        FitSourceToChordTones(w.melody, SourceSubMelodyList);
    ClearPartEventListArray(sections);
    return 0;
}

} // namespace zep
