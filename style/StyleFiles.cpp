/*
 * Moves style records between memory and disk as plain images of StyleData. Saving stamps a copy
 * with name and version and replaces the file in one step. Loading picks a layout from the length,
 * overlays the bytes on a copy of the destination, converts older layouts, repairs outdated values
 * and only then commits the result. Failed saves share one flag that keeps their messages from
 * repeating.
 */
#include "style/StyleFiles.h"

#include "music/common/AppSettings.h"
#include "music/common/ByteReader.h"
#include "music/common/Messages.h"
#include "platform/AtomicFile.h"
#include "style/OldStyleLayouts.h"
#include "style/StyleTable.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace zep {

namespace {

constexpr int kCantSaveParameters = 69;
constexpr int kChangeFolderSetting = 1086;
constexpr int kUndefinedError = 0;
constexpr size_t kPathCapacity = 260;

// Set by the first failed save of the run, so that its messages are shown only once.
std::atomic<bool> saveFailed{false};

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

bool ReportSaveFailure() {
    // exchange sets the flag and reads its old value in one step, so of several threads failing
    // together only one shows the messages. The result is false on each path, so callers can
    // return it as their own.
    if (!saveFailed.exchange(true)) {
        ShowNumberedError(kCantSaveParameters);
        ShowNumberedError(kChangeFolderSetting);
    }
    return false;
}

void RepairBySyncopation(PartParams& melody) {
    switch (melody.noteLengthMode) {
    case 1:
    case 4:
    case 5:
    case 6:
    case 9:
        melody.syncopation = 1;
        break;
    case 2:
    case 3:
    case 7:
    case 8:
        melody.syncopation = 0;
        break;
    // Other modes keep the syncopation that was loaded.
    default:
        break;
    }
}

// Fields that earlier versions wrote differently, by the record's format version.
void RepairByVersion(StyleData& style) {
    // Only some repairs depend on the version. The others test the value alone and so apply to
    // records of the current version too.
    PartParams& melody = style.partParams[kPartMelody];
    if (style.formatVersion < 640)
        RepairBySyncopation(melody);
    // Kinds below 6 are raised in a record of any version, while before 642 higher kinds are set
    // to 6 as well.
    if (style.obligatoKind < 6 || style.formatVersion < 642)
        style.obligatoKind = 6;
    // Pattern 28 is no longer offered.
    if (style.harmonyMainPattern == 28)
        style.harmonyMainPattern = 1;
    if (style.harmonySubPattern == 28)
        style.harmonySubPattern = 1;
    if (melody.ornament == 7) {
        melody.algorithm = 7;
        melody.effect = 17;
    }
    if (style.formatVersion < 670) {
        // The old voice groups from 134 on are gone; 138 was the old "off".
        for (int part : {kPartMelody, kPartObligato, kPartHarmonyMain, kPartHarmonySub, kPartBass,
                         kPartDrumsMain, kPartEnvironment}) {
            int32_t& voice = style.partVoice[part];
            // 138 must be tested before the range, which includes it and would turn "off" into
            // voice 2.
            if (voice == 138)
                voice = kVoiceOff;
            else if (voice >= 134 && voice != kVoiceOff)
                voice = 2;
        }
    }
}

} // namespace

StyleFileLayout StyleFileLayoutFor(size_t length) {
    if (length <= kStyleFileBytes8964)
        return StyleFileLayout::kOld8964;
    if (length <= kStyleFileBytes13104)
        return StyleFileLayout::kOld13104;
    // This exact length lies inside the range tested next, so it has to come first.
    if (length == kStyleFileBytes21488)
        return StyleFileLayout::kOld21488;
    if (length <= kStyleFileBytes21724)
        return StyleFileLayout::kOld21724;
    if (length < kStyleFileBytes)
        return StyleFileLayout::kUnknown;
    return StyleFileLayout::kCurrent;
}

// The record is taken by value, so the caller's savedName and formatVersion stay as they were even
// after a successful save.
bool SaveStyleRecord(StyleData style, const std::string& path) {
    std::memcpy(style.savedName, style.styleName, sizeof(style.savedName));
    style.formatVersion = StyleFormatVersion;
    // The old file stays whole until the new one is.
    const auto* bytes = reinterpret_cast<const uint8_t*>(&style);
    if (path.empty() || !ReplaceFileAtomically(path, std::span<const uint8_t>(bytes, sizeof(style))))
        return ReportSaveFailure();
    return true;
}

bool SaveStyleToFolder(const StyleData& style, std::string_view fileName) {
    std::string path(AppSettings.StyleFolderPath());
    path += fileName;
    // The capacity leaves room for a terminator: 259 characters pass, 260 do not.
    if (path.size() >= kPathCapacity)
        return ReportSaveFailure();
    return SaveStyleRecord(style, path);
}

void ResetStyleSaveFailure() {
    saveFailed = false;
}

StyleLoadResult LoadStyleImage(StyleData& destination, std::span<const uint8_t> file) {
    // A file longer than the record is cut to the record's size, which makes its layout kCurrent.
    const size_t length = std::min(file.size(), kStyleFileBytes);
    const StyleFileLayout layout = StyleFileLayoutFor(length);
    if (layout == StyleFileLayout::kUnknown) {
        ShowNumberedError(kUndefinedError);
        return kStyleFileUnknownLength;
    }
    // Bytes beyond the file keep the destination's content, as an old layout leaves them.
    auto style = std::make_unique<StyleData>(destination);
    ByteReader reader(file);
    reader.bytes(std::span<uint8_t>(reinterpret_cast<uint8_t*>(style.get()), length));
    // The name that counts is the one in savedName, where SaveStyleRecord puts it; whatever the
    // image holds in styleName is overwritten.
    std::memcpy(style->styleName, style->savedName, sizeof(style->styleName));
    switch (layout) {
    case StyleFileLayout::kOld8964:
        ReadStyleFile8964(*style, file);
        break;
    case StyleFileLayout::kOld13104:
        ReadStyleFile13104(*style, file);
        break;
    case StyleFileLayout::kOld21488:
        ReadStyleFile21488(*style, file);
        break;
    case StyleFileLayout::kOld21724:
        ReadStyleFile21724(*style, file);
        break;
    // An unknown layout has already returned above, and a current one needs no conversion.
    case StyleFileLayout::kUnknown:
    case StyleFileLayout::kCurrent:
        break;
    }
    // Runs after the conversion, so that it sees the fields in their present places.
    RepairByVersion(*style);
    destination = *style;
    // The knowledge files follow the key, meter and chord style that were loaded.
    if (&destination == &CurrentStyle)
        ChooseKnowledgeNames();
    return kStyleLoaded;
}

StyleLoadResult LoadStyleFile(StyleData& destination, const std::string& path) {
    File file(std::fopen(path.c_str(), "rb"));
    if (!file)
        return kStyleFileUnreadable;
    std::vector<uint8_t> bytes(kStyleFileBytes);
    // Fewer bytes than asked for are no error in themselves, as older layouts are shorter; only
    // ferror tells a failed read from the file's end. The count read then chooses the layout, so
    // the buffer is cut to it.
    size_t got = std::fread(bytes.data(), 1, bytes.size(), file.get());
    if (std::ferror(file.get()))
        return kStyleFileUnreadable;
    bytes.resize(got);
    return LoadStyleImage(destination, bytes);
}

} // namespace zep
