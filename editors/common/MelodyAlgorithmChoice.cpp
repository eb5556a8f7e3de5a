/*
 * Lets the user pick a part's melody algorithm and repeat, and writes them straight into the
 * current style.
 */
#include "editors/common/MelodyAlgorithmChoice.h"

#include "compose/melody/MelodyPitches.h"
#include "editors/common/EditorOpeners.h"
#include "editors/common/MelodyOptionLists.h"
#include "music/common/Messages.h"
#include "skin/ListChoiceDialog.h"
#include "style/StyleTable.h"

#include <iterator>
#include <vector>

namespace zep {

void ChooseMelodyAlgorithm(int part, EditorOpeners& openers) {
    if (part < 0 || part >= static_cast<int>(std::size(CurrentStyle.partParams))) {
        ShowNumberedError(0);
        return;
    }
    PartParams& params = CurrentStyle.partParams[part];
    // These vectors must live until the chooser returns, because the request only points into
    // them.
    const std::vector<const char*> algorithms = MelodyAlgorithmOptions.Names();
    const std::vector<const char*> repeats = RepeatOptions.Names();
    const std::vector<int32_t> repeatCodes = RepeatOptions.Codes();

    ListChoiceParameters request;
    request.windowTitle = "Algorithm";
    request.upperTexts = algorithms.data();
    request.upperCount = MelodyAlgorithmOptions.Count();
    // A code not in the list gives Count() here, one past the end, while ChoiceOf for the repeat
    // gives -1.
    request.upperChoice = MelodyAlgorithmOptions.PositionOf(params.algorithm);
    request.lowerTexts = repeats.data();
    request.lowerItemData = repeatCodes.data();
    request.lowerCount = RepeatOptions.Count();
    request.lowerChoice = RepeatOptions.ChoiceOf(params.algorithmRepeat);
    const ListChoiceAnswer answer = openers.ChooseFromList(request, 2);

    // The lower answer is the entry's item data, which is the repeat itself.
    if (RepeatOptions.Contains(answer.lower))
        params.algorithmRepeat = answer.lower;
    // The upper answer is a position, not a code: 1 is "Directional", code 2. With -1 the old
    // algorithm stays.
    params.algorithm = MelodyAlgorithmOptions.Chosen(params.algorithm, answer.upper);

    // This tests the algorithm now in force, so the follow-up dialog opens even when the user kept
    // the old choice.
    if (params.algorithm == kAlgorithmMelodyTable)
        openers.EditMelodyTable();
    else if (params.algorithm == kAlgorithmDirectional)
        params.algorithmStrength = openers.ChooseAlgorithmStrength(params.algorithmStrength);
}

} // namespace zep
