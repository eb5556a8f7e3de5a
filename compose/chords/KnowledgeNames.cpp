/*
 * Derives the time chart names and the closing chord from the current style's key, chord style and
 * meter, and stores them in the workspace. The key mode may be rewritten on the way.
 */
#include "compose/chords/KnowledgeNames.h"

#include "compose/shared/ComposeWorkspace.h"
#include "compose/shared/StyleOptions.h"
#include "style/StyleTable.h"

namespace zep {

namespace {

void SetTimeCharts(const char* timecht, const char* restime) {
    SetFixedText(Workspace.timechtName, timecht);
    SetFixedText(Workspace.restimeName, restime);
}

void SetMeterTimeCharts(const char* timecht4, const char* restime4) {
    switch (CurrentStyle.meter) {
    case 0:
        SetTimeCharts(timecht4, restime4);
        break;
    case 1:
        // Only meter 0 uses the names passed in; the other meters share one pair of charts between
        // major and minor.
        SetTimeCharts("TIMECHT3.DB", "RESTIME3.DB");
        break;
    default:
        // Like the bar length, any other meter counts as 7/8.
        SetTimeCharts("TIMECHT7.DB", "RESTIME7.DB");
        break;
    }
}

} // namespace

void SetMajorKnowledgeNames() {
    CurrentStyle.keyMode = 1;
    Workspace.finalChord =
        CurrentStyle.chordStyle == kChordStyleThreeChords ? ChordCode("CMPs") : kDefaultChord;
    SetMeterTimeCharts("TIMECHT.DB", "RESTIME.DB");
}

void SetMinorKnowledgeNames() {
    // Tested before keyMode is set to 2, so a three-chord style ends with mode 1 and its major
    // closing chord.
    if (CurrentStyle.chordStyle == kChordStyleThreeChords) {
        SetMajorKnowledgeNames();
        return;
    }
    CurrentStyle.keyMode = 2;
    Workspace.finalChord = ChordCode("AmPs");
    SetMeterTimeCharts("TIMECHT.DB2", "RESTIME.DB2");
}

void SetKnowledgeNamesByKey() {
    // Any mode other than 1 takes the minor path and is stored there as 1 or 2.
    if (CurrentStyle.keyMode == 1)
        SetMajorKnowledgeNames();
    else
        SetMinorKnowledgeNames();
}

} // namespace zep
