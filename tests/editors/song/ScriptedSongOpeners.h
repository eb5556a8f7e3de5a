/*
 * Lets tests run the chord input without real dialogs: each call adds a line of text to one list,
 * in call order, and returns at once. A test sets the answer first and compares the list
 * afterwards.
 */
#pragma once

#include "editors/song/SongEditorOpeners.h"

#include <string>
#include <vector>

namespace zep::test {

// Notes every dialog the chord input opens; the chord edit dialog answers the code given.
class ScriptedSongOpeners : public SongEditorOpeners {
public:
    // Stays set, so each later cell gets the same answer; empty means no code is returned.
    std::optional<ChordCode> chordAnswer;
    std::vector<std::string> opened;

    std::optional<ChordCode> EditChordCell(const ChordCell& cell) override {
        opened.push_back(std::string("chord ") + cell.name);
        return chordAnswer;
    }
    void ChangeSongChords(int first, int last) override { Note("change", first, last); }
    void EditMelody(int first, int last) override { Note("melody", first, last); }
    void EditChordSpan(int first, int last) override { Note("chord span", first, last); }
    void AdjustSpan(int first, int last) override { Note("adjust", first, last); }
    void RunWizard() override { opened.push_back("wizard"); }

private:
    // Note("change", 2, 5) adds "change 2..5".
    void Note(const char* what, int first, int last) {
        opened.push_back(std::string(what) + " " + std::to_string(first) + ".." + std::to_string(last));
    }
};

} // namespace zep::test
