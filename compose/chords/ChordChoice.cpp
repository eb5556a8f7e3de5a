/*
 * Chooses chords by chance, either from the weighted transitions and cadences of a knowledge text
 * or by fixed odds without any text. The text searches draw and reject until something fits, and a
 * cap on the tries makes them end, with the workspace's final chord as the fallback. That chord
 * must therefore be set before either search runs.
 */
#include "compose/chords/ChordChoice.h"

#include "compose/chords/KnowledgeFiles.h"
#include "compose/shared/ComposeWorkspace.h"
#include "compose/shared/RootLetters.h"
#include "compose/shared/StyleOptions.h"
#include "music/common/Messages.h"
#include "music/common/Random.h"
#include "style/StyleTable.h"

#include <algorithm>

namespace zep {

namespace {

constexpr int kChordProgressionMessage = 64;
constexpr int kBadTransitionMessage = 1077;
constexpr int kStoredCandidates = 30;
constexpr int kPickTries = 4000;
constexpr int kCadenceRepeatTries = 2000;
constexpr size_t kRateOffset = 8;

struct Candidate {
    ChordCode chord;
    int weight = 0;
};

// The level is the lowest value the acceptance draw can take. At level 1 a weight of 3 passes in 3
// of 9 draws; at level 5 weights below 5 never pass, so simpler styles keep to the common
// transitions.
int TransitionLevel() {
    switch (CurrentStyle.chordStyle) {
    case kChordStyleComplex:
        return 1;
    case kChordStyleNormal:
        return 3;
    case kChordStyleSimple:
    case kChordStyleThreeChords:
    case kChordStyleSubDominant:
        return 4;
    case kChordStyleVerySimple:
    case kChordStyleOneChord:
        return 5;
    default:
        ShowNumberedError(kChordProgressionMessage);
        // The unknown style is overwritten, so later picks take the simple case.
        CurrentStyle.chordStyle = kChordStyleSimple;
        return 1;
    }
}

} // namespace

ChordCode PickTransition(const ChordCode& current, const KnowledgeText& text) {
    Candidate candidates[kStoredCandidates];
    int n = 0;
    int divisor = std::max(Knowledge.rateDivisor, 1);
    KnowledgeField field;
    size_t position = 0;
    while (text.NextFieldOfChord(current.View(), field, position) == 0) {
        std::string_view entry = field.View();
        // An entry holds the chord it leaves in characters 0 to 3, the chord it leads to in 4 to 7
        // and its rate from 8 on. Entries of another shape are passed over uncounted.
        if (entry.size() < kRateOffset || entry.substr(0, 4) != current.View() ||
            !IsKnowledgeChordCode(entry.substr(4, 4)))
            continue;
        if (n < kStoredCandidates) {
            int rate = KnowledgeNumber(entry.substr(kRateOffset));
            candidates[n].chord = ChordCode(entry.substr(4, 4));
            // With a divisor of 10, a rate of 25 gives weight 3 and a rate of 200 is held at 9.
            candidates[n].weight = std::clamp(1 + rate / divisor, 1, 9);
        }
        // Entries beyond the 30 stored ones are still counted, which affects the draw below.
        ++n;
    }
    if (n == 0) {
        // A lone candidate that no try accepts: the search runs out and falls back.
        candidates[0] = {Workspace.finalChord, 0};
        n = 1;
    }

    int level = TransitionLevel();
    ChordCode result = Workspace.finalChord;
    for (int i = 0; i < kPickTries; ++i) {
        // Draws past the store fall on its last candidate: with 40 entries, the 11 draws from 29
        // to 39 all pick candidate 29.
        int c = std::min(RandomBetween(0, n - 1), kStoredCandidates - 1);
        int b = RandomBetween(level, 9);
        if (b <= candidates[c].weight) {
            result = candidates[c].chord;
            break;
        }
    }
    if (result.Root() == '\0')
        ShowNumberedError(kBadTransitionMessage);
    return result;
}

std::vector<ChordCode> PickCadence(const ChordCode& previous, int count, const KnowledgeText& text) {
    int entries = text.EntryCount();
    std::string_view chars = text.Text();
    for (int i = 0; entries > 0 && i < kPickTries; ++i) {
        KnowledgeField field;
        size_t position = 0;
        NextKnowledgeField(chars, field, position);
        // One field has already been read and passed over, so the draw counts from the field after
        // it.
        SkipKnowledgeFields(chars, RandomBetween(1, entries) - 1, position);
        NextKnowledgeField(chars, field, position);
        std::string_view entry = field.View();
        // Four characters make a chord, so a cadence of 3 chords needs an entry of exactly 12.
        if (entry.size() % 4 != 0 || static_cast<int>(entry.size() / 4) != count)
            continue;
        std::vector<ChordCode> chords;
        for (size_t at = 0; at < entry.size(); at += 4) {
            if (!IsKnowledgeChordCode(entry.substr(at, 4)))
                break;
            chords.emplace_back(entry.substr(at, 4));
        }
        // An invalid code ended the loop early and left the list short, so the whole entry is
        // refused.
        if (static_cast<int>(chords.size()) != count)
            continue;
        // The count is tested first because an empty list has no front. From try 2000 on, a
        // cadence that repeats the previous chord is taken as well, so a text with no other choice
        // still yields one.
        if (count == 0 || !(chords.front() == previous) || i >= kCadenceRepeatTries)
            return chords;
    }
    return std::vector<ChordCode>(static_cast<size_t>(std::max(count, 0)), Workspace.finalChord);
}

ChordCode RandomChordCode() {
    ChordCode code("CMPS");
    code.letters[0] = kRootLetters[RandomBetween(1, 12) - 1];
    code.letters[1] = RandomBetween(1, 2) == 1 ? 'M' : 'm';
    // A diminished fifth also forces the minor third, so a major third never meets it. With even
    // draws, major, minor and diminished chords each come a third of the time.
    if (RandomBetween(1, 3) == 2) {
        code.letters[2] = 'd';
        code.letters[1] = 'm';
    } else {
        code.letters[2] = 'P';
    }
    code.letters[3] = RandomBetween(1, 2) == 1 ? 'S' : 's';
    return code;
}

ChordCode NextSubDominantChord(const ChordCode& current) {
    int step;
    // With even draws the fourth comes half the time, and the sixth, fifth and minor third a sixth
    // each.
    if (RandomBetween(1, 2) == 1)
        step = 5;
    else if (RandomBetween(1, 3) == 1)
        step = 9;
    else if (RandomBetween(1, 2) == 1)
        step = 7;
    else
        step = 3;
    ChordCode code("CMPS");
    code.letters[0] = RootLetterMovedBy(current.Root(), step);
    code.letters[3] = RandomBetween(1, 2) == 1 ? 'S' : 's';
    return code;
}

} // namespace zep
