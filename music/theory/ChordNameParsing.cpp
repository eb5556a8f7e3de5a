/*
 * Turns chord names back into notes and writes them as a compact list of timed chord records.
 * ChordNameList::Build cuts the buffer into fixed-size fields, parses one name per run of equal
 * neighbours through ChordNameCtl and keeps the notes with the run's ticks. ToChordRecords later
 * scales those ticks and rebuilds a four-letter code from the note distances. Inside ChordNameCtl
 * the parse steps share one cursor and must run in the order root, third, seventh, since the later
 * notes are offsets from the root.
 */
#include "music/theory/ChordNameParsing.h"

#include "music/common/Messages.h"
#include "music/theory/ChordNameGrammar.h"
#include "music/theory/ChordRecord.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace zep {

namespace {

const char* const kUnexpectedText = "予期しないテキストがマーカーに入っていました。";
const char* const kParseError = "ChordNameCtlでエラーが発生しました。";

// The largest value that the two length bytes of a chord record can hold.
constexpr int kMaxRecordTicks = 65535;

// A field without a NUL yields all its bytes; the caller must keep the index within the whole
// fields of the buffer.
std::string_view FieldText(std::span<const char> names, int index) {
    const char* field = names.data() + static_cast<size_t>(index) * kChordNameFieldSize;
    return std::string_view(field, strnlen(field, kChordNameFieldSize));
}

// Works from semitone distances: a third 3 above the root gives 'm', other distances 'M'. A
// seventh 11 above gives 'S' and 10 gives 's'. An absent seventh (0) or a ninth (14) matches
// neither and keeps 'd'. A third of 0 marks an entry without a chord.
ChordCode EntryCode(const ChordNameEntry& entry) {
    if (entry.third == 0)
        return kNoChord;
    char letters[4] = {PitchClassToRootLetter(entry.root), entry.third - entry.root == 3 ? 'm' : 'M', 'P',
                       'd'};
    if (entry.seventh - entry.root == 11)
        letters[3] = 'S';
    else if (entry.seventh - entry.root == 10)
        letters[3] = 's';
    return ChordCode(std::string_view(letters, 4));
}

} // namespace

ChordNameCtl::ChordNameCtl(std::string_view name)
    : text(name.substr(0, std::min(name.find('\0'), name.size()))) {
    // Names starting with 'N' or 'U', such as "N/C" and "UnKnown", skip parsing without a message
    // and leave the notes at 0.
    if (!text.empty() && text[0] != 'N' && text[0] != 'U') {
        // The root result is kept aside so that ParseThird still runs after an unreadable root;
        // both then show their message.
        bool rootKnown = ParseRoot();
        if (ParseThird() && rootKnown) {
            ParseSeventh();
            bass = static_cast<uint8_t>(root - 12);
        } else {
            // A name without a readable root or with notes out of range is no chord.
            root = bass = third = fifth = seventh = 0;
        }
    }
    // The view points into the caller's buffer, which may not outlive this object.
    text = {};
}

// Yields NUL outside the text, so the parse steps can look at or past the end without checking the
// length first.
char ChordNameCtl::At(int position) const {
    return position >= 0 && static_cast<size_t>(position) < text.size() ? text[position] : '\0';
}

void ChordNameCtl::Advance(int count) {
    cursor = std::min(cursor + count, static_cast<int32_t>(text.size()));
}

// Natural roots lie in 60..71, and an accidental moves them by one: "Bb" gives 71 - 1 = 70, "Cb"
// 59 and "B#" 72. An unknown letter is reported and skipped like a known one.
bool ChordNameCtl::ParseRoot() {
    static constexpr struct {
        char letter;
        int note;
    } kRoots[] = {{'A', 69}, {'B', 71}, {'C', 60}, {'D', 62}, {'E', 64}, {'F', 65}, {'G', 67}};
    bool known = false;
    int note = 0;
    for (const auto& entry : kRoots)
        if (At(cursor) == entry.letter) {
            note = entry.note;
            known = true;
        }
    if (!known)
        ShowMessage(kUnexpectedText);
    Advance(1);
    if (At(cursor) == 'b') {
        --note;
        Advance(1);
    } else if (At(cursor) == '#') {
        ++note;
        Advance(1);
    }
    // Without a known letter the note is 0, 1 or, after 'b', -1, which becomes 255. ParseThird's
    // range check refuses all three.
    root = static_cast<uint8_t>(note & 0xFF);
    return known;
}

bool ChordNameCtl::ParseThird() {
    const ThirdMark& diminished = kThirdMarks.front();
    int interval = 4;
    // Marks are compared by their first character alone and the first match wins, so the order of
    // kThirdMarks matters, as does the diminished mark standing at its front.
    for (const ThirdMark& mark : kThirdMarks) {
        if (mark.text.empty() || At(cursor) != mark.text.front())
            continue;
        interval = mark.third;
        // The diminished mark names the fifth too and is read with it below.
        if (&mark != &diminished)
            Advance(static_cast<int>(mark.text.size()));
        break;
    }
    // The end, "(", "6", "7", "M", "o" and anything unforeseen read as a major third.
    int note = root + interval;
    if (root < 40 || root > 120 || note < 40 || note > 120) {
        ShowMessage(kParseError);
        return false;
    }
    third = static_cast<uint8_t>(note);
    // The cursor still stands on a diminished mark here because the loop above did not step over
    // it.
    if (At(cursor) == diminished.text.front()) {
        fifth = static_cast<uint8_t>(root + diminished.fifth);
        Advance(static_cast<int>(diminished.text.size()));
    } else {
        fifth = static_cast<uint8_t>(root + 7);
    }
    return true;
}

// Looks at the character under the cursor without moving it, so whatever follows the first mark
// stays unread: in "G7(b9,b13)" the parentheses are never reached.
void ChordNameCtl::ParseSeventh() {
    seventh = 0;
    for (const IntervalMark& mark : kSeventhMarks)
        if (At(cursor) == mark.text.front())
            seventh = static_cast<uint8_t>(root + mark.interval);
    // A ninth without a seventh reads as the ninth.
    if (At(cursor) == '(' && At(cursor + 1) == '9')
        seventh = static_cast<uint8_t>(root + 14);
}

ChordNameEntry::ChordNameEntry(const ChordNameCtl& parsed, int ticks)
    : root(parsed.root), length(ticks), bass(parsed.bass), third(parsed.third), fifth(parsed.fifth),
      seventh(parsed.seventh) {}

int ChordNameList::Build(int count, int ticksPerName, std::span<const char> names) {
    Clear();
    int available = static_cast<int>(names.size() / kChordNameFieldSize);
    // Limits the count to whole fields; a negative count becomes 0 and gives an empty list.
    count = std::clamp(count, 0, available);
    int64_t running = 0;
    for (int i = 0; i < count; ++i) {
        running += ticksPerName;
        std::string_view name = FieldText(names, i);
        // A run is closed at its last name. With 192 ticks per name, the names C, C, G give
        // entries of 384 and 192 ticks.
        if (i + 1 < count && FieldText(names, i + 1) == name)
            continue;
        // Tested when a run is about to be stored, so exactly kChordNameListCapacity runs still
        // succeed.
        if (Count() >= kChordNameListCapacity)
            return 0;
        // The sum is kept in 64 bits and limited here, so a very long run saturates instead of
        // overflowing the 32-bit length.
        int ticks = static_cast<int>(std::clamp<int64_t>(running, 0, std::numeric_limits<int32_t>::max()));
        entries.emplace_back(ChordNameCtl(name), ticks);
        running = 0;
    }
    return 1;
}

int ChordNameList::ToChordRecords(int numerator, int denominator, std::span<uint8_t> out) const {
    if (out.size() < 2)
        return 0;
    size_t position = 0;
    int complete = numerator > 0 && denominator > 0 ? 1 : 0;
    for (size_t i = 0; complete && i < entries.size(); ++i) {
        const ChordNameEntry& entry = entries[i];
        // Multiplied in 64 bits before the division, which drops the fraction: 960 ticks scaled by
        // 96 / 480 give 192.
        int64_t ticks = static_cast<int64_t>(numerator) * entry.length / denominator;
        ChordCode code = EntryCode(entry);
        // A zero length would end the list here, so a run too short to scale is left out, and a
        // long one is split.
        while (ticks > 0) {
            // Room for the end mark is reserved along with the record, so WriteChordListEnd below
            // fits even after an early stop.
            if (out.size() - position < kChordRecordSize + 2) {
                complete = 0;
                break;
            }
            // A run of 100000 ticks becomes records of 65535 and 34465 ticks with the same code.
            int piece = static_cast<int>(std::min<int64_t>(ticks, kMaxRecordTicks));
            ChordRecord record = MakeChordRecord(static_cast<uint16_t>(piece), code);
            std::memcpy(out.data() + position, &record, kChordRecordSize);
            position += kChordRecordSize;
            ticks -= piece;
        }
    }
    WriteChordListEnd(out, position);
    return complete;
}

void ChordNameList::Clear() {
    entries.clear();
}

} // namespace zep
