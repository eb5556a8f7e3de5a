#pragma once

#include "style/StyleData.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zep {

// A ".pat" file: one grid part's two layers and its flags, little-endian, no header. It names no
// part, so a file saved from one part loads into any other.
struct PatternFile {
    GridBlock first;
    GridBlock second;
    int32_t variant;
    int32_t continuous;
    int32_t stroke;
};
static_assert(sizeof(PatternFile) == 2044);
static_assert(offsetof(PatternFile, second) == 1016);
static_assert(offsetof(PatternFile, variant) == 2032);
static_assert(offsetof(PatternFile, continuous) == 2036);
static_assert(offsetof(PatternFile, stroke) == 2040);

inline constexpr size_t kPatternFileBytes = sizeof(PatternFile);

// The fields of a grid part (0..3) as a file holds them, and back.
PatternFile PatternFileOf(const CustomPatternGrid& grid, int part);
void PutPatternFile(const PatternFile& file, CustomPatternGrid& grid, int part);

// The file's bytes in file order.
std::vector<uint8_t> PatternFileImage(const PatternFile& file);

// Reads the bytes over pattern, field by field in file order: a short image replaces only the
// fields (and the bytes of a last field) it holds, bytes past the record are not read. A cell or
// tie other than 0 and 1, a variant outside 0..2 or a flag other than 0 and 1 among the fields
// read refuses the whole image: false, and pattern is left as it was.
bool ReadPatternImage(std::span<const uint8_t> bytes, PatternFile& pattern);

// The file into a part of the grid: message 0 ("undefined error!") when it cannot be opened or
// holds values out of range, and then nothing changes.
bool LoadPatternFile(const std::string& path, CustomPatternGrid& grid, int part);
// A part of the grid into the file, created or truncated: message 69 when it cannot be written.
bool SavePatternFile(const std::string& path, const CustomPatternGrid& grid, int part);

} // namespace zep
