#include "compose/chords/KnowledgeBaseCodec.h"

#include "compose/chords/KnowledgeText.h"
#include "platform/AtomicFile.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <system_error>

namespace zep {

namespace {

constexpr size_t kCodeLetters = 4;
constexpr size_t kRateDigits = 3;
// Far beyond any knowledge base a person writes; a larger file is refused rather than cut.
constexpr uintmax_t kFileLimit = 16u << 20;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The characters of the text from start to end but the fillers.
std::string FieldText(std::string_view text, size_t start, size_t end) {
    std::string field;
    for (size_t i = start; i < end; ++i)
        if (!IsKnowledgeFiller(text[i]))
            field += text[i];
    return field;
}

// Hands every "|"-ended field from the position on, its fillers left out, to the taker; true when
// something other than fillers follows the last "|" (an entry that was never ended).
template <class Take> bool ForEachField(std::string_view text, size_t position, Take take) {
    for (size_t end; (end = KnowledgeFieldEnd(text, position)) != std::string_view::npos; position = end + 1)
        take(std::string_view(FieldText(text, position, end)));
    return !FieldText(text, std::min(position, text.size()), text.size()).empty();
}

// The first field, or nothing when the text has no "|".
bool FirstField(std::string_view text, std::string& first) {
    size_t end = KnowledgeFieldEnd(text, 0);
    if (end == std::string_view::npos)
        return false;
    first = FieldText(text, 0, end);
    return true;
}

bool ReadTransition(std::string_view field, ChordTransition& transition) {
    const size_t codes = 2 * kCodeLetters;
    if (field.size() <= codes || field.size() > codes + kRateDigits)
        return false;
    std::string_view from = field.substr(0, kCodeLetters), to = field.substr(kCodeLetters, kCodeLetters);
    std::string_view rate = field.substr(codes);
    if (!IsKnowledgeChordCode(from) || !IsKnowledgeChordCode(to) ||
        !std::all_of(rate.begin(), rate.end(), IsDigit))
        return false;
    transition.from = ChordCode(from);
    transition.to = ChordCode(to);
    transition.rate = KnowledgeNumber(rate);
    return true;
}

bool ReadCadence(std::string_view field, Cadence& cadence) {
    if (field.empty() || field.size() % kCodeLetters != 0)
        return false;
    cadence.clear();
    for (size_t at = 0; at < field.size(); at += kCodeLetters) {
        std::string_view letters = field.substr(at, kCodeLetters);
        if (!IsKnowledgeChordCode(letters))
            return false;
        cadence.emplace_back(letters);
    }
    return true;
}

// Every entry from the position on that the reader takes, and the count of those it does not.
template <class Entry, class ReadOne>
KnowledgeRead<Entry> ReadEntries(std::string_view text, size_t position, ReadOne readOne) {
    KnowledgeRead<Entry> read;
    read.accepted = true;
    const bool unended = ForEachField(text, position, [&read, &readOne](std::string_view field) {
        Entry entry;
        if (readOne(field, entry))
            read.entries.push_back(std::move(entry));
        else
            ++read.skipped;
    });
    read.skipped += unended ? 1 : 0;
    return read;
}

bool WriteText(const std::filesystem::path& path, const std::string& text) {
    return ReplaceFileAtomically(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

} // namespace

bool IsTransitionText(std::string_view text) {
    std::string first;
    ChordTransition transition;
    return FirstField(text, first) && ReadTransition(first, transition);
}

bool IsCadenceText(std::string_view text) {
    std::string first;
    if (!FirstField(text, first) || first.empty() || !std::all_of(first.begin(), first.end(), IsDigit))
        return false;
    // No rate or time may follow the count; the "4" of a suspended chord is a letter of its code.
    bool digitless = true;
    ForEachField(text, KnowledgeFieldEnd(text, 0) + 1, [&digitless](std::string_view field) {
        for (size_t i = 0; i < field.size(); ++i)
            if (IsDigit(field[i]) && !(field[i] == '4' && i % kCodeLetters == 1))
                digitless = false;
    });
    return digitless;
}

TransitionRead ParseTransitions(std::string_view text) {
    return IsTransitionText(text) ? ReadEntries<ChordTransition>(text, 0, ReadTransition) : TransitionRead{};
}

CadenceRead ParseCadences(std::string_view text) {
    return IsCadenceText(text) ? ReadEntries<Cadence>(text, KnowledgeFieldEnd(text, 0) + 1, ReadCadence)
                               : CadenceRead{};
}

std::string TransitionFileText(std::span<const ChordTransition> transitions) {
    std::string text;
    text.reserve(transitions.size() * 14);
    for (const ChordTransition& t : transitions) {
        char rate[8];
        std::snprintf(rate, sizeof rate, "%03d", std::clamp(t.rate, 0, kHighestTransitionRate));
        text.append(t.from.View()).append(t.to.View()).append(rate).append("|\r\n");
    }
    return text;
}

std::string CadenceFileText(std::span<const Cadence> cadences) {
    std::string text = std::to_string(cadences.size()) + "|\r\n";
    for (const Cadence& cadence : cadences) {
        for (const ChordCode& chord : cadence)
            text.append(chord.View());
        text.append("|\r\n");
    }
    return text;
}

bool WriteTransitionFile(const std::filesystem::path& path, std::span<const ChordTransition> transitions) {
    return WriteText(path, TransitionFileText(transitions));
}

bool WriteCadenceFile(const std::filesystem::path& path, std::span<const Cadence> cadences) {
    return WriteText(path, CadenceFileText(cadences));
}

bool ReadKnowledgeBaseFile(const std::filesystem::path& path, std::string& text) {
    text.clear();
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return false;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    // Read to the end rather than to a size asked first, so that nothing is cut.
    char chunk[65536];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        text.append(chunk, static_cast<size_t>(in.gcount()));
        if (text.size() > kFileLimit) {
            text.clear();
            return false;
        }
    }
    return !in.bad();
}

} // namespace zep
