/*
 * Runs the list chooser over an option list, turning the code into a position on the way in and
 * the answer into a code on the way out.
 */
#include "editors/common/UpperListChoice.h"

#include "editors/common/EditorOpeners.h"
#include "editors/common/OptionList.h"
#include "skin/ListChoiceDialog.h"

#include <vector>

namespace zep {

int32_t ChooseFromUpperList(const char* title, const OptionList& list, int32_t code, EditorOpeners& openers) {
    // The request points into this vector, so it must live until the chooser returns.
    const std::vector<const char*> names = list.Names();
    ListChoiceParameters request;
    request.windowTitle = title;
    request.upperTexts = names.data();
    request.upperCount = list.Count();
    request.upperChoice = list.ChoiceOf(code);
    return list.Chosen(code, openers.ChooseFromList(request, 1).upper);
}

} // namespace zep
