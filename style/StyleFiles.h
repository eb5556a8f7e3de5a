#pragma once

#include "style/StyleData.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace zep {

// A style file is the raw image of one record, without header or checksum.
inline constexpr size_t kStyleFileBytes = sizeof(StyleData);
inline constexpr const char* kStyleFileExtension = ".dat";
inline constexpr const char* kStyleFileFilter = "Style files|*.dat|";

// How a file is read, by its length alone.
enum class StyleFileLayout {
    kOld8964,  // up to 8,964 bytes, the empty file too
    kOld13104, // 8,965..13,104
    kOld21488, // exactly 21,488
    kOld21724, // 13,105..21,724 but 21,488
    kUnknown,  // 21,725..22,683: no layout of ours
    kCurrent,  // 22,684 and more (the bytes beyond are not read)
};
StyleFileLayout StyleFileLayoutFor(size_t length);

// Writes the record with its name copied into savedName and the current format version, through a
// temporary file in the same folder that replaces the old file only once it is wholly written. The
// first failure of a run shows "can not save parameters!" and "Change folder setting, and restart.";
// later ones show nothing. False on failure.
bool SaveStyleRecord(StyleData style, const std::string& path);
// Saves into the random-style folder: the folder setting followed directly by the file name. A path
// longer than 259 characters is refused like a file that cannot be written.
bool SaveStyleToFolder(const StyleData& style, std::string_view fileName);
// Lets the save messages be shown again (a new run, or a test).
void ResetStyleSaveFailure();

enum StyleLoadResult {
    kStyleLoaded = 0,
    // The file cannot be opened or read; the caller reports it.
    kStyleFileUnreadable = 1,
    // The length fits no layout: "undefined error!" has been shown.
    kStyleFileUnknownLength = 2,
};

// Loads a style file into destination: the file's own bytes, converted from an older layout when
// its length says so, with the repairs that older versions need. On any failure destination is
// left as it was. Loaded into the current style, its knowledge files are chosen again.
StyleLoadResult LoadStyleFile(StyleData& destination, const std::string& path);
// The same from a file's bytes already read.
StyleLoadResult LoadStyleImage(StyleData& destination, std::span<const uint8_t> file);

} // namespace zep
