/*
 * Looks up a kind number in a table whose rows name the option list to offer and the style field
 * that keeps the choice, then reads and writes the current style through that row. The function
 * pointer and the member pointer let one path serve every kind. Callers deal in list positions
 * while the style holds codes; the option list translates between them.
 */
#include "editors/style/PatternChoice.h"

#include "editors/style/PatternLists.h"
#include "music/common/Messages.h"
#include "style/StyleTable.h"

namespace zep {

int PatternChoiceKind = 0;

namespace {

// The harmony row that names no pattern.
constexpr int32_t kUndefinedHarmony = 28;

// The two flags at the end are octave and listen. Both harmony rows offer the same list but store
// into different fields.
constexpr PatternKind kKinds[] = {
    {kPartBass, "Bass pattern", BassPatterns, &StyleData::bassKind, true, true},
    {kPartHarmonyMain, "Harmony pattern", HarmonyPatterns, &StyleData::harmonyMainPattern, true, true},
    {kPartObligato, "Sub Melody Pattern", ObligatoKinds, &StyleData::obligatoKind, true, false},
    {kPartDrumsSub, "Sub Drum Pattern", DrumsSubKinds, &StyleData::subDrumKind, true, false},
    {kPartHarmonySub, "Harmony pattern", HarmonyPatterns, &StyleData::harmonySubPattern, true, true},
    {kPartDrumsMain, "Rhythm pattern", RhythmPatterns, &StyleData::rhythmPattern, false, true},
};

} // namespace

const PatternKind* FindPatternKind(int kind) {
    for (const PatternKind& row : kKinds)
        if (row.kind == kind)
            return &row;
    return nullptr;
}

// An unknown kind leaves a null row, which the other methods answer with -1 or false.
PatternChoice::PatternChoice(int kind) : kind_(FindPatternKind(kind)) {}

int PatternChoice::PatternSelection() const {
    return kind_ ? kind_->list().ChoiceOf(CurrentStyle.*kind_->field) : -1;
}

int PatternChoice::OctaveSelection() const {
    return kind_ && kind_->octave ? OctaveShifts().ChoiceOf(CurrentStyle.partOctave[kind_->kind]) : -1;
}

bool PatternChoice::Store(int patternPosition, int octavePosition) const {
    if (!kind_)
        return false;
    int32_t& stored = CurrentStyle.*kind_->field;
    const int32_t chosen = kind_->list().Chosen(stored, patternPosition);
    const bool harmony = kind_->kind == kPartHarmonyMain || kind_->kind == kPartHarmonySub;
    // Checked before either write, so a refused pattern leaves the octave unchanged too.
    if (harmony && chosen == kUndefinedHarmony) {
        ShowErrorCode(0);
        return false;
    }
    stored = chosen;
    if (kind_->octave) {
        int32_t& octave = CurrentStyle.partOctave[kind_->kind];
        octave = OctaveShifts().Chosen(octave, octavePosition);
    }
    return true;
}

} // namespace zep
