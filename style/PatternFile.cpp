/*
 * Moves one grid part between the grid, a flat record and its bytes on disk. Loading fills a
 * record from the part's present fields, lays the file's words over it, checks each one, and
 * writes the grid only once all have passed. Saving runs the other way, through the record to a
 * byte image. Both directions address the record as a run of 32-bit words, so the field order in
 * PatternFile is the file format.
 */
#include "style/PatternFile.h"

#include "music/common/ByteReader.h"
#include "music/common/Messages.h"
#include "style/CustomGrid.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace zep {

namespace {

constexpr int kUndefinedError = 0;
constexpr int kCantSaveParameters = 69;
constexpr size_t kWordBytes = 4;
constexpr size_t kBlockWords = sizeof(GridBlock) / kWordBytes;
constexpr size_t kFileWords = kPatternFileBytes / kWordBytes;
constexpr size_t kRowAssignWord = offsetof(GridBlock, rowAssign) / kWordBytes;
constexpr size_t kTieWord = offsetof(GridBlock, tie) / kWordBytes;
constexpr size_t kVariantWord = offsetof(PatternFile, variant) / kWordBytes;

// unique_ptr skips its deleter for null, so fclose is not called after a failed open.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// The word of the record at an index, as the file orders them.
int32_t& WordAt(PatternFile& pattern, size_t index) {
    auto* words = reinterpret_cast<int32_t*>(&pattern);
    return words[index];
}

bool WordInRange(size_t index, int32_t value) {
    if (index >= kVariantWord)
        return index == kVariantWord ? value >= 0 && value <= kGridVariantAlternating
                                     : value == 0 || value == 1;
    // Both layers share one layout of 1016 / 4 = 254 words, so word 300 is checked as word 46 of
    // the second.
    const size_t inBlock = index % kBlockWords;
    // Row assignments name rows of any table; an editor shows the ones it has no name for as such.
    if (inBlock >= kRowAssignWord && inBlock < kTieWord)
        return true;
    return value == 0 || value == 1;
}

} // namespace

PatternFile PatternFileOf(const CustomPatternGrid& grid, int part) {
    PatternFile file{};
    if (part < 0 || part >= kGridParts)
        return file;
    file.first = grid.blocks[GridBlockIndex(part, 0)];
    file.second = grid.blocks[GridBlockIndex(part, 1)];
    file.variant = grid.variant[part];
    file.continuous = grid.continuous[part];
    file.stroke = grid.stroke[part];
    return file;
}

void PutPatternFile(const PatternFile& file, CustomPatternGrid& grid, int part) {
    if (part < 0 || part >= kGridParts)
        return;
    grid.blocks[GridBlockIndex(part, 0)] = file.first;
    grid.blocks[GridBlockIndex(part, 1)] = file.second;
    grid.variant[part] = file.variant;
    grid.continuous[part] = file.continuous;
    grid.stroke[part] = file.stroke;
}

std::vector<uint8_t> PatternFileImage(const PatternFile& file) {
    std::vector<uint8_t> image;
    image.reserve(kPatternFileBytes);
    // WordAt hands out a writable reference, so it needs a copy of the const record.
    PatternFile copy = file;
    for (size_t i = 0; i < kFileWords; ++i) {
        const auto word = static_cast<uint32_t>(WordAt(copy, i));
        for (size_t b = 0; b < kWordBytes; ++b)
            image.push_back(static_cast<uint8_t>(word >> (8 * b)));
    }
    return image;
}

bool ReadPatternImage(std::span<const uint8_t> bytes, PatternFile& pattern) {
    ByteReader reader(bytes.first(std::min(bytes.size(), kPatternFileBytes)));
    // Starting from the caller's record lets a short image keep the later fields; working on a
    // copy leaves pattern untouched when a word is refused.
    PatternFile read = pattern;
    for (size_t i = 0; i < kFileWords && reader.remaining() > 0; ++i) {
        int32_t& word = WordAt(read, i);
        if (reader.remaining() >= kWordBytes) {
            word = static_cast<int32_t>(reader.u32le());
        } else {
            // The low bytes of a last word cut short replace those the word held.
            auto value = static_cast<uint32_t>(word);
            // Bytes AA BB over a held 0x11223344 give 0x1122BBAA, and the range check below sees
            // that merged word.
            for (size_t b = 0; reader.remaining() > 0; ++b)
                value = (value & ~(0xFFu << (8 * b))) | (static_cast<uint32_t>(reader.u8()) << (8 * b));
            word = static_cast<int32_t>(value);
        }
        if (!WordInRange(i, word))
            return false;
    }
    pattern = read;
    return true;
}

bool LoadPatternFile(const std::string& path, CustomPatternGrid& grid, int part) {
    File file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        ShowNumberedError(kUndefinedError);
        return false;
    }
    std::vector<uint8_t> bytes(kPatternFileBytes);
    const size_t got = std::fread(bytes.data(), 1, bytes.size(), file.get());
    bytes.resize(got);
    PatternFile pattern = PatternFileOf(grid, part);
    // A count below 2044 is not an error by itself: ferror tells a failed read from a short file.
    if (std::ferror(file.get()) || !ReadPatternImage(bytes, pattern)) {
        ShowNumberedError(kUndefinedError);
        return false;
    }
    PutPatternFile(pattern, grid, part);
    return true;
}

bool SavePatternFile(const std::string& path, const CustomPatternGrid& grid, int part) {
    const std::vector<uint8_t> image = PatternFileImage(PatternFileOf(grid, part));
    File file(std::fopen(path.c_str(), "wb"));
    // The flush belongs to the test: buffered bytes may fail to be written only then, and the
    // closer drops fclose's result. A null file ends the chain before fwrite.
    const bool written = file && std::fwrite(image.data(), 1, image.size(), file.get()) == image.size() &&
                         std::fflush(file.get()) == 0;
    if (!written)
        ShowNumberedError(kCantSaveParameters);
    return written;
}

} // namespace zep
