#include "editors/style/DialogOpeners.h"

#include "app/ListChoiceDialog.h"
#include "editors/common/StyleEditing.h"
#include "editors/style/InstrumentDialog.h"
#include "editors/style/StyleDefinitionDialog.h"
#include "music/common/Messages.h"

#include <QApplication>
#include <string>

namespace zep {

namespace {

QWidget* Owner() {
    return QApplication::activeModalWidget();
}

void NotInYet(const std::string& what) {
    ShowPlainMessage("The " + what + " is not in this version yet.");
}

const char* PageName(StylePage page) {
    switch (page) {
    case StylePage::TuneStructure:
        return "Tune Structure page";
    case StylePage::MelodyStructure:
        return "Melody Structure page";
    case StylePage::HarmonyDefinition:
        return "Harmony Definition page";
    case StylePage::RhythmDefinition:
        return "Rhythm Definition page";
    case StylePage::Mixer:
        return "mixer";
    case StylePage::Operation:
        return "Style Operation dialog";
    }
    return "page";
}

} // namespace

int32_t DialogOpeners::ChooseInstrument(InstrumentFamily family, int32_t voice) {
    InstrumentDialog dialog(family, voice, Owner());
    dialog.exec();
    return dialog.Voice();
}

void DialogOpeners::DefineStyle(int captionFlag) {
    StyleEditingScope editing;
    StyleDefinitionDialog dialog(captionFlag, *this, Owner());
    dialog.exec();
}

void DialogOpeners::OpenStylePage(StylePage page, int) {
    NotInYet(PageName(page));
}

void DialogOpeners::ChoosePattern(int) {
    NotInYet("pattern choice dialog");
}

void DialogOpeners::EditGrid(int) {
    NotInYet("custom pattern grid editor");
}

ListChoiceAnswer DialogOpeners::ChooseFromList(const ListChoiceParameters& request, int mode) {
    ListChoiceRequest = request;
    ListChoiceDialog dialog(Owner());
    dialog.mode = mode;
    dialog.exec();
    return {ListChoiceRequest.upperChoice, ListChoiceRequest.lowerChoice};
}

EditorOpeners& ProgramEditorOpeners() {
    static DialogOpeners openers;
    return openers;
}

} // namespace zep
