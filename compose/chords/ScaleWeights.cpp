/*
 * Gives a chord its sixteen-character weight string: a four-character tag, then one digit for each
 * pitch class from C up. The style picks the source, tried in a fixed order: no chord, the NOTE
 * text, the style's own scale, then the built-in templates. A scale code that fits none of them
 * changes CurrentStyle itself, so later calls take the NOTE text.
 */
#include "compose/chords/ScaleWeights.h"

#include "compose/chords/KnowledgeFiles.h"
#include "compose/chords/KnowledgeText.h"
#include "compose/shared/StyleOptions.h"
#include "music/common/Messages.h"
#include "style/StyleTable.h"

#include <cstring>
#include <string_view>

namespace zep {

namespace {

constexpr int kScaleErrorMessage = 13;
constexpr int kOwnScale = 11;
constexpr int kNoteFieldSize = 16;
constexpr std::string_view kNoChordScale = "xxxx900990990990";

// Templates of the scale codes 2..20 (code 11 is the style's own scale).
constexpr std::string_view kScaleTemplates[] = {
    "909090090900",
    "900099090009",
    "909009090900",
    "909909099009",
    "",
    "",
    "959398696897",
    "009090090909",
    "990099099009",
    "",
    "909090909090",
    "990009099000",
    "909099909099",
    "990099099009",
    "900990990990",
    "909099090990",
    "909090990909",
    "990990990990",
    "909900000099",
};
// Codes 6, 7 and 11 are answered before the table is reached, but keep their places so that code
// minus 2 stays the index.
constexpr int kFirstTemplateCode = 2;
constexpr int kLastTemplateCode = 20;

bool UsesNoteText(int scaleCode) {
    return CurrentStyle.progressionMethod == kChordMethodCustom || scaleCode == 1 || scaleCode == 6 ||
           scaleCode == 7;
}

void LookUpNoteText(const ChordCode& code, ScaleString& out) {
    // Has to come before the search below, which reads the NOTE text.
    if (CurrentStyle.progressionMethod == kChordMethodCustom)
        EnsureCustomNoteText();
    // A chord with a fourth is looked up as the major chord on its root, and the weights are then
    // moved from the third to the fourth.
    bool sus4 = code.Third() == '4';
    ChordCode lookup = code;
    if (sus4)
        lookup.letters[1] = 'M';

    KnowledgeField field;
    size_t position = 0;
    while (Knowledge.note.NextFieldOfChord(lookup.View(), field, position) == 0) {
        std::string_view entry = field.View();
        if (entry.size() < kNoteFieldSize || !IsKnowledgeChordCode(entry) ||
            entry.substr(0, 4) != lookup.View())
            continue;
        out.Assign(entry.substr(0, kNoteFieldSize));
        if (sus4) {
            // On G (7) the fourth is (7 + 5) % 12 = 0, so text[4] becomes 9; the third below it
            // wraps to 11, so text[15] becomes 4.
            int fourth = (RootLetterPitchClass(code.Root()) + 5) % 12;
            out.text[4 + fourth] = '9';
            out.text[4 + (fourth + 11) % 12] = '4';
        }
        return;
    }
    out.Assign(kCMajorScale);
    out.SetTag(code);
}

} // namespace

void GetScaleString(const ChordCode& code, ScaleString& out) {
    if (code == kNoChord) {
        out.Assign(kNoChordScale);
        out.SetTag(code);
        return;
    }
    int scaleCode = CurrentStyle.scaleCode;
    if (UsesNoteText(scaleCode)) {
        LookUpNoteText(code, out);
        return;
    }
    if (scaleCode == kOwnScale) {
        // The padding is done on a copy, so the style's scale stays as entered. With seven digits
        // the first gap is text[11], and 11 to 15 are filled.
        ScaleString own = CurrentStyle.OwnScale();
        // A short own scale weighs the missing pitch classes 0.
        for (int i = 4; i < kNoteFieldSize; ++i)
            if (own.text[i] == '\0') {
                std::memset(own.text + i, '0', static_cast<size_t>(kNoteFieldSize - i));
                break;
            }
        out = own;
        out.SetTag(code);
        return;
    }
    if (scaleCode >= kFirstTemplateCode && scaleCode <= kLastTemplateCode) {
        out.Assign("xxxx");
        std::string_view digits = kScaleTemplates[scaleCode - kFirstTemplateCode];
        std::memcpy(out.text + 4, digits.data(), digits.size());
        out.SetTag(code);
        return;
    }
    ShowNumberedError(kScaleErrorMessage);
    // With code 1 stored, the next chord goes to the NOTE text instead of showing the message
    // again.
    CurrentStyle.scaleCode = 1;
    CurrentStyle.progressionMethod = kChordMethodKnowledgeBase;
    GlobalScaleString.Assign(kCMajorScale);
    out.Assign(kCMajorScale);
    out.SetTag(code);
}

} // namespace zep
