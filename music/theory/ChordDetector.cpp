/*
 * Turns the tick weights of a window into a chord name. NameWindow ranks the pitch classes, then
 * FindChord settles a root, normally from the bass, picks third, fifth and seventh by weight, adds
 * the tensions the mode's table allows and writes the text. The global PreviousChord links the
 * calls, so the windows of a song must be named in order from index 0, and two songs must not be
 * interleaved.
 */
#include "music/theory/ChordDetector.h"

#include "music/theory/ChordNameGrammar.h"

#include <algorithm>
#include <string>
#include <utility>

namespace zep {

PreviousChordMemory PreviousChord;

namespace {

constexpr int kNone = -1;

// Columns b9, 9, #9, 11, #11, b13, 13 for the roots C..B; roots without a row allow no tension.
using TensionRow = std::array<uint8_t, 7>;
constexpr std::array<TensionRow, kPitchClasses> kMajorTensions = {{
    {0, 1, 0, 0, 1, 0, 1}, // C
    {},                    // C#
    {0, 1, 0, 1, 0, 0, 0}, // D
    {},                    // D#
    {0, 1, 0, 1, 0, 0, 0}, // E
    {0, 1, 0, 0, 1, 0, 1}, // F
    {},                    // F#
    {1, 1, 1, 0, 1, 1, 1}, // G
    {},                    // G#
    {0, 1, 0, 1, 0, 0, 0}, // A
    {},                    // A#
    {0, 0, 0, 1, 0, 1, 0}, // B
}};
constexpr std::array<TensionRow, kPitchClasses> kMinorTensions = {{
    {0, 1, 0, 0, 1, 0, 1}, // C
    {},                    // C#
    {0, 1, 0, 1, 0, 0, 0}, // D
    {},                    // D#
    {1, 1, 1, 1, 1, 1, 0}, // E
    {0, 1, 0, 0, 1, 0, 1}, // F
    {0, 1, 0, 1, 0, 0, 0}, // F#
    {},                    // G
    {0, 1, 0, 0, 1, 0, 1}, // G#
    {0, 1, 0, 1, 0, 0, 1}, // A
    {},                    // A#
    {0, 1, 0, 1, 0, 1, 0}, // B
}};

// Intervals 0, 4, 7, 10 and 11 have no column, so DegreeWeight refuses them as tensions.
int TensionColumn(int interval) {
    switch (interval) {
    case 1:
        return 0;
    case 2:
        return 1;
    case 3:
        return 2;
    case 5:
        return 3;
    case 6:
        return 4;
    case 8:
        return 5;
    case 9:
        return 6;
    default:
        return kNone;
    }
}

// An interval without a mark, kNone included, gives empty text, which is how absent degrees drop
// out of the name.
template <size_t N> std::string_view MarkOf(const std::array<IntervalMark, N>& marks, int interval) {
    for (const IntervalMark& mark : marks)
        if (mark.interval == interval)
            return mark.text;
    return {};
}

struct ChordShape {
    int third = kNone;
    int fifth = kNone;
    int seventh = kNone;
    int ninth = kNone;
    int eleventh = kNone;
    int thirteenth = kNone;
};

void WriteName(std::span<char> field, int root, const ChordShape& shape) {
    std::string name(kChordRootNames[root]);
    // The first match wins and a table fifth of 7 accepts any fifth, so "dim" has to stand before
    // "m". Third 3 with fifth 6 gives "dim", while third 4 with fifth 6 falls through to the
    // unmarked major.
    for (const ThirdMark& mark : kThirdMarks) {
        if (mark.third == shape.third && (mark.fifth == shape.fifth || mark.fifth == 7)) {
            name += mark.text;
            break;
        }
    }
    name += MarkOf(kSeventhMarks, shape.seventh);
    std::string tensions;
    for (std::string_view mark : {MarkOf(kNinthMarks, shape.ninth), MarkOf(kEleventhMarks, shape.eleventh),
                                  MarkOf(kThirteenthMarks, shape.thirteenth)}) {
        if (mark.empty())
            continue;
        tensions += tensions.empty() ? "(" : ",";
        tensions += mark;
    }
    if (!tensions.empty())
        name += tensions + ")";
    PutNameField(field, name);
}

} // namespace

void PutNameField(std::span<char> field, std::string_view text) {
    // For an empty field, size() - 1 would wrap to a huge length.
    if (field.empty())
        return;
    size_t length = std::min(text.size(), field.size() - 1);
    std::copy_n(text.begin(), length, field.begin());
    std::fill(field.begin() + static_cast<std::ptrdiff_t>(length), field.end(), '\0');
}

ChordDetector::ChordDetector(int detectorMode, int window) : mode(detectorMode), windowTicks(window) {}

void ChordDetector::Clear() {
    bassWeight.fill(0);
    chordWeight.fill(0);
    firstBass = kNone;
}

// The first bass is not carried over: a bass held from the window before counts as weight only,
// which lets FindChord fall back on the previous bass.
void ChordDetector::TakeCarry(ChordDetector& carry) {
    bassWeight = carry.bassWeight;
    chordWeight = carry.chordWeight;
    firstBass = kNone;
    carry.Clear();
}

// Any mode other than kMajorMode reads the minor table. In major, root G (7) with v = 8 is
// interval 1, column 0, and the G row allows it: a b9.
int ChordDetector::DegreeWeight(int root, int v) const {
    int column = TensionColumn(PitchClassOf(v - root));
    if (column == kNone)
        return 0;
    const auto& table = mode == kMajorMode ? kMajorTensions : kMinorTensions;
    return table[PitchClassOf(root)][column];
}

// Ties need not come out in pitch order. With C 1, C# 1 and D 2, D swaps places with C, giving D,
// C#, C. FindChord depends on this order.
std::array<int, kPitchClasses> ChordDetector::ChordOrder() const {
    std::array<int, kPitchClasses> order{};
    for (int pc = 0; pc < kPitchClasses; ++pc)
        order[pc] = pc;
    // An exchange sort, so that ties come out as they always have.
    for (int i = 0; i < kPitchClasses - 1; ++i)
        for (int k = i + 1; k < kPitchClasses; ++k)
            if (chordWeight[order[k]] > chordWeight[order[i]])
                std::swap(order[i], order[k]);
    return order;
}

void ChordDetector::NameWindow(int index, std::span<char> field) {
    FindChord(index, ChordOrder(), field);
}

void ChordDetector::FindChord(int index, const std::array<int, kPitchClasses>& order, std::span<char> field) {
    PreviousChordMemory& memory = PreviousChord;
    auto weightOf = [&](int pc) { return static_cast<int64_t>(chordWeight[PitchClassOf(pc)]); };
    bool anyBass = std::any_of(bassWeight.begin(), bassWeight.end(), [](uint32_t w) { return w > 0; });

    // A bass that walks among the tones of the chord before, in the second half of a bar, keeps it.
    if (index % 2 == 1 && firstBass != kNone) {
        // After a C chord, a window 3 whose bass starts on E gets its first bass set back to C, so
        // the root stays C instead of moving to E.
        for (int tone : {memory.prevRoot, memory.prevThird, memory.prevFifth, memory.prevSeventh})
            if (tone != kNone && tone == firstBass) {
                firstBass = memory.prevBass;
                break;
            }
    }
    if (index == 0)
        memory.prevRoot = memory.prevThird = memory.prevFifth = memory.prevSeventh = kNone;
    // Returns before the memory is updated, so a silent window leaves the last chord's bass in
    // place for the next one.
    if (weightOf(order[0]) == 0 && !anyBass) {
        PutNameField(field, kUnknownChordName);
        return;
    }

    int b = firstBass;
    if (b == kNone && anyBass) {
        // A bass carried over from the window before; without a chord before, its heaviest pitch class.
        b = memory.prevBass != kNone
                ? memory.prevBass
                : static_cast<int>(std::max_element(bassWeight.begin(), bassWeight.end()) -
                                   bassWeight.begin());
    }
    // Without any bass the heaviest chord pitch class becomes the root; it has weight here, or the
    // window would have been named unknown above.
    if (b == kNone)
        b = order[0];
    b = PitchClassOf(b);
    bass = b;
    const int root = b;

    ChordShape shape;
    // Takes the heaviest sounding interval; on a tie the one listed first stays, so equal minor
    // and major thirds give minor.
    auto search = [&](int& degree, std::initializer_list<int> intervals) {
        int64_t taken = 0;
        for (int interval : intervals) {
            int64_t w = weightOf(root + interval);
            if (w > 0 && (degree == kNone || w > taken)) {
                degree = interval;
                taken = w;
            }
        }
    };
    search(shape.third, {3, 4, 5});
    search(shape.fifth, {6, 7});
    search(shape.seventh, {9, 10, 11});
    // The order is sorted, so a zero in second place means at most one chord pitch class sounds.
    // That is too little to judge a third: a lone E flat over a C bass is named C major. The fifth
    // likewise needs three.
    if (weightOf(order[1]) == 0)
        shape.third = 4;
    if (weightOf(order[2]) == 0)
        shape.fifth = 7;

    // A tension needs most of a beat of sounding time in the window.
    const int64_t threshold = (static_cast<int64_t>(windowTicks) / 2) * 8 / 10;
    // Every chord pitch class of one of the intervals above the threshold sets the degree; the last wins.
    auto confirm = [&](int& degree, int first, int second) {
        bool found = false;
        // Since the order runs from heavy to light, the last match is the lighter one: with both
        // thirds above the threshold, the lighter replaces the choice made by search.
        for (int u : order) {
            int interval = PitchClassOf(u - root);
            if ((interval == first || interval == second) && weightOf(u) > threshold) {
                degree = interval;
                found = true;
            }
        }
        return found;
    };
    for (int v : order) {
        int64_t w = weightOf(v);
        int d = PitchClassOf(v - root);
        bool strong = w > threshold && DegreeWeight(root, v) == 1;
        if (d >= 1 && d <= 3) {
            if (d != shape.third && strong) {
                shape.ninth = d;
                if (d == 3 && shape.third == 5) {
                    shape.third = 3;
                    shape.ninth = kNone;
                    shape.eleventh = 5;
                }
            }
        } else if (d == 5 || d == 6) {
            // confirm stands before the && because it also changes the third; with strong first, a
            // weak or disallowed tension would skip that.
            if (confirm(shape.third, 3, 4) && strong)
                shape.eleventh = d;
        } else if (d == 8 || d == 9) {
            // A sixth becomes a 13 once a real seventh is confirmed. Over G with B and D, E at 900
            // and F at 500 ticks first give a sixth, then G7(13) at a threshold of 384; with F at
            // 300 it stays G6.
            if (confirm(shape.seventh, 10, 11) && strong)
                shape.thirteenth = d;
        }
    }

    if (shape.fifth == kNone)
        shape.fifth = 7;
    if (shape.third == kNone) {
        // Only E flat or E among the heaviest four decides; anything else stays major.
        shape.third = 4;
        for (int k = 0; k < 4; ++k) {
            if ((order[k] == 3 || order[k] == 4) && weightOf(order[k]) > 0) {
                shape.third = order[k];
                break;
            }
        }
    }
    // A diminished triad is written without a major seventh, leaving plain "dim".
    if (shape.third == 3 && shape.fifth == 6 && shape.seventh == 11)
        shape.seventh = kNone;

    WriteName(field, root, shape);

    memory.prevBass = b;
    memory.prevRoot = root;
    memory.prevThird = PitchClassOf(root + shape.third);
    memory.prevFifth = PitchClassOf(root + shape.fifth);
    // A missing seventh is stored as the root, so the bass test in the next window gains no extra
    // tone. G7 leaves 7, 11, 2 and 5; tensions are not remembered.
    memory.prevSeventh = PitchClassOf(root + (shape.seventh == kNone ? 0 : shape.seventh));
}

} // namespace zep
