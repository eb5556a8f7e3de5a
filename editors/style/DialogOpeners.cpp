/*
 * Opens the program's dialogs on behalf of other editors, so that they depend on an interface and
 * not on each dialog class. A dialog is a local object that runs modally, and the call returns
 * only when it has ended. Input goes in through the constructor, through members set before exec,
 * or through shared variables such as GridMode; answers are read back from the dialog or from the
 * shared request.
 */
#include "editors/style/DialogOpeners.h"

#include "editors/common/OptionList.h"
#include "editors/common/StyleEditing.h"
#include "editors/song/ChordInputDialog.h"
#include "editors/song/SongEditorOpeners.h"
#include "editors/style/AlgoStrengthDlg.h"
#include "editors/style/ChordProgressionDialog.h"
#include "editors/style/CreateDrumDialog.h"
#include "editors/style/HarmonyDefinitionPage.h"
#include "editors/style/HarmonyPatternSettingDialog.h"
#include "editors/style/InstrumentDialog.h"
#include "editors/style/KnowledgeBaseDialog.h"
#include "editors/style/MelodyStructurePage.h"
#include "editors/style/MelodyTableDialog.h"
#include "editors/style/MixerDialog.h"
#include "editors/style/NoteRangeDialog.h"
#include "editors/style/PatternChoiceDialog.h"
#include "editors/style/RhythmDefinitionPage.h"
#include "editors/style/ScaleCustomizeDialog.h"
#include "editors/style/StyleDefinitionDialog.h"
#include "editors/style/StyleOperationDialog.h"
#include "editors/style/StyleWizardPages.h"
#include "editors/style/TempoBarsDialog.h"
#include "editors/style/TuneStructurePage.h"
#include "music/common/FixedText.h"
#include "music/common/Messages.h"
#include "skin/ChoiceCheckDialog.h"
#include "skin/ListChoiceDialog.h"
#include "skin/ThreeChoiceDialog.h"
#include "skin/TuneNameDialog.h"
#include "skin/TwoChoiceDialog.h"
#include "style/GridServices.h"
#include "style/StyleTable.h"

#include <QApplication>
#include <string>
#include <vector>

namespace zep {

namespace {

// The modal dialog on top at this moment, which becomes the parent of the next one, so that nested
// dialogs stack in order. It is null when none is open, and the new dialog then has no parent.
QWidget* Owner() {
    return QApplication::activeModalWidget();
}

} // namespace

// The result of exec is not looked at: the caller gets Voice() however the dialog ended.
int32_t DialogOpeners::ChooseInstrument(InstrumentFamily family, int32_t voice) {
    InstrumentDialog dialog(family, voice, Owner());
    dialog.exec();
    return dialog.Voice();
}

void DialogOpeners::DefineStyle(int captionFlag) {
    // Declared before the dialog, so the scope is left only after the dialog has been destroyed.
    StyleEditingScope editing;
    StyleDefinitionDialog dialog(captionFlag, *this, Owner());
    dialog.exec();
}

// Only the melody page uses part; the other pages ignore it. The braces round each case are needed
// because a switch may not jump past the construction of a local dialog.
void DialogOpeners::OpenStylePage(StylePage page, int part) {
    switch (page) {
    case StylePage::MelodyStructure: {
        MelodyStructurePage melody(part, *this, Owner());
        melody.exec();
        return;
    }
    case StylePage::HarmonyDefinition: {
        HarmonyDefinitionPage harmony(*this, Owner());
        harmony.exec();
        return;
    }
    case StylePage::RhythmDefinition: {
        RhythmDefinitionPage rhythm(*this, Owner());
        rhythm.exec();
        return;
    }
    case StylePage::TuneStructure: {
        TuneStructurePage tune(*this, Owner());
        tune.exec();
        return;
    }
    case StylePage::Mixer: {
        MixerDialog mixer(Owner());
        mixer.exec();
        return;
    }
    case StylePage::Operation: {
        StyleOperationDialog operation(*this, Owner());
        operation.exec();
        return;
    }
    }
}

void DialogOpeners::ChoosePattern(int kind) {
    // The dialog gets no kind as an argument, so the shared variable must be set before it is
    // built.
    PatternChoiceKind = kind;
    PatternChoiceDialog dialog(Owner());
    dialog.exec();
}

void DialogOpeners::EditGrid(int gridEditMode) {
    GridMode = gridEditMode;
    // The grid editor is a window of its own, as its openers are dialogs that wait for it.
    HarmonyPatternSettingDialog grid(*this);
    grid.exec();
}

void DialogOpeners::CreateDrums() {
    CreateDrumDialog dialog(Owner());
    dialog.exec();
}

ListChoiceAnswer DialogOpeners::ChooseFromList(const ListChoiceParameters& request, int mode) {
    // The shared request carries both question and answer. The choices are read from it right
    // after exec, before another list choice can overwrite them.
    ListChoiceRequest = request;
    ListChoiceDialog dialog(Owner());
    dialog.mode = mode;
    dialog.exec();
    return {ListChoiceRequest.upperChoice, ListChoiceRequest.lowerChoice};
}

namespace {

// Runs a two- or three-list chooser on the request and reads its positions back.
template <class Dialog, int N> std::array<int, 3> RunLabelledChoice(const LabelledChoiceRequest& request) {
    Dialog dialog(Owner());
    // Owns the name arrays the dialog points into. It has its full size from the start, so the
    // pointers hold until exec returns. A null list leaves its array empty and gives a count of 0.
    std::vector<std::vector<const char*>> names(N);
    dialog.caption = request.caption;
    for (int i = 0; i < N; ++i) {
        const OptionList* list = request.lists[static_cast<size_t>(i)];
        if (list)
            names[static_cast<size_t>(i)] = list->Names();
        dialog.lists[i] = names[static_cast<size_t>(i)].data();
        dialog.counts[i] = static_cast<int>(names[static_cast<size_t>(i)].size());
        dialog.labels[i] = request.labels[static_cast<size_t>(i)];
        dialog.selections[i] = request.selections[static_cast<size_t>(i)];
    }
    dialog.exec();
    // With two lists the third place stays -1: selections 2 and 0 come back as 2, 0, -1.
    std::array<int, 3> chosen{-1, -1, -1};
    for (int i = 0; i < N; ++i)
        chosen[static_cast<size_t>(i)] = dialog.selections[i];
    return chosen;
}

} // namespace

// Any count other than 3 runs the two-list dialog, so a request for two must fill at least the
// first two places.
std::array<int, 3> DialogOpeners::ChooseFromLabelledLists(const LabelledChoiceRequest& request) {
    return request.count == 3 ? RunLabelledChoice<ThreeChoiceDialog, 3>(request)
                              : RunLabelledChoice<TwoChoiceDialog, 2>(request);
}

CheckedChoice DialogOpeners::ChooseWithCheck(const CheckedChoiceRequest& request) {
    CheckedChoice answer = request.current;
    std::vector<const char*> names;
    std::vector<int32_t> codes;
    if (request.list) {
        names = request.list->Names();
        codes = request.list->Codes();
    }
    // The dialog wants a pointer to int, so the int32_t codes are copied into an array of that
    // type. Names and values are matched by index.
    std::vector<int> values(codes.begin(), codes.end());
    int value = answer.value, checked = answer.checked;
    ChoiceCheckDialog dialog(Owner());
    dialog.caption = request.caption;
    dialog.checkText = request.checkText;
    dialog.entryCount = static_cast<int>(names.size());
    dialog.entryTexts = names.data();
    dialog.entryValues = values.data();
    // The dialog works on these locals through pointers. They start from the current choice, so
    // one it leaves untouched is returned as it came.
    dialog.valuePtr = &value;
    dialog.checkPtr = &checked;
    dialog.exec();
    return {value, checked};
}

void DialogOpeners::EditNoteRange(int part) {
    NoteRangeDialog dialog(Owner());
    dialog.part = part;
    dialog.exec();
}

void DialogOpeners::EditMelodyTable() {
    MelodyTableDialog dialog(Owner());
    dialog.exec();
}

int32_t DialogOpeners::ChooseAlgorithmStrength(int32_t value) {
    AlgoStrengthDlg dialog(Owner());
    // Must be set before exec, since the spin box is loaded from it on showing. If 1 is passed,
    // turned to 0 and then cancelled with Esc, 1 comes back.
    dialog.value = value;
    dialog.exec();
    return dialog.value;
}

namespace {
// For dialogs that need nothing but an owner and whose outcome the caller doesn't read.
template <class Dialog> void RunModally() {
    Dialog dialog(Owner());
    dialog.exec();
}
} // namespace

void DialogOpeners::RunStyleDialog(StyleDialog dialog) {
    switch (dialog) {
    case StyleDialog::TuneName: {
        // The name is edited in a zeroed local buffer and then written back to the style,
        // whichever way the edit ended.
        char name[256] = {};
        SetFixedText(name, CurrentStyle.StyleName());
        EditTuneNameText(Owner(), name);
        CurrentStyle.SetStyleName(FixedTextView(name));
        break;
    }
    case StyleDialog::TempoBars:
        RunModally<TempoBarsDialog>();
        break;
    case StyleDialog::ChordProgression:
        RunModally<ChordProgressionDialog>();
        break;
    case StyleDialog::ScaleCustomize:
        RunModally<ScaleCustomizeDialog>();
        break;
    case StyleDialog::StyleChords: {
        // This dialog opens further editors itself, so it is given both sets of openers.
        ChordInputDialog grid(ChordInputModel::kStyleMode, nullptr, *this, ProgramSongEditorOpeners(),
                              Owner());
        grid.exec();
        break;
    }
    case StyleDialog::KnowledgeBase:
        RunModally<KnowledgeBaseDialog>();
        break;
    case StyleDialog::Wizard: {
        StyleWizardFeelingPage wizard(Owner());
        wizard.exec();
        break;
    }
    }
}

// One instance for the whole program, built on the first call.
EditorOpeners& ProgramEditorOpeners() {
    static DialogOpeners openers;
    return openers;
}

SongEditorOpeners& ProgramSongEditorOpeners() {
    // The argument is evaluated first, so the editor openers are complete before this object is.
    // Statics are destroyed in reverse order, so they also outlive it.
    static DialogSongEditorOpeners openers(ProgramEditorOpeners());
    return openers;
}

} // namespace zep
