/*
 * Builds a new style from a randomly drawn base. GenerateRandomStyle reads the kind from the table
 * entry, BuildRandomStyle runs the base that DrawBaseStyle picked on a private record and copies
 * the result out, and RandomizeKind then redraws settings that depend on the kind. When the
 * settings ask for it, the result is saved before it gets its final random kind. The records are
 * shared between builds and last until ResetRandomStyleRecords; the lock covers finding, creating
 * and clearing them, but not their use afterwards.
 */
#include "style/builtin/RandomStyles.h"

#include "music/common/AppSettings.h"
#include "music/common/Random.h"
#include "style/GridRandomizers.h"
#include "style/MelodyFigures.h"
#include "style/PartRanges.h"
#include "style/StyleFiles.h"
#include "style/StyleRandomizers.h"
#include "style/StyleTable.h"
#include "style/builtin/BuiltinStyles.h"
#include "style/builtin/RandomEntries.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

namespace zep {

namespace {

constexpr int kRiffPattern = 40;
// SaveRandomStyle swaps pattern 40 for this one and stores the riff in the style's riffRhythm.
constexpr int kFixedRiffPattern = 41;

std::mutex recordsLock;
std::map<int, std::unique_ptr<StyleData>> entryRecords;

// The record that stands in for the table entry in builds; it starts as the entry.
StyleData& EntryRecord(int group, int slot) {
    std::lock_guard lock(recordsLock);
    // The key is unique per place as long as slot stays below kStyleSlots.
    std::unique_ptr<StyleData>& record = entryRecords[kStyleSlots * group + slot];
    // Just the first build of a place copies the table entry. The lookup is dereferenced
    // unchecked, which relies on GenerateRandomStyle building only after it has found an entry.
    if (!record)
        record = std::make_unique<StyleData>(*StyleTableEntry(group, slot));
    // The reference is used after the lock is released, so the records must not be cleared while a
    // build runs.
    return *record;
}

BaseStyleChoice Builtin(int group, int slot) {
    return {BaseStyleChoice::Source::kBuiltin, group, slot};
}

// The choice says which definition to run, while group and slot say where it writes, so a base
// from one place can fill another.
void RunBase(const BaseStyleChoice& choice, int group, int slot) {
    switch (choice.source) {
    case BaseStyleChoice::Source::kBuiltin:
        RunBuiltinDefinition(choice.group, choice.slot, group, slot);
        break;
    case BaseStyleChoice::Source::kCountrySide:
        DefineCountrySide(group, slot);
        break;
    case BaseStyleChoice::Source::kRandomEntry:
        DefineRandomEntry(choice.group, group, slot);
        break;
    }
}

void RandomizeVoices(StyleData& style, std::initializer_list<int> parts, int voiceClass) {
    for (int part : parts)
        RandomizeVoice(style, part, voiceClass);
}

void RandomizeGrids(StyleData& style) {
    RandomizeMainHarmonyGrid(style);
    RandomizeSubHarmonyGrid(style);
    RandomizeBassGrid(style);
    RandomizeDrumGrid(style);
}

// The parts whose voices most kinds draw, in the order of the draws.
constexpr std::initializer_list<int> kVoicedParts = {kPartMelody, kPartObligato, kPartHarmonyMain,
                                                     kPartHarmonySub, kPartBass};

void RandomizeMelodyBasics(StyleData& style) {
    RandomizeKeyMode(style);
    RandomizeMelodyAlgorithm(style);
    RandomizeOrnament(style);
}

// What the pop, game and techno kinds draw first.
void RandomizePopBasics(StyleData& style) {
    RandomizeMelodyBasics(style);
    RandomizeMixerLevels(style);
    RandomizeTempo(style, 0);
    RandomizeVoices(style, kVoicedParts, 0);
}

// The settings each kind draws anew, in the order of its draws.
void RandomizeKind(StyleData& style, int kind) {
    PartParams& melody = style.partParams[kPartMelody];
    switch (kind) {
    case 1:
    case 2:
        melody.dissonance = 9;
        RandomizePopBasics(style);
        // Kinds 1 and 2 take the same steps but swap note length and grids; merging the branches
        // would change the order of the draws for one of them.
        if (kind == 1) {
            RandomizeNoteLength(style);
            RandomizeGrids(style);
        } else {
            RandomizeGrids(style);
            RandomizeNoteLength(style);
        }
        RandomizeBassKind(style);
        RandomizeChordStyle(style);
        break;
    case 3:
        RandomizeMelodyBasics(style);
        RandomizeRhythm(style);
        RandomizeTempo(style, 2);
        // The bass is left out here, so this call draws no voice for it, unlike those that pass
        // kVoicedParts.
        RandomizeVoices(style, {kPartMelody, kPartObligato, kPartHarmonyMain, kPartHarmonySub}, 2);
        RandomizeNoteLength(style);
        break;
    case 4:
        // RandomizeMelodyBasics is not used because this kind fixes the ornament at 1 instead of
        // drawing it.
        RandomizeKeyMode(style);
        RandomizeMelodyAlgorithm(style);
        melody.dissonance = 10;
        melody.ornament = 1;
        RandomizeTempo(style, 3);
        RandomizeVoices(style, kVoicedParts, 3);
        RandomizeNoteLength(style);
        RandomizeMeter(style);
        break;
    case 5:
    case 6:
        RandomizeMelodyBasics(style);
        // Tempo and voices take the kind less one: 4 for kind 5 and 5 for kind 6.
        RandomizeTempo(style, kind - 1);
        RandomizeVoices(style, kVoicedParts, kind - 1);
        RandomizeNoteLength(style);
        break;
    case 7:
        RandomizePopBasics(style);
        RandomizeNoteLength(style);
        RandomizeBassKind(style);
        break;
    case 8:
        RandomizeMelodyBasics(style);
        RandomizeTempo(style, 7);
        RandomizeMixerLevels(style);
        RandomizeHealingVoices(style);
        RandomizeNoteLength(style);
        RandomizeBassKind(style);
        break;
    case 9:
        // These are the steps of RandomizePopBasics in the same order, but with 8 instead of 0 for
        // tempo and voices.
        RandomizeMelodyBasics(style);
        RandomizeMixerLevels(style);
        RandomizeTempo(style, 8);
        RandomizeVoices(style, kVoicedParts, 8);
        RandomizeNoteLength(style);
        break;
    default:
        break;
    }
}

void BuildRandomStyle(int kind, int group, int slot, StyleData& style) {
    StyleData& entry = EntryRecord(group, slot);
    {
        // While this stands in, writes to (group, slot) land in the record. Both the base
        // definition and the restore below must therefore stay inside this block.
        ScopedStyleEntry standIn(group, slot, entry);
        RunBase(DrawBaseStyle(kind), group, slot);
        // As the base would be made current.
        style = entry;
        style.tuneBars = std::clamp(style.tuneBars, kMinTuneBars, kMaxTuneBars);
        RepairPartRanges(style);
        // Turns the record back into the random entry once the base has been copied out. Kind 3
        // passes group 2, which sets random kind 3 again.
        DefineRandomEntry(kind - 1, group, slot);
    }
    // Takes the name from the restored record, so the style is called "Random Jazz", say, and not
    // after its base. Before the restore the record would still hold what the base wrote.
    std::memcpy(style.styleName, entry.styleName, sizeof(style.styleName));
    RandomizeKind(style, kind);
}

} // namespace

BaseStyleChoice DrawBaseStyle(int kind) {
    const int group = kind - 1;
    switch (kind) {
    case 1: {
        // Slot 19 is never drawn.
        int value = RandomBetween(1, 21);
        // Draws up to 18 are slots as they stand; above that they move up by one, so 19 gives slot
        // 20 and 21 gives slot 22.
        return Builtin(group, value <= 18 ? value : value + 1);
    }
    case 2:
        return Builtin(group, RandomBetween(1, 7));
    case 3:
        return Builtin(group, RandomBetween(1, 16));
    case 4:
        return Builtin(group, RandomBetween(2, 13));
    case 5: {
        int value = RandomBetween(1, 18);
        // Draws 12 to 14 reach the same three slots in another order. Draw 18 borrows slot 12 of
        // group 5, which kind 6 itself never draws, as it stops at 11.
        switch (value) {
        case 12:
            return Builtin(group, 13);
        case 13:
            return Builtin(group, 14);
        case 14:
            return Builtin(group, 12);
        case 18:
            return Builtin(5, 12);
        default:
            return Builtin(group, value);
        }
    }
    case 6:
        return Builtin(group, RandomBetween(1, 11));
    case 7:
        return Builtin(group, RandomBetween(1, 9));
    case 8: {
        int value = RandomBetween(1, 17);
        // Draw 16 goes to the style without a table place, so draw 17 has to step back to reach
        // slot 16.
        if (value == 16)
            return {BaseStyleChoice::Source::kCountrySide, group, 0};
        return Builtin(group, value == 17 ? 16 : value);
    }
    case 9: {
        int value = RandomBetween(1, 8);
        // Draw 1 starts from the plain defaults; the others shift down by one, so 2 gives slot 1
        // and 8 gives slot 7.
        if (value == 1)
            return {BaseStyleChoice::Source::kRandomEntry, group, 0};
        return Builtin(group, value - 1);
    }
    default:
        return {BaseStyleChoice::Source::kRandomEntry, 0, 0};
    }
}

void GenerateRandomStyle(int group, int slot, StyleData& style) {
    const StyleData* entry = StyleTableEntry(group, slot);
    // A missing entry counts as kind 0. Nothing is built then, yet the style passed in is still
    // saved if asked and marked below.
    int kind = entry ? entry->randomKind : 0;
    if (kind >= 1 && kind <= kRandomKinds)
        BuildRandomStyle(kind, group, slot, style);
    if (LoadSetting(AppSettings.SaveRandomStyle) == 1)
        SaveRandomStyle(style);
    // Must follow the save, which sets the kind to 0: the file gets 0 and the style in memory 1.
    style.randomKind = 1;
}

void GenerateRandomStyle(int group, int slot) {
    auto style = std::make_unique<StyleData>(CurrentStyle);
    GenerateRandomStyle(group, slot, *style);
    SetCurrentStyle(*style);
}

std::string RandomStyleFileName(int tuneNumber) {
    // The second step brings negative numbers into 0..99: -3 becomes 97 and gives "style97.dat",
    // while 105 becomes 5 and gives "style05.dat".
    int number = ((tuneNumber % 100) + 100) % 100;
    std::string name = "style00.dat";
    name[5] = static_cast<char>('0' + number / 10);
    name[6] = static_cast<char>('0' + number % 10);
    return name;
}

void SaveRandomStyle(StyleData& style) {
    style.SetStyleName("Random Generated");
    style.randomKind = 0;
    style.SetDescription("This style was generated by random sytle.");
    // The saved style keeps the riff that pattern 40 would draw anew for every tune.
    if (style.harmonyMainPattern == kRiffPattern) {
        style.harmonyMainPattern = kFixedRiffPattern;
        RiffFigure figure;
        GenerateRiffFigure(figure, style);
        // Keeps the low byte of each value, so -128..127 survive unchanged: -1 becomes 255 and
        // then -1 again, but 200 would turn into -56.
        for (size_t i = 0; i < kRiffBytes; ++i)
            style.riffRhythm[i] = static_cast<int8_t>(figure[i] & 0xFF);
    }
    // The name uses the tune number modulo 100, so tunes 5 and 105 share one.
    SaveStyleToFolder(style, RandomStyleFileName(LoadSetting(AppSettings.TuneNumber)));
}

void ResetRandomStyleRecords() {
    // Destroys the records, so references from EntryRecord end here; the next build of a place
    // copies its table entry afresh.
    std::lock_guard lock(recordsLock);
    entryRecords.clear();
}

} // namespace zep
