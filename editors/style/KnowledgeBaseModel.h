#pragma once

#include "compose/chords/KnowledgeBaseCodec.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace zep {

// The tables of the knowledge-base editor, shared by its three dialogs for the run; list line i
// shows entry i.
struct KnowledgeBaseTables {
    std::vector<ChordTransition> transitions;
    std::vector<Cadence> cadences;
    // The row just past the last cadence, which the Resolution Pattern dialog fills.
    Cadence nextCadence;
};
extern KnowledgeBaseTables KnowledgeBase;

// The transition the Chord Addition dialog made last, for the editor to add.
extern ChordTransition AddedTransition;

// Add stops at this many entries; a file may hold more.
inline constexpr size_t kKnowledgeAddLimit = 200;
inline constexpr size_t kCadenceChordLimit = 8;
// The longest file path a style can hold.
inline constexpr size_t kKnowledgePathLimit = 127;

// The name cut after 10 characters or filled with blanks to 10.
std::string PadTo10(std::string_view name);
// "500 : C M7      -> F         ".
std::string TransitionLine(const ChordTransition& transition);
// "Dm 7->G 7->C M7".
std::string CadenceLine(const Cadence& cadence);

enum class KnowledgeList { Transitions = 0, Cadences = 1 };

// What the editor holds of one of its two files.
struct KnowledgeFileState {
    // The file read: the user's own copy of a shared program folder's file once there is one.
    std::filesystem::path path;
    // The table holds what the file gave, or nothing for a file not made yet; a file that is there
    // but could not be read is never written.
    bool loaded = false;
    // Entries of the file that the table could not take; the file is written without them only
    // once the list was changed.
    int32_t skipped = 0;
    bool changed = false;
};

// The editor's work on the two tables and files of the current style, without its window.
class KnowledgeBaseModel {
public:
    // Reads both files the style names, each shown with its message when it cannot be had.
    void Load();
    // Asks for another file for the list and takes it; false, with nothing changed, when it is
    // cancelled, cannot be read, is not of the list's kind or cannot be named in the style.
    bool ChooseFile(KnowledgeList list);
    // The list takes a new entry: its file was read and Add has not reached its limit.
    bool CanAdd(KnowledgeList list) const;
    // The smallest entry of the list would still be read by the composer; otherwise says why.
    bool HasRoomToAdd(KnowledgeList list) const;
    // Each refuses, saying why, an entry that would take the file past what the composer reads.
    bool AddTransition(const ChordTransition& transition);
    // Takes the row the Resolution Pattern dialog filled when it holds a chord.
    bool AddCadence();
    // Removes entry i; false when i selects none.
    bool Delete(KnowledgeList list, int index);
    // Writes each file back whose table holds it whole (or was changed since), atomically; a file of
    // a shared program folder goes to the user's own copy. A file that cannot be written is shown (94
    // PATTERN, 93 RESOLUT) and stays as it was.
    void Save();

    std::vector<std::string> Lines(KnowledgeList list) const;
    const KnowledgeFileState& File(KnowledgeList list) const { return files_[static_cast<int>(list)]; }
    // The file the list's edits are read and written as: the user's own copy of a shared program
    // folder's file even before it is made; for a list that takes no edits, the file that was read.
    std::filesystem::path EditedPath(KnowledgeList list) const;

private:
    KnowledgeFileState& State(KnowledgeList list) { return files_[static_cast<int>(list)]; }
    // Fills the list's table from a text of its kind, the file state then that of the path.
    bool Take(KnowledgeList list, const std::filesystem::path& path, const std::string& text);

    KnowledgeFileState files_[2];
};

} // namespace zep
