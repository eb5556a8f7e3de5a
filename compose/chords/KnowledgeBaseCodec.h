#pragma once

#include "music/theory/ChordCode.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zep {

// One entry of a PATTERN file: the composer may go from one chord to the other, weighed by the rate.
struct ChordTransition {
    ChordCode from;
    ChordCode to;
    int32_t rate = 0;

    friend bool operator==(const ChordTransition&, const ChordTransition&) = default;
};

// One entry of a RESOLUT file: the chords of a cadence in order.
using Cadence = std::vector<ChordCode>;

inline constexpr int32_t kHighestTransitionRate = 999;

// What a knowledge text gave: nothing when it is not a text of its kind, else every complete entry
// and the number of entries left out (a chord or rate that is not valid, a last entry without its
// "|").
template <class Entry> struct KnowledgeRead {
    bool accepted = false;
    std::vector<Entry> entries;
    int32_t skipped = 0;
};
using TransitionRead = KnowledgeRead<ChordTransition>;
using CadenceRead = KnowledgeRead<Cadence>;

// The texts are read field by field as the composer reads them: "|" ends a field and CR, LF and
// blanks are left out, so a record without its line break is still read whole.

// A transition text begins with a valid transition.
bool IsTransitionText(std::string_view text);
// A cadence text begins with its count and holds no digit after it but the "4" of a suspended
// chord.
bool IsCadenceText(std::string_view text);

TransitionRead ParseTransitions(std::string_view text);
// The count a cadence text begins with is not trusted: the entries behind it are counted.
CadenceRead ParseCadences(std::string_view text);

// 14 bytes per transition: the two codes, the rate in three digits, "|", CR, LF.
std::string TransitionFileText(std::span<const ChordTransition> transitions);
// The number of cadences, "|", CR, LF, then each cadence's codes back to back, "|", CR, LF.
std::string CadenceFileText(std::span<const Cadence> cadences);

// Write the file whole, or leave the old one as it was; false when it could not be written.
bool WriteTransitionFile(const std::filesystem::path& path, std::span<const ChordTransition> transitions);
bool WriteCadenceFile(const std::filesystem::path& path, std::span<const Cadence> cadences);

// Reads a whole knowledge file; false when it is no readable file or larger than any knowledge
// base could be.
bool ReadKnowledgeBaseFile(const std::filesystem::path& path, std::string& text);

} // namespace zep
