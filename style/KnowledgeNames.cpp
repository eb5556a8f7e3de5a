/*
 * Chooses the closing chord and the time chart files from the current style's key mode, meter and
 * chord style. The setters write both CurrentStyle and CurrentKnowledgeNames, so call one again
 * after the meter or chord style changes.
 */
#include "style/KnowledgeNames.h"

#include "style/StyleTable.h"

namespace zep {

KnowledgeNames CurrentKnowledgeNames;

namespace {

constexpr int kThreeChords = 6;

void SetTimeCharts(const char* timecht, const char* restime) {
    SetFixedText(CurrentKnowledgeNames.timechtName, timecht);
    SetFixedText(CurrentKnowledgeNames.restimeName, restime);
}

// The names passed in count for meter 0 alone; major and minor share their files in the other
// meters.
void SetMeterTimeCharts(const char* timecht4, const char* restime4) {
    switch (CurrentStyle.meter) {
    case 0:
        SetTimeCharts(timecht4, restime4);
        break;
    case 1:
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
    CurrentKnowledgeNames.finalChord =
        CurrentStyle.chordStyle == kThreeChords ? ChordCode("CMPs") : kDefaultChord;
    SetMeterTimeCharts("TIMECHT.DB", "RESTIME.DB");
}

void SetMinorKnowledgeNames() {
    // Leaving through the major setter also puts keyMode at 1.
    if (CurrentStyle.chordStyle == kThreeChords) {
        SetMajorKnowledgeNames();
        return;
    }
    CurrentStyle.keyMode = 2;
    CurrentKnowledgeNames.finalChord = ChordCode("AmPs");
    SetMeterTimeCharts("TIMECHT.DB2", "RESTIME.DB2");
}

} // namespace zep
