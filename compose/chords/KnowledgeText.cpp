/*
 * Splits knowledge texts into "|"-ended fields and keeps one file's text with its counts and a
 * chord index. The free functions walk a text through a position that the caller holds and they
 * advance. Assign stores the bytes, then derives the counts and the sorted index from them, so
 * every change of text has to go through it. NextFieldOfChord searches that index and reads the
 * field it finds with the same NextKnowledgeField.
 */
#include "compose/chords/KnowledgeText.h"

#include "music/common/Messages.h"

#include <algorithm>
#include <cstring>

namespace zep {

namespace {

constexpr int kCantReadMessage = 63;
constexpr int32_t kNumberLimit = 1000000;

constexpr size_t kChordLetters = 4;

uint32_t PackLetters(std::string_view letters) {
    uint32_t packed = 0;
    for (char c : letters)
        packed = packed << 8 | static_cast<uint8_t>(c);
    return packed;
}

} // namespace

bool IsKnowledgeFiller(char c) {
    return c == '\r' || c == '\n' || c == ' ';
}

size_t KnowledgeFieldEnd(std::string_view text, size_t position) {
    return text.find('|', std::min(position, text.size()));
}

int NextKnowledgeField(std::string_view text, KnowledgeField& field, size_t& position) {
    field.length = 0;
    field.text[0] = '\0';
    size_t end = KnowledgeFieldEnd(text, position);
    if (end == std::string_view::npos) {
        position = text.size();
        return 1;
    }
    for (size_t i = position; i < end; ++i) {
        // Characters past the limit are dropped, but the position still moves behind the field's
        // own "|", so the next read starts at a true field.
        if (!IsKnowledgeFiller(text[i]) && field.length < kKnowledgeFieldLimit)
            field.text[field.length++] = text[i];
    }
    field.text[field.length] = '\0';
    position = end + 1;
    return 0;
}

void SkipKnowledgeFields(std::string_view text, int n, size_t& position) {
    for (int i = 0; i < n; ++i) {
        size_t end = KnowledgeFieldEnd(text, position);
        if (end == std::string_view::npos) {
            position = text.size();
            ShowNumberedError(kCantReadMessage);
            return;
        }
        position = end + 1;
    }
}

int32_t CountKnowledgeFields(std::string_view text) {
    return static_cast<int32_t>(std::count(text.begin(), text.end(), '|'));
}

int32_t KnowledgeNumber(std::string_view text) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    int32_t value = 0;
    // Capping after each digit keeps the next step within 1,000,000 * 10 + 9, which fits 32 bits
    // however many digits follow.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = std::min(value * 10 + (text[i] - '0'), kNumberLimit);
    return negative ? -value : value;
}

bool IsKnowledgeChordCode(std::string_view letters) {
    if (letters.size() < 4)
        return false;
    return RootLetterPitchClass(letters[0]) >= 0 &&
           std::string_view("Mm4o").find(letters[1]) != std::string_view::npos &&
           std::string_view("PdC").find(letters[2]) != std::string_view::npos &&
           std::string_view("sSd").find(letters[3]) != std::string_view::npos;
}

void KnowledgeText::Assign(std::string_view bytes) {
    size_t size = std::min(bytes.size(), static_cast<size_t>(kKnowledgeTextLimit));
    // A NUL ends the text, as it ends a string.
    size = std::find(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size), '\0') - bytes.begin();
    if (size > 0)
        std::memcpy(bytes_, bytes.data(), size);
    bytes_[size] = '\0';
    size_ = static_cast<int32_t>(size);

    fieldCount_ = CountKnowledgeFields(Text());
    KnowledgeField first;
    size_t position = 0;
    NextKnowledgeField(Text(), first, position);
    int32_t promised = KnowledgeNumber(first.View());
    // The count field itself is not an entry. "5|a|b|" has three fields, so 2 are present, 5 are
    // promised, the count is too large and the entry count becomes 2.
    int32_t present = std::max(fieldCount_ - 1, 0);
    countTooLarge_ = promised > present;
    // A negative count becomes 0 entries, and an empty text gives 0 as well.
    entryCount_ = std::clamp(promised, 0, present);

    chordFields_.clear();
    std::string_view text = Text();
    for (size_t start = 0, end; (end = text.find('|', start)) != std::string_view::npos; start = end + 1) {
        char letters[kChordLetters];
        size_t count = 0;
        for (size_t i = start; i < end && count < kChordLetters; ++i) {
            if (!IsKnowledgeFiller(text[i]))
                letters[count++] = text[i];
        }
        // Fields with fewer than four letters, such as a leading count, are left out of the index.
        // The start is the raw offset, fillers included, so that the field can be read again from
        // there.
        if (count == kChordLetters)
            chordFields_.push_back({PackLetters({letters, kChordLetters}), static_cast<uint32_t>(start)});
    }
    // Sorting by letters and then by start puts the fields of one chord side by side in text
    // order, as the binary search below requires.
    std::sort(chordFields_.begin(), chordFields_.end());
}

int KnowledgeText::NextFieldOfChord(std::string_view letters, KnowledgeField& field, size_t& position) const {
    auto found = chordFields_.end();
    if (letters.size() == kChordLetters) {
        ChordField wanted{PackLetters(letters), static_cast<uint32_t>(std::min(position, Text().size()))};
        // Finds the first entry with these letters at or after the position. If a chord's fields
        // start at 0 and 28, a search from 14 lands on 28.
        found = std::lower_bound(chordFields_.begin(), chordFields_.end(), wanted);
    }
    // The search may land on the next chord's entry, so the letters are compared again. For a code
    // that is not four letters long, found is still the end and the test stops there.
    if (found == chordFields_.end() || found->letters != PackLetters(letters)) {
        position = Text().size();
        // Reading at the end of the text clears the field and returns 1, the same answer as a
        // plain walk that has run out.
        return NextKnowledgeField(Text(), field, position);
    }
    position = found->start;
    return NextKnowledgeField(Text(), field, position);
}

} // namespace zep
