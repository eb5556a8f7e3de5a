/*
 * Holds the chord progression as one event list per section in the workspace and carries it
 * between the style's chord buffer, the chord file, a song's markers and the grid's cells. Loading
 * a file fills only the style's buffer; ChordProgressionFromBuffer has to run afterwards to make
 * sections of it. Edits change the sections, and the buffer, file, markers and cells stay as they
 * were until their own function is called. The bar count and the scroll limit rest on TotalBeats,
 * so it has to follow the chord lengths.
 */
#include "editors/song/ChordProgression.h"

#include "compose/chords/ChordInputProgression.h"
#include "compose/shared/ComposeWorkspace.h"
#include "editors/song/MidiF1ChordData.h"
#include "music/common/FileHelpers.h"
#include "music/common/Messages.h"
#include "music/common/UserFiles.h"
#include "music/midi/MetaTypes.h"
#include "music/theory/ChordNames.h"
#include "music/theory/ChordRecord.h"
#include "music/theory/ScaleString.h"
#include "platform/AtomicFile.h"
#include "platform/Platform.h"
#include "style/StyleTable.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

namespace zep {

int GridScrollRow = 0;
int SelectedChordIndex = 0;
std::vector<ChordCell> ChordCells;

namespace {

constexpr int kUndefinedError = 0;
constexpr int kChordEditingError = 15;
constexpr int kEditingInitError = 16;
constexpr int kFileError = 72;
constexpr int kChordsPerSection = 4;
constexpr int kBeatTicks = 96;
// The longest length a record holds, in whole beats.
constexpr int kLongestRecord = 0xFFFF / kBeatTicks * kBeatTicks;

PartEventList& Section(int s) {
    return Workspace.sectionChords[static_cast<size_t>(s)];
}

// Rounds down: 100 ticks count as one beat and 95 as none, so the searches by beat pass over such
// a short chord.
int BeatsOf(const PartEvent& chord) {
    return std::max(chord.length, 0) / kBeatTicks;
}

void RecountBeats() {
    int beats = 0;
    for (int s = 0; s < Workspace.sectionCount; ++s)
        for (const PartEvent& chord : Section(s))
            beats += BeatsOf(chord);
    TotalBeats = beats;
}

// Rebuilds one section list with the event put in at, or taken out of, a place.
void InsertChord(int s, int at, const PartEvent& chord) {
    PartEventList rebuilt;
    const PartEventList& old = Section(s);
    for (int i = 0; i <= old.Count(); ++i) {
        if (i == at)
            rebuilt.AddCopy(chord);
        if (i < old.Count())
            rebuilt.AddCopy(old[i]);
    }
    // Copied back only now, since old refers to the very list that is replaced here.
    Section(s).CopyFrom(rebuilt);
}

void RemoveChord(int s, int at) {
    PartEventList rebuilt;
    const PartEventList& old = Section(s);
    for (int i = 0; i < old.Count(); ++i)
        if (i != at)
            rebuilt.AddCopy(old[i]);
    Section(s).CopyFrom(rebuilt);
}

PartEvent ChordEvent(int length, const ChordCode& code) {
    PartEvent chord;
    chord.length = length;
    chord.kind = kPartEventChord;
    chord.chordCode = code;
    return chord;
}

void StartSections() {
    ClearPartEventListArray(Workspace.sectionChords);
    Workspace.sectionCount = 0;
    Workspace.sectionOrderCount = 0;
    Workspace.finalChord = kDefaultChord;
    TotalBeats = 0;
}

// Appends a chord, opening a new section every four chords; false when the sections are full.
bool AppendChord(int& read, const PartEvent& chord) {
    // The number of chords appended so far decides: 0, 4, 8 and so on open a section, so a caller
    // starts read at 0 after StartSections.
    if (read % kChordsPerSection == 0) {
        if (Workspace.sectionCount >= kMaxSections)
            return false;
        ++Workspace.sectionCount;
        // The order takes section numbers from 1, the lists indexes from 0: the first section is 1
        // here and Section(0) below.
        Workspace.AppendSectionOrder(Workspace.sectionCount);
    }
    Section(Workspace.sectionCount - 1).AddCopy(chord);
    TotalBeats += BeatsOf(chord);
    ++read;
    return true;
}

// Every chord length of the progression as the records that hold it: none for an empty chord, a
// long one in several records of its code.
std::vector<ChordRecord> ProgressionRecords() {
    // A record's length has 16 bits: 65535 / 96 gives 682 whole beats, or 65472 ticks. A chord of
    // 70000 ticks becomes records of 65472 and 4528; cutting on a whole beat keeps the beat total
    // the same.
    std::vector<ChordRecord> records;
    for (int s = 0; s < Workspace.sectionCount; ++s)
        for (const PartEvent& chord : Section(s))
            for (int left = chord.length; left > 0; left -= kLongestRecord)
                records.push_back(
                    MakeChordRecord(static_cast<uint16_t>(std::min(left, kLongestRecord)), chord.chordCode));
    return records;
}

// The records and their end into a zero-filled buffer image; false when they do not fit.
bool RecordsToImage(const std::vector<ChordRecord>& records, std::span<uint8_t> image) {
    if (records.size() > static_cast<size_t>(kChordListCapacity)) {
        ShowNumberedError(kUndefinedError);
        return false;
    }
    for (size_t i = 0; i < records.size(); ++i)
        WriteChordRecord(image, static_cast<int>(i), records[i]);
    WriteChordListEnd(image, records.size() * kChordRecordSize);
    return true;
}

bool ValidLetters(const ChordCode& code) {
    if (RootLetterPitchClass(code.Root()) < 0 && code.Root() != 'N')
        return false;
    // strchr also finds the NUL that ends its letters, so a zero byte has to be refused
    // separately.
    return std::strchr("Mm4o", code.Third()) != nullptr && code.Third() != '\0' &&
           std::strchr("PdC", code.Fifth()) != nullptr && code.Fifth() != '\0' &&
           std::strchr("dsS", code.Seventh()) != nullptr && code.Seventh() != '\0';
}

std::filesystem::path ChordFilePath() {
    return CurrentPlatform().programFolder / kChordFileName;
}

} // namespace

int ProgressionChordCount() {
    int count = 0;
    for (int s = 0; s < Workspace.sectionCount; ++s)
        count += Section(s).Count();
    return count;
}

void ChordProgressionFromBuffer() {
    ClearPartEventListArray(Workspace.sectionChords);
    Workspace.sectionCount = 0;
    std::span<const uint8_t> list(CurrentStyle.chordList);
    for (int i = 0;; ++i) {
        const size_t at = static_cast<size_t>(i) * kChordRecordSize;
        // A length of zero ends the list; the size test keeps the two bytes within the buffer when
        // no end was met.
        if (at + 2 <= list.size() && list[at] == 0 && list[at + 1] == 0)
            return;
        ChordRecord record;
        if (!ReadChordRecord(list, i, record)) {
            ShowNumberedError(kChordEditingError);
            return;
        }
        if (i / kChordsPerSection >= kMaxSections)
            return;
        Section(i / kChordsPerSection).AddCopy(ChordEvent(record.Length(), record.code));
        if ((i + 1) % kChordsPerSection == 0)
            ++Workspace.sectionCount;
    }
}

// Replaces the whole progression; once the sections are full, the song's remaining chords are left
// out without a message.
void ChordProgressionFromSong(const MidiF1ChordData& song) {
    StartSections();
    int read = 0;
    for (int i = 0; i < song.chordCount; ++i)
        if (!AppendChord(read, ChordEvent(song.ChordLength(i), song.CodeOf(i))))
            return;
}

int ProgressionToBuffer() {
    // Built apart from the buffer, so a progression that does not fit returns before buffer, scale
    // or bar count change.
    std::vector<uint8_t> image(sizeof CurrentStyle.chordList, 0);
    if (!RecordsToImage(ProgressionRecords(), image))
        return 0;
    std::memcpy(CurrentStyle.chordList, image.data(), image.size());
    GlobalScaleString.Assign(kCMajorScale);
    const int perBar = std::max(BeatsPerBar(), 1);
    // Rounded up: 17 beats at 4 to the bar give (17 + 3) / 4 = 5 bars.
    CurrentStyle.tuneBars = (TotalBeats + perBar - 1) / perBar;
    return 1;
}

int SaveChordFile() {
    std::vector<uint8_t> image(kChordFileBytes, 0);
    // The bytes behind the end are those the style's buffer holds.
    std::memcpy(image.data(), CurrentStyle.chordList,
                std::min<size_t>(image.size(), sizeof CurrentStyle.chordList));
    if (!RecordsToImage(ProgressionRecords(), image))
        return 0;
    // The old file stays whole until the new one is: a full disk loses no saved progression.
    if (!ReplaceFileAtomically(UserFileToWrite(ChordFilePath(), UserFileKind::Kept), image)) {
        ShowNumberedError(kFileError);
        return 0;
    }
    return 1;
}

// Walks the records only as far as the end, so bytes behind it are not judged. Two zero bytes at
// the start pass as an empty progression.
bool IsValidChordFile(const std::vector<uint8_t>& bytes) {
    std::span<const uint8_t> list(bytes.data(), std::min<size_t>(bytes.size(), kChordFileBytes));
    for (int i = 0;; ++i) {
        const size_t at = static_cast<size_t>(i) * kChordRecordSize;
        if (at + 2 <= list.size() && list[at] == 0 && list[at + 1] == 0)
            return i <= kChordListCapacity;
        ChordRecord record;
        if (!ReadChordRecord(list, i, record) || i >= kChordListCapacity || !ValidLetters(record.code))
            return false;
    }
}

int LoadChordFile() {
    std::ifstream in(UserFileToRead(ChordFilePath(), UserFileKind::Kept), std::ios::binary);
    if (!in) {
        ShowNumberedError(kFileError);
        return 0;
    }
    std::vector<uint8_t> bytes(kChordFileBytes, 0);
    in.read(reinterpret_cast<char*>(bytes.data()), kChordFileBytes);
    // Only the bytes really read are checked: the zeros that pad the vector would otherwise pass
    // for the end of a list that was cut short.
    const auto got = static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0));
    if (!IsValidChordFile(
            std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(got)))) {
        ShowNumberedError(kEditingInitError);
        return 0;
    }
    std::memcpy(CurrentStyle.chordList, bytes.data(), std::min(bytes.size(), sizeof CurrentStyle.chordList));
    return 1;
}

// Walks the chords by beat with an index running over all sections. With two chords of 4 beats,
// beat 6 falls in the second (index 1) at m = 2: it keeps 192 ticks, a copy behind it takes the
// other 192, and 2 is returned. The beat total does not change, but the section may now hold more
// than four chords.
int SplitChordAtBeat(int beat, int extend) {
    int index = 0;
    int beats = 0;
    for (int s = 0; s < Workspace.sectionCount; ++s) {
        for (int p = 0; p < Section(s).Count(); ++p, ++index) {
            PartEvent chord = Section(s)[p];
            const int length = BeatsOf(chord);
            if (length > 0 && beat >= beats && beat < beats + length) {
                const int m = beat - beats;
                if (m == 0)
                    return SelectedChordIndex = index;
                if (ProgressionChordCount() >= kMaxChordCells) {
                    ShowNumberedError(kUndefinedError);
                    return -1;
                }
                PartEvent rest = chord;
                // Ticks beyond the whole beats stay with the second part.
                rest.length = chord.length - kBeatTicks * m;
                Section(s)[p].length = kBeatTicks * m;
                InsertChord(s, p + 1, rest);
                return SelectedChordIndex = index + 1;
            }
            beats += length;
        }
    }
    // Past the end, the gap up to the beat is filled, plus one beat when extending: after 8 beats,
    // beat 10 with extend set gives 3, one default chord of 288 ticks in a new section. With
    // nothing missing, the index returned is one past the last chord.
    const int missing = std::max(beat - beats, 0) + (extend != 0 ? 1 : 0);
    if (missing != 0) {
        if (Workspace.sectionCount >= kMaxSections || ProgressionChordCount() >= kMaxChordCells) {
            ShowNumberedError(kUndefinedError);
            return -1;
        }
        ++Workspace.sectionCount;
        Workspace.AppendSectionOrder(Workspace.sectionCount);
        Section(Workspace.sectionCount - 1).AddCopy(ChordEvent(kBeatTicks * missing, kDefaultChord));
        TotalBeats += missing;
    }
    return SelectedChordIndex = index;
}

int MarkersFromProgression(MidiF1ChordData& song) {
    if (song.trackCount < 1)
        return 0;
    // Every track loses its markers, but the new ones go into track 0 alone, where BuildChordList
    // reads them. The song's chord list is not rebuilt here.
    for (int k = 0; k < song.trackCount; ++k)
        song.tracks[static_cast<size_t>(k)]->RemoveAllMeta(kMetaMarker);
    int64_t tick = 0;
    int added = 1;
    for (int s = 0; s < Workspace.sectionCount; ++s) {
        for (const PartEvent& chord : Section(s)) {
            // A chord without length gets no marker, as it would share its tick with the next one.
            // After a failed marker the later ones are still tried.
            if (chord.length > 0 &&
                song.tracks[0]->InsertMetaTextAtTick(tick, kMetaMarker, ChordCodeName(chord.chordCode)) == 0)
                added = 0;
            tick += std::max(chord.length, 0);
        }
    }
    return added;
}

// Both ends are inclusive, and a chord that touches the range changes whole: with two chords of 4
// beats, beats 3 to 4 change both. Splitting at first and at last + 1 beforehand keeps the change
// within the range.
void SetCodeForBeats(int first, int last, const ChordCode& code) {
    int beats = 0;
    for (int s = 0; s < Workspace.sectionCount; ++s) {
        for (int p = 0; p < Section(s).Count(); ++p) {
            PartEvent& chord = Section(s)[p];
            const int length = BeatsOf(chord);
            if (length > 0 && beats <= last && beats + length - 1 >= first) {
                chord.chordCode = code;
                chord.bassDigits[0] = chord.bassDigits[1] = 0;
            }
            beats += length;
        }
    }
}

void DeleteBeatsFromProgression(int first, int last) {
    int beats = 0;
    for (int s = 0; s < Workspace.sectionCount; ++s) {
        for (int p = 0; p < Section(s).Count();) {
            const int length = BeatsOf(Section(s)[p]);
            const bool inside = length > 0 && beats <= last && beats + length - 1 >= first;
            // Counted before the chord goes, so first and last keep meaning beats of the
            // progression as it was.
            beats += length;
            // After a removal p stays, since the next chord has moved into its place.
            if (inside)
                RemoveChord(s, p);
            else
                ++p;
        }
    }
    int kept = 0;
    for (int s = 0; s < Workspace.sectionCount; ++s) {
        if (Section(s).Empty())
            continue;
        // kept never passes s, so a copy lands only on a section already handled: with section 1
        // empty, section 2 moves to 1 and its old list is cleared below.
        if (kept != s)
            Section(kept).CopyFrom(Section(s));
        ++kept;
    }
    for (int s = kept; s < Workspace.sectionCount; ++s)
        Section(s).Clear();
    Workspace.sectionCount = kept;
    RecountBeats();
}

void RemoveChordCells(int from, int to) {
    from = std::clamp(from, 0, static_cast<int>(ChordCells.size()));
    // Held at or above from, so a reversed range removes nothing.
    to = std::clamp(to, from, static_cast<int>(ChordCells.size()));
    ChordCells.erase(ChordCells.begin() + from, ChordCells.begin() + to);
}

int RefreshChordCells() {
    ChordCells.clear();
    for (int s = 0; s < Workspace.sectionCount; ++s) {
        for (const PartEvent& chord : Section(s)) {
            if (ChordCells.size() >= static_cast<size_t>(kMaxChordCells)) {
                ShowNumberedError(kUndefinedError);
                return 0;
            }
            ChordCell cell;
            const std::string name = ChordCodeName(chord.chordCode);
            std::memcpy(cell.name, name.data(), std::min(name.size(), sizeof cell.name - 1));
            cell.code = chord.chordCode;
            cell.length = chord.length;
            ChordCells.push_back(cell);
        }
    }
    GridScrollRow = std::clamp(GridScrollRow, 0, GridScrollLimit(TotalBeats));
    return 1;
}

// Up to 48 beats need no scrolling; beyond that each started 16 beats add a row: 49 and 64 give 1,
// 65 gives 16 / 16 + 1 = 2.
int GridScrollLimit(int totalBeats) {
    if (totalBeats + 32 <= 80)
        return 0;
    return (totalBeats - 49) / 16 + 1;
}

} // namespace zep
