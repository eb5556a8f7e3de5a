/*
 * Turns the markers of a song's first track into a chord list with a name, a four-letter code and
 * a start tick for each chord. The constructor parses the image, brings it to 96 ticks per quarter
 * and calls BuildChordList, which passes each marker's text through ParseChordName to
 * ReadChordName. The arrays are a snapshot: after markers change on the track, BuildChordList has
 * to run again. One unreadable marker empties the list and removes the markers of all tracks.
 */
#include "editors/song/MidiF1ChordData.h"

#include "music/common/Messages.h"
#include "music/midi/MetaTypes.h"

#include <algorithm>
#include <cstring>

namespace zep {

namespace {

constexpr int kUndefinedError = 0;
// Chord lists end on an eighth note.
constexpr int64_t kEndRounding = 48;

// The flat root of the note a semitone above the letter.
char SharpRoot(char letter) {
    switch (letter) {
    case 'A':
        return 'b';
    case 'C':
        return 'd';
    case 'D':
        return 'e';
    case 'E':
        return 'F';
    case 'F':
        return 'g';
    case 'G':
        return 'a';
    // Only B gets here, as the letter lies in A to G; B sharp is C, a natural and so a capital.
    default:
        return 'C';
    }
}

std::string_view MarkerText(const MidiEvent& event) {
    // Text events hold every byte they were given.
    std::span<const uint8_t> held = event.data.Held();
    const size_t length = std::min<size_t>(static_cast<size_t>(std::max(event.dataLength, 0)), held.size());
    return std::string_view(reinterpret_cast<const char*>(held.data()), length);
}

} // namespace

// Builds root, third, fifth and seventh as four letters while p moves along the text: "F#m7" gives
// g, m, P, s and "C M7" gives C, M, P, S. On failure the code is left alone.
bool ReadChordName(std::string_view text, ChordCode& code) {
    // The name is read as its NUL-padded slot holds it: nothing past the slot, NUL after the text.
    std::array<char, kChordNameSlot + 8> slot{};
    std::memcpy(slot.data(), text.data(), std::min<size_t>(text.size(), kChordNameSlot - 1));
    auto at = [&](size_t p) { return p < slot.size() ? slot[p] : '\0'; };

    const char first = at(0);
    if (first < 'A' || first > 'G') {
        if (std::string_view(slot.data()) != "N/C")
            return false;
    }
    char letters[4] = {first, 0, 0, 0};
    size_t p = 1;
    if (at(1) == 'b') {
        letters[0] = static_cast<char>(first - 'A' + 'a');
        p = 2;
    } else if (at(1) == '#') {
        letters[0] = SharpRoot(first);
        p = 2;
    }
    if (at(p) == 'm') {
        letters[1] = 'm';
        letters[2] = 'P';
        p += 1;
    } else if (at(p) == 'd' && at(p + 1) == 'i' && at(p + 2) == 'm') {
        letters[1] = 'm';
        letters[2] = 'd';
        p += 3;
    } else if (at(p) == '/') {
        letters[1] = 'o';
        letters[2] = 'C';
        // Steps onto the NULs behind "N/C", so the seventh becomes d as for a plain triad.
        p += 4;
    } else {
        letters[1] = 'M';
        letters[2] = 'P';
        // One character after the root is passed over, such as the blank in "C M7"; a '(' stays,
        // as the seventh is read from it below.
        if (at(p) != '(')
            p += 1;
    }
    if (at(p) == ' ')
        ++p;
    const char seventh = at(p);
    if (seventh == '\0')
        letters[3] = 'd';
    else if (seventh == 'M')
        letters[3] = 'S';
    else if (seventh == '7' || seventh == '(')
        letters[3] = 's';
    else if (at(1) == 'o')
        letters[3] = 'd';
    // The composer names a chord over another bass "C onE": the chord is the triad.
    else if (seventh == 'o' && at(p + 1) == 'n')
        letters[3] = 'd';
    else
        return false;
    code = ChordCode(std::string_view(letters, 4));
    return true;
}

MidiF1ChordData::MidiF1ChordData(std::span<const uint8_t> image) : MidiF1Data(FromBytesKeepVolume(image)) {
    if (trackCount < 1)
        return;
    if (division != kEditDivision)
        SetDivision(kEditDivision);
    // Has to follow the rescaling, because chordStart keeps ticks.
    BuildChordList();
}

std::string_view MidiF1ChordData::NameOf(int chordIndex) const {
    const auto& slot = chordNames[static_cast<size_t>(chordIndex)];
    return std::string_view(slot.data(), strnlen(slot.data(), slot.size()));
}

int MidiF1ChordData::ParseChordName(int chordIndex) {
    ChordCode code;
    if (!ReadChordName(NameOf(chordIndex), code))
        return 0;
    auto& slot = chordCodes[static_cast<size_t>(chordIndex)];
    slot.fill(0);
    std::memcpy(slot.data(), code.letters, 4);
    return 1;
}

int MidiF1ChordData::BuildChordList() {
    chordCount = 0;
    if (trackCount < 1)
        return 0;
    const MidiF1TrackData& first = *tracks[0];
    int64_t tick = 0;
    for (int i = 0; i < first.EventCount(); ++i) {
        const MidiEvent& event = first.Event(i);
        tick += event.delta;
        if (event.type != kEventMeta || event.subType != kMetaMarker)
            continue;
        // The limit is 511 of the 512 entries, which leaves one for the end tick. When it is
        // reached the list is kept, and its last chord runs to the song's end.
        if (chordCount >= kMaxEditChords) {
            ShowNumberedError(kUndefinedError);
            break;
        }
        const auto n = static_cast<size_t>(chordCount);
        chordStart[n] = static_cast<int>(std::min<int64_t>(tick, INT32_MAX));
        chordNames[n].fill(0);
        const std::string_view text = MarkerText(event);
        // A longer text is no name the slot can hold.
        if (text.size() < kChordNameSlot)
            std::memcpy(chordNames[n].data(), text.data(), text.size());
        // ParseChordName reads the name from its slot, so the copy comes first, and the count goes
        // up only after success.
        if (text.size() >= kChordNameSlot || ParseChordName(chordCount) == 0) {
            chordCount = 0;
            for (int k = 0; k < trackCount; ++k)
                tracks[static_cast<size_t>(k)]->RemoveAllMeta(kMetaMarker);
            // Leaves at once, as the removal has changed the track that first and event refer to.
            return 0;
        }
        ++chordCount;
    }
    int64_t end = 0;
    for (int k = 0; k < trackCount; ++k)
        end = std::max(end, tracks[static_cast<size_t>(k)]->EndTick());
    // Rounded up to a multiple of 48: for 1000, 1047 / 48 is 21, which gives 1008. ChordLength
    // takes the last chord's length from this entry.
    end = (end + kEndRounding - 1) / kEndRounding * kEndRounding;
    chordStart[static_cast<size_t>(chordCount)] = static_cast<int>(std::min<int64_t>(end, INT32_MAX));
    return 1;
}

void MidiF1ChordData::Validate() const {
    for (int k = 0; k < trackCount; ++k) {
        const MidiF1TrackData& track = *tracks[static_cast<size_t>(k)];
        int ends = 0;
        for (int i = 0; i < track.EventCount(); ++i) {
            const MidiEvent& event = track.Event(i);
            if (event.type == kEventNote && event.duration <= 0)
                ShowNumberedError(kUndefinedError);
            if (event.type == kEventMeta && event.subType == kMetaEndOfTrack)
                ++ends;
        }
        if (ends != 1)
            ShowNumberedError(kUndefinedError);
    }
}

int MidiF1ChordData::Refresh(const std::string& path) {
    // The song is written whole or not at all, and read back from what was written.
    return SaveToFile(path);
}

// n counts the markers of track 0 from 0, as chord indexes do. Only the event changes; chordNames
// and chordCodes keep the old chord.
void MidiF1ChordData::SetChordMarkerText(std::string_view text, int n) {
    if (trackCount < 1 || n < 0)
        return;
    MidiF1TrackData& first = *tracks[0];
    int seen = 0;
    for (int i = 0; i < first.EventCount(); ++i) {
        MidiEvent& event = first.Event(i);
        if (event.type != kEventMeta || event.subType != kMetaMarker)
            continue;
        if (seen++ != n)
            continue;
        // The room is not made smaller than before, so dataLength is what marks the end of a
        // shorter text.
        event.data.Reset(std::max(event.data.size(), text.size()));
        event.data.Write(0, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
        event.dataLength = static_cast<int32_t>(text.size());
        return;
    }
}

} // namespace zep
