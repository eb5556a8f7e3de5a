/*
 * Turns a chord code into the two list positions of the chord edit dialog, and turns chosen
 * positions back into a code and a name. Both directions rest on one order of types, shared by the
 * texts, the letters and the selection rules. The variables hold a single edit, so one must end
 * before the next begins.
 */
#include "editors/song/ChordEditChoice.h"

namespace zep {

ChordCode EditChordCode;
std::string EditChordName;
std::array<int, 2> EditChordSpan{};
std::string NewChordName;
ChordCode OldChordCode;

const std::array<const char*, kChordRootChoices> kChordRootTexts = {
    "   C", "   Db", "   D", "   Eb", "   E", "   F", "   Gb", "   G", "   Ab", "   A", "   Bb", "   B"};
const std::array<const char*, kChordTypeChoices> kChordTypeTexts = {
    "   7    ", "   M7    ", "   m7    ", "   m M7   ", "   dim 7  ", "   dim M7 ", "   m      ", "   ---    "};

namespace {

struct ChordType {
    const char* letters;
    const char* suffix;
};
// The position is the key: a row moved here must also move in kChordTypeTexts and in the numbers
// TypeSelectionOf returns.
constexpr ChordType kTypes[kChordTypeChoices] = {
    {"MPs", " 7"}, {"MPS", " M7"}, {"mPs", "m 7"}, {"mPS", "m M7"},
    {"mds", "dim 7"}, {"mdS", "dim M7"}, {"mPd", "m"}, {"MPd", ""},
};
// The name's root: the letter, "b" after the five flats.
constexpr const char* kRootNames[kChordRootChoices] = {"C",  "Db", "D",  "Eb", "E",  "F",
                                                       "Gb", "G",  "Ab", "A",  "Bb", "B"};

} // namespace

int RootSelectionOf(const ChordCode& code) {
    return RootLetterPitchClass(code.Root());
}

int TypeSelectionOf(const ChordCode& code) {
    const char seventh = code.Seventh();
    // Without a minor third the fifth is not looked at, so such a code opens on 0, 1 or 7.
    if (code.Third() != 'm')
        return seventh == 'S' ? 1 : seventh == 'd' ? 7 : 0;
    if (code.Fifth() == 'd')
        return seventh == 'S' ? 5 : 4;
    return seventh == 'S' ? 3 : seventh == 'd' ? 6 : 2;
}

std::string_view ChordTypeLetters(int type) {
    return kTypes[type >= 0 && type < kChordTypeChoices ? type : 0].letters;
}

// Root 1 with type 2 gives the name "Dbm 7"; root -1 with type 7 gives the code xMPd and an empty
// name.
ChosenChord ChordFromChoice(int root, int type) {
    ChosenChord chosen;
    const bool hasRoot = root >= 0 && root < kChordRootChoices;
    const ChordType& kind = kTypes[type >= 0 && type < kChordTypeChoices ? type : 0];
    const std::string_view types = ChordTypeLetters(type);
    const char letters[4] = {hasRoot ? kRootLetters[root] : 'x', types[0], types[1], types[2]};
    chosen.code = ChordCode(std::string_view(letters, 4));
    chosen.name = std::string(hasRoot ? kRootNames[root] : "") + kind.suffix;
    return chosen;
}

} // namespace zep
