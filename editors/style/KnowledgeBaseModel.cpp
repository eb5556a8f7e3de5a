/*
 * Reads the two knowledge files of the current style into the global KnowledgeBase tables, edits
 * them there and writes them back. Load or ChooseFile fills a table through Take, which also
 * resets that list's KnowledgeFileState; the later steps go by this state. Its loaded flag decides
 * whether a list may grow and be saved, and its skipped and changed values together protect a file
 * with unreadable entries from being rewritten unasked. New entries are measured as file text
 * before they are added, so that the composer can still read them.
 */
#include "editors/style/KnowledgeBaseModel.h"

#include "compose/chords/KnowledgeFiles.h"
#include "compose/chords/KnowledgeText.h"
#include "music/common/MessageScopes.h"
#include "music/common/Messages.h"
#include "music/common/UserFiles.h"
#include "music/theory/ChordNames.h"
#include "platform/Platform.h"
#include "style/StyleTable.h"

#include <cstdio>
#include <system_error>
#include <type_traits>

namespace zep {

KnowledgeBaseTables KnowledgeBase;
ChordTransition AddedTransition;

namespace {

constexpr int kCantOpenMessage = 87;
constexpr int kNotCadencesMessage = 88;
constexpr int kCadencesUnreadMessage = 89;
constexpr int kTransitionsUnreadMessage = 90;
constexpr int kTransitionsMissingMessage = 91;
constexpr int kCadencesMissingMessage = 92;
constexpr int kCadencesUnsavedMessage = 93;
constexpr int kTransitionsUnsavedMessage = 94;
constexpr size_t kNameWidth = 10;
// The limit is written out in the text, while FitsTheComposer tests kKnowledgeTextLimit; the two
// have to be changed together.
constexpr char kListFull[] =
    "This entry is not added: the composer reads only the first 6,400 bytes of a knowledge file.";

void ReportSkipped(const KnowledgeFileState& file) {
    if (file.skipped == 0)
        return;
    ShowMessage(file.path.string() + "\n\n" + std::to_string(file.skipped) +
                (file.skipped == 1 ? " entry is" : " entries are") +
                " not valid and left out. The file is written without them only when its list is changed.");
}

// The composer must find the chosen file under the name the style keeps.
bool StyleCanName(const std::filesystem::path& path) {
    const std::string text = path.string();
    // Counts bytes, not characters; a path of exactly 127 bytes still passes.
    if (text.size() > kKnowledgePathLimit) {
        ShowMessage("This file cannot be used: its path is longer than " +
                    std::to_string(kKnowledgePathLimit) + " bytes, too long for the style.\n\n" + text);
        return false;
    }
    // Checks the round trip: the text the style would keep must lead back to the very same path
    // when Load resolves it.
    if (KnowledgeFilePath(text) != path) {
        ShowMessage("This file cannot be used: a style cannot name its path.\n\n" + text);
        return false;
    }
    return true;
}

// The file the table would be written as with the entry added stays within what the composer reads
// of a knowledge file; else the user is told why it is not added.
template <class Entry> bool FitsTheComposer(const std::vector<Entry>& entries, const Entry& added) {
    // Works on a copy and builds the whole file text, so the size includes whatever the format
    // adds around the entries. The table itself is not touched.
    std::vector<Entry> grown = entries;
    grown.push_back(added);
    size_t size = 0;
    // Chosen at compile time, because each text function takes its own entry type.
    if constexpr (std::is_same_v<Entry, ChordTransition>)
        size = TransitionFileText(grown).size();
    else
        size = CadenceFileText(grown).size();
    if (size <= static_cast<size_t>(kKnowledgeTextLimit))
        return true;
    ShowMessage(kListFull);
    return false;
}

// Nothing at all is there, not even a link.
bool IsAbsent(const std::filesystem::path& path) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::symlink_status(path, error);
    // Only the type is tested. A failure such as a denied folder does not give not_found, so the
    // file counts as present and is left alone. A link whose target is gone counts as present too,
    // since symlink_status does not follow it.
    return status.type() == std::filesystem::file_type::not_found;
}

} // namespace

std::string PadTo10(std::string_view name) {
    std::string padded(name.substr(0, kNameWidth));
    // After the cut above this can only lengthen: "C M7" gets six blanks, and a name of 12
    // characters has already lost its last two.
    padded.resize(kNameWidth, ' ');
    return padded;
}

std::string TransitionLine(const ChordTransition& transition) {
    char rate[8];
    // Fills up with zeros to three digits, so a rate of 5 shows as "005" and the columns line up.
    std::snprintf(rate, sizeof rate, "%03d", transition.rate);
    return std::string(rate) + " : " + PadTo10(ChordCodeName(transition.from)) + " -> " +
           PadTo10(ChordCodeName(transition.to));
}

std::string CadenceLine(const Cadence& cadence) {
    std::string line;
    // The arrow goes in front of each chord but the first, so a single chord has none and an empty
    // cadence gives an empty line.
    for (const ChordCode& chord : cadence)
        line += (line.empty() ? "" : "->") + ChordCodeName(chord);
    return line;
}

// Parses before it changes anything: when the text is refused, the table and the file state stay
// as they were, which ChooseFile relies on to keep the old file in place.
bool KnowledgeBaseModel::Take(KnowledgeList list, const std::filesystem::path& path,
                              const std::string& text) {
    KnowledgeFileState& file = State(list);
    int32_t skipped = 0;
    if (list == KnowledgeList::Transitions) {
        TransitionRead read = ParseTransitions(text);
        if (!read.accepted)
            return false;
        KnowledgeBase.transitions = std::move(read.entries);
        skipped = read.skipped;
    } else {
        CadenceRead read = ParseCadences(text);
        if (!read.accepted)
            return false;
        KnowledgeBase.cadences = std::move(read.entries);
        skipped = read.skipped;
    }
    // Load passes the path of this same state by reference. The braces build a complete new state,
    // with its own copy of the path, before the old one is overwritten.
    file = {path, true, skipped, false};
    ReportSkipped(file);
    return true;
}

void KnowledgeBaseModel::Load() {
    // Empties the tables, which outlive the dialog, so that a file that fails to load does not
    // show the entries of an earlier run.
    KnowledgeBase = {};
    const struct {
        KnowledgeList list;
        std::string_view name;
        int missingMessage, unreadMessage;
    } files[] = {
        {KnowledgeList::Transitions, CurrentStyle.PatternFileName(), kTransitionsMissingMessage,
         kTransitionsUnreadMessage},
        {KnowledgeList::Cadences, CurrentStyle.ResolutFileName(), kCadencesMissingMessage,
         kCadencesUnreadMessage},
    };
    for (const auto& f : files) {
        KnowledgeFileState& file = State(f.list);
        // Starts as not loaded; only Take or the absent-file case below changes that, so a file
        // whose text is refused stays closed to Add and Save.
        file = {UserFileToRead(KnowledgeFilePath(f.name), UserFileKind::Kept), false, 0, false};
        std::string text;
        if (!ReadKnowledgeBaseFile(file.path, text)) {
            ShowNumberedError(f.missingMessage);
            // A file that is not there yet starts as an empty list, and OK makes it; one that is
            // there but cannot be read is left alone.
            file.loaded = IsAbsent(file.path);
        } else if (!Take(f.list, file.path, text)) {
            ShowNumberedError(f.unreadMessage);
        }
    }
}

bool KnowledgeBaseModel::ChooseFile(KnowledgeList list) {
    FileDialogRequest request{"db", "knowledge files|*.db*|", File(list).path.parent_path().string(), ""};
    const FileDialogAnswer answer = CurrentPlatform().dialogs->AskOpenFile(request);
    if (!answer.accepted) {
        // An extended error of 0 is a plain cancel and needs no message.
        if (answer.extendedError != 0)
            ShowCommonDialogError(answer.extendedError);
        return false;
    }
    std::error_code error;
    // Made absolute because the style keeps the path as text, and a relative one would depend on
    // the working folder.
    const std::filesystem::path path = std::filesystem::absolute(answer.path, error);
    if (error || !StyleCanName(path))
        return false;
    // The style names the file as chosen; what the user edited of it is the user's own copy.
    const std::filesystem::path readFrom = UserFileToRead(path, UserFileKind::Kept);
    std::string text;
    if (!ReadKnowledgeBaseFile(readFrom, text)) {
        ShowNumberedError(kCantOpenMessage);
        return false;
    }
    const bool transitions = list == KnowledgeList::Transitions;
    // Take comes last in the test, as it is the first step that changes anything. Every refusal
    // before it leaves the list and the style untouched.
    if (!(transitions ? IsTransitionText(text) : IsCadenceText(text)) || !Take(list, readFrom, text)) {
        ShowNumberedError(transitions ? kTransitionsUnreadMessage : kNotCadencesMessage);
        return false;
    }
    // The style is given the chosen path, while the file state holds readFrom, which may be the
    // user's copy. This happens at once, without waiting for OK.
    if (transitions)
        CurrentStyle.SetPatternFileName(path.string());
    else
        CurrentStyle.SetResolutFileName(path.string());
    return true;
}

bool KnowledgeBaseModel::CanAdd(KnowledgeList list) const {
    const size_t count =
        list == KnowledgeList::Transitions ? KnowledgeBase.transitions.size() : KnowledgeBase.cadences.size();
    // With 199 entries one more is allowed, with 200 none. A file that held more is still shown in
    // full but cannot grow.
    return File(list).loaded && count < kKnowledgeAddLimit;
}

bool KnowledgeBaseModel::HasRoomToAdd(KnowledgeList list) const {
    // Tries a sample entry without adding it. A yes does not promise that a longer entry fits, so
    // AddTransition and AddCadence measure the real one again.
    if (list == KnowledgeList::Transitions)
        return FitsTheComposer(KnowledgeBase.transitions,
                               ChordTransition{ChordCode("CMPd"), ChordCode("GMPs"), 1});
    return FitsTheComposer(KnowledgeBase.cadences, Cadence{ChordCode("CMPd")});
}

bool KnowledgeBaseModel::AddTransition(const ChordTransition& transition) {
    if (!CanAdd(KnowledgeList::Transitions) || !FitsTheComposer(KnowledgeBase.transitions, transition))
        return false;
    KnowledgeBase.transitions.push_back(transition);
    State(KnowledgeList::Transitions).changed = true;
    return true;
}

bool KnowledgeBaseModel::AddCadence() {
    // The row is taken out and emptied before any test, so a refused cadence is dropped as well
    // and the next one starts from nothing. The clear is needed because a moved-from container
    // need not be empty.
    Cadence row = std::move(KnowledgeBase.nextCadence);
    KnowledgeBase.nextCadence.clear();
    if (row.empty() || !CanAdd(KnowledgeList::Cadences) || !FitsTheComposer(KnowledgeBase.cadences, row))
        return false;
    KnowledgeBase.cadences.push_back(std::move(row));
    State(KnowledgeList::Cadences).changed = true;
    return true;
}

bool KnowledgeBaseModel::Delete(KnowledgeList list, int index) {
    const bool transitions = list == KnowledgeList::Transitions;
    const size_t count = transitions ? KnowledgeBase.transitions.size() : KnowledgeBase.cadences.size();
    // The negative case is tested first, since the cast would turn -1 into a huge number.
    if (index < 0 || static_cast<size_t>(index) >= count)
        return false;
    if (transitions)
        KnowledgeBase.transitions.erase(KnowledgeBase.transitions.begin() + index);
    else
        KnowledgeBase.cadences.erase(KnowledgeBase.cadences.begin() + index);
    State(list).changed = true;
    return true;
}

void KnowledgeBaseModel::Save() {
    for (KnowledgeList list : {KnowledgeList::Transitions, KnowledgeList::Cadences}) {
        const KnowledgeFileState& file = File(list);
        // A file with 3 skipped entries and no edits is left as it is; after a single Add or
        // Delete it is written without those 3. A loaded file with nothing skipped is written even
        // when unchanged, which is how an absent file comes to exist.
        if (!file.loaded || (file.skipped > 0 && !file.changed))
            continue;
        const std::filesystem::path place = UserFileToWrite(file.path, UserFileKind::Kept);
        const bool written = list == KnowledgeList::Transitions
                                 ? WriteTransitionFile(place, KnowledgeBase.transitions)
                                 : WriteCadenceFile(place, KnowledgeBase.cadences);
        // A failure is reported and the loop goes on, so one file does not keep the other from
        // being saved.
        if (!written)
            ShowNumberedError(list == KnowledgeList::Transitions ? kTransitionsUnsavedMessage
                                                                 : kCadencesUnsavedMessage);
    }
}

std::filesystem::path KnowledgeBaseModel::EditedPath(KnowledgeList list) const {
    const KnowledgeFileState& file = File(list);
    return file.loaded ? UserFilePlace(file.path, UserFileKind::Kept) : file.path;
}

std::vector<std::string> KnowledgeBaseModel::Lines(KnowledgeList list) const {
    // A chord without a name of its own is reported once for the list, not once per line.
    OnceEachMessage once;
    // The lines keep the order of the table, because the dialog uses a row number as the index for
    // Delete.
    std::vector<std::string> lines;
    if (list == KnowledgeList::Transitions)
        for (const ChordTransition& transition : KnowledgeBase.transitions)
            lines.push_back(TransitionLine(transition));
    else
        for (const Cadence& cadence : KnowledgeBase.cadences)
            lines.push_back(CadenceLine(cadence));
    return lines;
}

} // namespace zep
