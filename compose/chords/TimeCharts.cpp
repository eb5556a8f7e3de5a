/*
 * Supplies the chord lengths of a section in ticks, either from a chart drawn at random out of a
 * knowledge text or by a simple rule. Both makers clear the whole array first and fill it from the
 * front, so the first 0 marks the end, which is what the counting relies on.
 */
#include "compose/chords/TimeCharts.h"

#include "music/common/Messages.h"
#include "music/common/Random.h"
#include "style/StyleTable.h"

namespace zep {

namespace {

constexpr int kNoChartMessage = 58;
constexpr int kNoThreeFourMessage = 59;
constexpr int kNoSevenEightMessage = 60;
constexpr int kChartTooLongMessage = 62;
constexpr size_t kDigitsPerLength = 3;
constexpr int kFixedChords = 4;

void CheckMeter(int length) {
    if (CurrentStyle.meter == 1) {
        // The meter check just reports; the odd length is still stored by the caller.
        if (length != 288 && length != 576)
            ShowNumberedError(kNoThreeFourMessage);
    } else if (CurrentStyle.meter != 0) {
        if (length != 336)
            ShowNumberedError(kNoSevenEightMessage);
    }
}

// A group of digits; anything else reads as 0, which ends the chart.
int ChartLength(std::string_view group) {
    int length = 0;
    for (char c : group) {
        if (c < '0' || c > '9')
            return 0;
        length = length * 10 + (c - '0');
    }
    return length;
}

} // namespace

int CurrentBarTicks() {
    return TicksPerBarForMeter(CurrentStyle.meter);
}

void ChooseTimeChart(ChordLengths& lengths, const KnowledgeText& text) {
    lengths.fill(0);
    int entries = text.EntryCount();
    if (entries <= 0) {
        ShowNumberedError(kNoChartMessage);
        return;
    }
    int pick = RandomBetween(1, entries);
    std::string_view chars = text.Text();
    KnowledgeField field;
    size_t position = 0;
    // The first field is read and passed over, as the charts are counted from the one after it.
    // With pick 3 two more are skipped and the fourth field is the chart.
    NextKnowledgeField(chars, field, position);
    SkipKnowledgeFields(chars, pick - 1, position);
    NextKnowledgeField(chars, field, position);

    std::string_view chart = field.View();
    int count = 0;
    for (size_t at = 0;; at += kDigitsPerLength) {
        int length = at < chart.size() ? ChartLength(chart.substr(at, kDigitsPerLength)) : 0;
        if (length <= 0) {
            // "384192192" runs out at position 9 after three lengths and ends quietly. "384000"
            // stops at position 3 with text left, and an empty chart has no length at all; both
            // show the message.
            if (at < chart.size() || count == 0)
                ShowNumberedError(kNoChartMessage);
            break;
        }
        // The last slot stays 0 as the end mark, so a chart that just fills the others is accepted
        // and one more length is refused.
        if (count == kChordLengthSlots - 1) {
            ShowNumberedError(kChartTooLongMessage);
            break;
        }
        CheckMeter(length);
        lengths[static_cast<size_t>(count++)] = length;
    }
}

void MakeFixedChordLengths(ChordLengths& lengths) {
    lengths.fill(0);
    for (int i = 0; i < kFixedChords; ++i) {
        int length;
        if (CurrentStyle.chordLength == 1)
            length = CurrentBarTicks();
        else if (CurrentStyle.meter == 0)
            length = RandomBetween(1, 4) * 192;
        else if (CurrentStyle.meter == 1)
            length = RandomBetween(1, 2) * 288;
        else
            length = 336;
        lengths[static_cast<size_t>(i)] = length;
    }
}

int CountChordLengths(const ChordLengths& lengths) {
    int count = 0;
    // The slot limit ends the count even if no 0 is found.
    while (count < kChordLengthSlots && lengths[static_cast<size_t>(count)] != 0)
        ++count;
    return count;
}

} // namespace zep
