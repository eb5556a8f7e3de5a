/*
 * Holds the dialogs' layouts as constant data: tables of controls, and kTemplates, which ties a
 * dialog's id, title and size to one of them. FindDialogTemplate searches that list and returns a
 * pointer into it. Control ids such as 2068 recur in several tables, so an id identifies a control
 * only together with its dialog. Each table ends with a control at 0, 0 that has the dialog's full
 * size.
 */
#include "app/DialogTemplates.h"

#include <array>

namespace zep {

namespace {

using K = ControlKind;

constexpr TemplateControl kMainPanel[] = {
    {2071, K::Static, 241, 167, 132, 31, ""}, {1753, K::Static, 301, 167, 86, 31, ""},
    {1752, K::Static, 168, 168, 133, 31, ""}, {1754, K::Static, 83, 166, 84, 35, ""},
    {1932, K::Static, 14, 147, 60, 56, ""},   {1936, K::Static, 10, 117, 68, 27, ""},
    {2069, K::Static, 10, 90, 68, 28, ""},    {1934, K::Static, 10, 63, 67, 28, ""},
    {1163, K::Static, 242, 34, 70, 25, ""},   {1942, K::Static, 315, 34, 70, 24, ""},
    {1736, K::Static, 0, 0, 400, 210, ""},
};

// Controls have to fit the 346 by 144 dialog: 2067 ends at 302 + 41 = 343 across and 96 + 42 = 138
// down.
constexpr TemplateControl kListChoice[] = {
    {2064, K::ComboBox, 45, 50, 240, 26, ""},
    {2065, K::ComboBox, 45, 90, 240, 26, ""},
    {2067, K::Static, 302, 96, 41, 42, ""},
    {2066, K::Static, 0, 0, 346, 144, ""},
};

constexpr TemplateControl kNumberPair[] = {
    {2150, K::SpinEdit, 60, 52, 90, 28, ""},
    {2152, K::SpinEdit, 176, 52, 90, 28, ""},
    {2067, K::Static, 302, 96, 41, 42, ""},
    {2066, K::Static, 0, 0, 346, 144, ""},
};

// Each static stands just above its combo box: 2068 ends at 45 + 38 = 83, before 2064 at 90, and
// 2069 ends at 155 + 38 = 193, before 2065 at 203.
constexpr TemplateControl kTwoChoice[] = {
    {2064, K::ComboBox, 45, 90, 250, 26, ""}, {2065, K::ComboBox, 45, 203, 250, 26, ""},
    {2069, K::Static, 22, 155, 298, 38, ""},  {2068, K::Static, 22, 45, 298, 38, ""},
    {2067, K::Static, 302, 230, 41, 42, ""},  {2066, K::Static, 0, 0, 346, 288, ""},
};

// The same pairs of static and box, three times at a step of 80. The last box reaches down beside
// 2067 but ends at 45 + 250 = 295, left of its edge at 302.
constexpr TemplateControl kThreeChoice[] = {
    {2064, K::ComboBox, 45, 85, 250, 26, ""},  {2065, K::ComboBox, 45, 165, 250, 26, ""},
    {2070, K::ComboBox, 45, 245, 250, 26, ""}, {2071, K::Static, 22, 200, 298, 38, ""},
    {2069, K::Static, 22, 120, 298, 38, ""},   {2068, K::Static, 22, 40, 298, 38, ""},
    {2067, K::Static, 302, 230, 41, 42, ""},   {2066, K::Static, 0, 0, 346, 288, ""},
};

constexpr TemplateControl kChoiceCheck[] = {
    {2101, K::CheckBox, 45, 88, 200, 24, "Octave"},
    {2064, K::ComboBox, 45, 50, 240, 26, ""},
    {2067, K::Static, 302, 96, 41, 42, ""},
    {2066, K::Static, 0, 0, 346, 144, ""},
};

// The settings dialogs: OK and a background under up to four keys on the slots of the small background.
constexpr TemplateControl SlotA(int id) {
    // The slots form a two by two grid with small gaps: A ends at 12 + 145 = 157, before B at 161,
    // and at 35 + 41 = 76, before C at 85.
    return {id, K::Static, 12, 35, 145, 41, ""};
}
constexpr TemplateControl SlotB(int id) {
    return {id, K::Static, 161, 36, 145, 41, ""};
}
constexpr TemplateControl SlotC(int id) {
    return {id, K::Static, 10, 85, 146, 41, ""};
}
constexpr TemplateControl SlotD(int id) {
    return {id, K::Static, 160, 87, 146, 40, ""};
}
constexpr TemplateControl kSmallOk{2067, K::Static, 302, 96, 41, 42, ""};
constexpr TemplateControl kSmallBackground{2066, K::Static, 0, 0, 346, 144, ""};

// Ids need not follow the slots: here the lowest, 2068, is on slot D.
constexpr TemplateControl kTimerSet[] = {SlotB(2070), SlotA(2069), SlotD(2068), kSmallOk, kSmallBackground};
constexpr TemplateControl kCommonSetting[] = {SlotD(2071), SlotC(2070), SlotB(2069),
                                              SlotA(2068), kSmallOk,    kSmallBackground};
constexpr TemplateControl kFolderSetting[] = {SlotC(2070), SlotB(2069), SlotA(2068), kSmallOk,
                                              kSmallBackground};
constexpr TemplateControl kDisplaySetting[] = {SlotC(1703), SlotB(1702), SlotA(2068), kSmallOk,
                                               kSmallBackground};
constexpr TemplateControl kRingtoneSetting[] = {SlotD(2147), SlotC(2145), SlotB(2146),
                                                SlotA(2144), kSmallOk,    kSmallBackground};
// 2070 is on slot B and 2069 on slot C, the reverse of kCommonSetting, so the two tables cannot
// stand in for each other.
constexpr TemplateControl kComposeModeSetting[] = {SlotD(2071), SlotC(2069), SlotB(2070),
                                                   SlotA(2068), kSmallOk,    kSmallBackground};
// The lower two keys have their own rectangles, slightly off the shared slots: 1836 is at 161, 85,
// where SlotD would put it at 160, 87.
constexpr TemplateControl kConvertSetting[] = {{1836, K::Static, 161, 85, 145, 41, ""},
                                               {1835, K::Static, 12, 85, 145, 41, ""},
                                               SlotB(1834),
                                               SlotA(2068),
                                               kSmallOk,
                                               kSmallBackground};
constexpr TemplateControl kRandomStyleSetting[] = {SlotB(2069), SlotA(1999), kSmallOk, kSmallBackground};
constexpr TemplateControl kConversionAlgorithm[] = {SlotD(2164), SlotC(2163), SlotB(2162),
                                                    SlotA(2161), kSmallOk,    kSmallBackground};
constexpr TemplateControl kTuneName[] = {
    {2090, K::LineEdit, 45, 50, 240, 26, ""}, kSmallOk, kSmallBackground};

// Dialogs 120 and 747 share kCommonSetting, so moving a key there changes both. The list is not
// sorted by id, and each id must stay unique, because the search stops at the first match.
constexpr std::array kTemplates = {
    DialogTemplate{125, "ZEP", 400, 210, kMainPanel},
    DialogTemplate{298, "", 346, 144, kListChoice},
    DialogTemplate{763, "", 346, 144, kNumberPair},
    DialogTemplate{764, "", 346, 288, kTwoChoice},
    DialogTemplate{774, "", 346, 288, kThreeChoice},
    DialogTemplate{710, "Voicing", 346, 144, kChoiceCheck},
    DialogTemplate{140, "Timer Set", 346, 144, kTimerSet},
    DialogTemplate{120, "Common Setting", 346, 144, kCommonSetting},
    DialogTemplate{746, "Holder Selection", 346, 144, kFolderSetting},
    DialogTemplate{747, "Function Setting", 346, 144, kCommonSetting},
    DialogTemplate{748, "Display Setting", 346, 144, kDisplaySetting},
    DialogTemplate{749, "Ringtone Setting", 346, 144, kRingtoneSetting},
    DialogTemplate{750, "Compose Mode Setting", 346, 144, kComposeModeSetting},
    DialogTemplate{752, "Convert Setting", 346, 144, kConvertSetting},
    DialogTemplate{762, "Edit Setting", 346, 144, kRandomStyleSetting},
    DialogTemplate{777, "Conversion Algorithm", 346, 144, kConversionAlgorithm},
    DialogTemplate{705, "Tune Name", 346, 144, kTuneName},
};

} // namespace

// The result points into constant data that lasts as long as the program, so the caller never
// frees it. An unknown id gives null.
const DialogTemplate* FindDialogTemplate(int id) {
    for (const DialogTemplate& t : kTemplates)
        if (t.id == id)
            return &t;
    return nullptr;
}

} // namespace zep
