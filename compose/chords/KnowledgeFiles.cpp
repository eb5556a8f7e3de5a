/*
 * Finds the knowledge files of the current style and loads them into the shared Knowledge buffers.
 * LoadKnowledgeFiles settles the names first, then takes each text from name to path to bytes. The
 * transition text and both time charts are required, so a failure there ends the load early, while
 * cadences and notes only raise a message. EnsureCustomNoteText can fill the note buffer later, at
 * most one attempt per load.
 */
#include "compose/chords/KnowledgeFiles.h"

#include "compose/chords/KnowledgeNames.h"
#include "compose/shared/ComposeWorkspace.h"
#include "compose/shared/StyleOptions.h"
#include "music/common/Messages.h"
#include "music/common/UserFiles.h"
#include "platform/Platform.h"
#include "style/StyleTable.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace zep {

KnowledgeBuffers Knowledge;

namespace {

constexpr int kPatternFileMessage = 53;
constexpr int kCadenceFileMessage = 54;
constexpr int kCadenceTimeChartMessage = 55;
constexpr int kTimeChartMessage = 56;
constexpr int kCantReadMessage = 63;
constexpr int kNoteFileMessage = 11;
// A transition field starts with two four-letter chord codes, so its rate begins at the ninth
// character.
constexpr size_t kRateOffset = 8;

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

bool IsFile(const std::filesystem::path& path) {
    // The error_code overload makes a failed query count as "no file" instead of throwing.
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

// The path shown when a file is missing.
std::string ShownPath(std::string_view name) {
    return KnowledgeFilePath(name).string();
}

bool LoadText(std::string_view name, KnowledgeText& text) {
    // Clearing first keeps the previous style's text from staying in the buffer when the new file
    // is not found.
    text.Clear();
    std::filesystem::path path = FindKnowledgeFile(name);
    return !path.empty() && ReadKnowledgeFile(path, text);
}

// The file itself, else the first of its folder whose name differs only in case; empty for none.
std::filesystem::path FindIgnoringCase(const std::filesystem::path& wanted) {
    if (IsFile(wanted))
        return wanted;
    const std::string fileName = wanted.filename().string();
    std::vector<std::filesystem::path> matches;
    std::error_code error;
    // Both the constructor and increment report through error, so a missing or unreadable folder
    // ends the loop without an exception.
    for (std::filesystem::directory_iterator it(wanted.parent_path(), error), end; !error && it != end;
         it.increment(error)) {
        if (SameIgnoringCase(it->path().filename().string(), fileName) && IsFile(it->path()))
            matches.push_back(it->path());
    }
    if (matches.empty())
        return {};
    // Directory order is unspecified; taking the smallest path makes the choice the same on every
    // run when several names differ only in case.
    return *std::min_element(matches.begin(), matches.end());
}

void ShowNotFound(std::string_view name) {
    ShowMessage(ShownPath(name) + " is not found in program folder!");
}

// A time chart must hold an entry, or no section could get a chord.
bool LoadTimeChart(std::string_view name, KnowledgeText& text, int message) {
    bool loaded = LoadText(name, text);
    if (loaded && text.EntryCount() > 0)
        return true;
    // An empty chart gets only the numbered message; the path is shown as well only when loading
    // itself failed.
    ShowNumberedError(message);
    if (!loaded)
        ShowNotFound(name);
    return false;
}

void LoadNoteText(std::string_view name) {
    if (!LoadText(name, Knowledge.note))
        ShowNumberedError(kNoteFileMessage);
}

} // namespace

std::filesystem::path KnowledgeFilePath(std::string_view name) {
    std::string text(name);
    std::replace(text.begin(), text.end(), '\\', '/');
    if (text.size() >= 2 && text[1] == ':') {
        size_t slash = text.find_last_of('/');
        // "C:\ZEP\NOTE.DB" becomes "NOTE.DB", and so does "C:NOTE.DB", which has no slash and
        // loses just its first two characters.
        text = text.substr(slash == std::string::npos ? 2 : slash + 1);
    }
    std::filesystem::path path(text);
    return path.is_absolute() ? path : CurrentPlatform().programFolder / path;
}

std::filesystem::path FindKnowledgeFile(std::string_view name) {
    if (name.empty())
        return {};
    const std::filesystem::path wanted = KnowledgeFilePath(name);
    // A file the user edited in a shared program folder is the user's own copy.
    const std::filesystem::path own = UserFilePlace(wanted, UserFileKind::Kept);
    // The two paths are equal when there is no separate user place for the file, and then a single
    // search is enough.
    if (own != wanted) {
        std::filesystem::path found = FindIgnoringCase(own);
        if (!found.empty())
            return found;
    }
    return FindIgnoringCase(wanted);
}

bool ReadKnowledgeFile(const std::filesystem::path& path, KnowledgeText& text) {
    text.Clear();
    if (!IsFile(path))
        return false;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::string bytes(kKnowledgeTextLimit, '\0');
    in.read(bytes.data(), kKnowledgeTextLimit);
    // A file shorter than the limit leaves the stream in a failed state, which is expected here;
    // gcount gives the bytes that did arrive.
    bytes.resize(static_cast<size_t>(in.gcount()));
    text.Assign(bytes);
    return true;
}

int32_t RateDivisorOf(const KnowledgeText& pattern) {
    int32_t highest = 0;
    KnowledgeField field;
    size_t position = 0;
    while (NextKnowledgeField(pattern.Text(), field, position) == 0) {
        // A field of eight characters or fewer has no rate and is passed over, so "CMPsAmPs240|"
        // yields 240 and "CMPsAmPs|" nothing.
        if (field.View().size() > kRateOffset)
            highest = std::max(highest, KnowledgeNumber(field.View().substr(kRateOffset)));
    }
    // A highest rate of 240 gives 30. Rates below 8 would give 0, so the result is held to at
    // least 1 to stay usable as a divisor.
    return std::max(highest / 8, 1);
}

void EnsureCustomNoteText() {
    if (!Knowledge.note.Empty() || Knowledge.customNoteTried)
        return;
    // Set before the attempt, so a failed load, which leaves the note text empty, is not repeated
    // by the next call.
    Knowledge.customNoteTried = true;
    LoadNoteText("NOTE.DB");
}

int LoadKnowledgeFiles() {
    // A style loaded from a file or mixed may carry another style's names.
    SetKnowledgeNamesByKey();
    // Reset before any early return, so each load allows one new attempt at the custom note text.
    Knowledge.customNoteTried = false;

    std::string_view patternName = CurrentStyle.PatternFileName();
    if (!LoadText(patternName, Knowledge.pattern)) {
        ShowNumberedError(kPatternFileMessage);
        ShowNotFound(patternName);
        return 0;
    }
    // Computed from the pattern text just loaded, so the divisor has to be renewed whenever that
    // text changes.
    Knowledge.rateDivisor = RateDivisorOf(Knowledge.pattern);

    if (!LoadText(CurrentStyle.ResolutFileName(), Knowledge.resolut))
        ShowNumberedError(kCadenceFileMessage);
    // The chart names come from the workspace, where SetKnowledgeNamesByKey wrote them above;
    // loading before that call would use the previous names.
    if (!LoadTimeChart(Workspace.TimechtName(), Knowledge.timecht, kTimeChartMessage))
        return 0;
    if (!LoadTimeChart(Workspace.RestimeName(), Knowledge.restime, kCadenceTimeChartMessage))
        return 0;
    // One message covers all three texts. Loading goes on, because their entry counts are already
    // held to the fields present.
    if (Knowledge.resolut.CountTooLarge() || Knowledge.timecht.CountTooLarge() ||
        Knowledge.restime.CountTooLarge())
        ShowNumberedError(kCantReadMessage);

    switch (CurrentStyle.scaleCode) {
    case 1:
    case 7:
        LoadNoteText("NOTE.DB");
        break;
    case 6:
        LoadNoteText("note.dbb");
        break;
    default:
        if (CurrentStyle.progressionMethod == kChordMethodCustom)
            EnsureCustomNoteText();
        break;
    }
    return 1;
}

} // namespace zep
