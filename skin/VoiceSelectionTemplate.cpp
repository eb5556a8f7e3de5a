#include "skin/VoiceSelectionTemplate.h"
#include "skin/DialogTemplates.h"

#include <array>

namespace zep {

namespace {

using K = ControlKind;

constexpr int kRowsPerColumn = 12;
constexpr int kColumnWidth = 209;
constexpr int kColumnLeft = 8;
constexpr int kCheckWidth = 41;
constexpr int kListWidth = 124;
constexpr int kVolumeWidth = 43;
constexpr int kLineHeight = 27;
constexpr int kFirstLineTop = 59;
constexpr int kRowHeight = 22;
constexpr int kRangeTop = 30;
constexpr int kRangeHeight = 25;

constexpr const char* kRowNumbers[kVoiceRows] = {
    "1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",  "10", "11", "12",
    "13", "14", "15", "16", "17", "18", "19", "20", "21", "22", "23", "24",
    "25", "26", "27", "28", "29", "30", "31", "32", "33", "34", "35", "36",
};

// Each row in its column and line: the check captioned with its number, the voice list, and the
// volume edit whose spin box takes the place of the edit and its up-down control. The columns are
// a little wider than the 200 pixels of old and the volume a little narrower, so that two-digit
// numbers and the longest voice names fit, each row clear of the column before and the last column
// clear of the frame along the dialog's right edge.
constexpr auto kControls = [] {
    std::array<TemplateControl, 3 * kVoiceRows + 10> controls{};
    size_t n = 0;
    for (int i = 0; i < kVoiceRows; ++i) {
        const int x = i / kRowsPerColumn * kColumnWidth;
        const int y = i % kRowsPerColumn * kLineHeight + kFirstLineTop;
        const int check = x + kColumnLeft, list = check + kCheckWidth, volume = list + kListWidth;
        controls[n++] = {
            VoiceSelectionCheckId(i), K::CheckBox, check, y, kCheckWidth, kRowHeight, kRowNumbers[i]};
        controls[n++] = {VoiceSelectionListId(i), K::ComboBox, list, y, kListWidth, kRowHeight, ""};
        controls[n++] = {VoiceSelectionVolumeId(i), K::SpinEdit, volume, y, kVolumeWidth, kRowHeight, ""};
    }
    controls[n++] = {kVoiceSelectionStartEdit, K::SpinEdit, 350, kRangeTop, 70, kRangeHeight, ""};
    controls[n++] = {kVoiceSelectionEndEdit, K::SpinEdit, 540, kRangeTop, 70, kRangeHeight, ""};
    controls[n++] = {1169, K::Label, 250, kRangeTop, 100, kRangeHeight, "Start"};
    controls[n++] = {1168, K::Label, 440, kRangeTop, 100, kRangeHeight, "End"};
    for (int id : {kVoiceSelectionOkKey, kVoiceSelectionListenKey, kVoiceSelectionAdjustKey})
        controls[n++] = {id, K::Static, 0, 0, 0, 0, ""};
    controls[n++] = {kVoiceSelectionBackground, K::Static, 0, 0, 644, 464, ""};
    return controls;
}();

constexpr DialogTemplate kVoiceSelection{kVoiceSelectionTemplate, "Voice Selection", 644, 464, kControls};

} // namespace

const DialogTemplate& VoiceSelectionTemplate() {
    return kVoiceSelection;
}

} // namespace zep
