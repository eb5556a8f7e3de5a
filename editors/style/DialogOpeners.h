#pragma once

#include "editors/common/EditorOpeners.h"

namespace zep {

class SongEditorOpeners;

// The program's own editors behind the openers, each run modally over the window active now.
class DialogOpeners : public EditorOpeners {
public:
    int32_t ChooseInstrument(InstrumentFamily family, int32_t voice) override;
    void DefineStyle(int captionFlag) override;
    void OpenStylePage(StylePage page, int part) override;
    void ChoosePattern(int kind) override;
    void EditGrid(int gridEditMode) override;
    void CreateDrums() override;
    ListChoiceAnswer ChooseFromList(const ListChoiceParameters& request, int mode) override;
    std::array<int, 3> ChooseFromLabelledLists(const LabelledChoiceRequest& request) override;
    CheckedChoice ChooseWithCheck(const CheckedChoiceRequest& request) override;
    void EditNoteRange(int part) override;
    void EditMelodyTable() override;
    int32_t ChooseAlgorithmStrength(int32_t value) override;
    void RunStyleDialog(StyleDialog dialog) override;
};

// The openers the program's editors use.
EditorOpeners& ProgramEditorOpeners();
// The song editor's dialogs, opening the style dialogs through ProgramEditorOpeners.
SongEditorOpeners& ProgramSongEditorOpeners();

} // namespace zep
