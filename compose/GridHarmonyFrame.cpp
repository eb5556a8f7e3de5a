/*
 * Answers the grid writer from the shared workspace and the current style. The chord list is
 * handed out as a view, so it is valid only while the workspace's list stays as it is.
 */
#include "compose/GridHarmonyFrame.h"

#include "compose/ComposeWorkspace.h"
#include "compose/DrumsMain.h"

namespace zep {

std::span<const ChordTones> HarmonyFrameChords() {
    return Workspace.ChordList;
}

bool HarmonyFrameSectionLetter(int index, char& letter) {
    if (index < 0 || index >= Workspace.barSections.Count())
        return false;
    letter = Workspace.barSections[index].marker[0];
    return true;
}

bool HarmonyFrameTriplet() {
    return IsTripletPlay();
}

} // namespace zep
