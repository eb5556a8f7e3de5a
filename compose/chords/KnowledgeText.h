#pragma once

#include "music/theory/ChordCode.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace zep {

// Only this much of a knowledge file is read.
inline constexpr int kKnowledgeTextLimit = 6400;
// Characters a field keeps; the rest of a longer field is dropped.
inline constexpr int kKnowledgeFieldLimit = 83;

// One field of a knowledge text, NUL-ended.
struct KnowledgeField {
    char text[kKnowledgeFieldLimit + 1] = {};
    int32_t length = 0;

    std::string_view View() const { return std::string_view(text, static_cast<size_t>(length)); }
};

// CR, LF and blanks may stand anywhere in a knowledge text and never belong to a field.
bool IsKnowledgeFiller(char c);

// Where the field that starts at the position ends: the place of its "|", or npos when no "|"-ended
// field is left.
size_t KnowledgeFieldEnd(std::string_view text, size_t position);

// Reads the field at the position into the out field and moves the position past its "|". CR, LF
// and blanks never belong to a field. Returns 1, with an empty field, once no "|"-ended field is
// left (a last field without its "|" does not count), else 0.
int NextKnowledgeField(std::string_view text, KnowledgeField& field, size_t& position);

// Moves the position past n "|"; when the text ends first, message 63 and the position stays at the
// end.
void SkipKnowledgeFields(std::string_view text, int n, size_t& position);

// The number of "|"-ended fields.
int32_t CountKnowledgeFields(std::string_view text);

// The decimal number at the start of the text (an optional sign, then digits), 0 when there is
// none; held to +-1,000,000.
int32_t KnowledgeNumber(std::string_view text);

// True when the four letters name a chord: one of the 12 roots, a third of M m 4 o, a fifth of
// P d C, a seventh of s S d.
bool IsKnowledgeChordCode(std::string_view letters);

// The text of one knowledge file: at most 6,400 bytes, ending at the first NUL. Count-headed files
// (cadences, time charts) keep their entry count held to the fields behind it.
class KnowledgeText {
public:
    // Takes the bytes, cut to the limit, and counts their fields.
    void Assign(std::string_view bytes);
    void Clear() { Assign({}); }

    std::string_view Text() const { return std::string_view(bytes_, static_cast<size_t>(size_)); }
    bool Empty() const { return size_ == 0; }
    int32_t FieldCount() const { return fieldCount_; }
    // The count of the first field held to 0..the fields after it.
    int32_t EntryCount() const { return entryCount_; }
    // True when the first field promised more entries than the text holds.
    bool CountTooLarge() const { return countTooLarge_; }
    // Reads, as NextKnowledgeField does, the next field from the position (the start of a field) on
    // whose first four characters are the chord's letters, blanks and line breaks left out; 1, with
    // an empty field and the position at the end, when none is left. A table is searched for one
    // chord many times a tune, so the fields are looked up by their first letters.
    int NextFieldOfChord(std::string_view letters, KnowledgeField& field, size_t& position) const;

private:
    struct ChordField {
        uint32_t letters;
        uint32_t start;
        auto operator<=>(const ChordField&) const = default;
    };
    std::vector<ChordField> chordFields_; // by letters, then by place
    char bytes_[kKnowledgeTextLimit + 1] = {};
    int32_t size_ = 0;
    int32_t fieldCount_ = 0;
    int32_t entryCount_ = 0;
    bool countTooLarge_ = false;
};

} // namespace zep
