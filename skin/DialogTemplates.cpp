/*
 * Holds the layouts of dialogs as constant tables and looks one up by its number. A row of
 * kTemplates joins an id, a title and a client size to a span over one of the control arrays above
 * it, so those arrays need static storage and two rows can share one. Within an array the order is
 * the stacking order from the top down, which is why the backgrounds stand last. Small constexpr
 * functions and constants supply the rectangles that recur. FindDialogTemplate goes on to the
 * style tool templates and the voice selection when kTemplates has no match.
 */
#include "skin/DialogTemplates.h"

#include "skin/VoiceSelectionTemplate.h"

#include <array>

namespace zep {

namespace {

using K = ControlKind;

// The order matters here beyond the background: 2071 spans x 241 to 373 and so lies across 1752
// and 1753, which meet at x 301. It comes before both to stay on top of them.
constexpr TemplateControl kMainPanel[] = {
    {2071, K::Static, 241, 167, 132, 31, ""}, {1753, K::Static, 301, 167, 86, 31, ""},
    {1752, K::Static, 168, 168, 133, 31, ""}, {1754, K::Static, 83, 166, 84, 35, ""},
    {1932, K::Static, 14, 147, 60, 56, ""},   {1936, K::Static, 10, 117, 68, 27, ""},
    {2069, K::Static, 10, 90, 68, 28, ""},    {1934, K::Static, 10, 63, 67, 28, ""},
    {1163, K::Static, 242, 34, 70, 25, ""},   {1942, K::Static, 315, 34, 70, 24, ""},
    {1736, K::Static, 0, 0, 400, 210, ""},
};

// The lists end at x 285 and 2067 begins at 302, so they do not touch. 2066 fills the whole 346 by
// 144 client area; placed earlier, it would cover the controls after it.
constexpr TemplateControl kListChoice[] = {
    {2064, K::ComboBox, 45, 50, 240, 26, ""},
    {2065, K::ComboBox, 45, 90, 240, 26, ""},
    {2067, K::Static, 302, 96, 41, 42, ""},
    {2066, K::Static, 0, 0, 346, 144, ""},
};

// Both edits stand on the row at y 52, the first from x 60 to 150 and the second from 176 to 266.
constexpr TemplateControl kNumberPair[] = {
    {2150, K::SpinEdit, 60, 52, 90, 28, ""},
    {2152, K::SpinEdit, 176, 52, 90, 28, ""},
    {2067, K::Static, 302, 96, 41, 42, ""},
    {2066, K::Static, 0, 0, 346, 144, ""},
};

// Two labelled lists on the tall background.
constexpr std::array<TemplateControl, 6> TwoLists(int upperList, int lowerList) {
    // The outer braces belong to std::array, the inner ones to the plain array inside it. A list
    // sits just below its strip: 2068 covers y 45 to 83 above the list at 90, and 2069 covers 155
    // to 193 above the list at 203. Both lists end at x 295, clear of 2067 at 302.
    return {{
        {upperList, K::ComboBox, 45, 90, 250, 26, ""},
        {lowerList, K::ComboBox, 45, 203, 250, 26, ""},
        {2069, K::Static, 22, 155, 298, 38, ""},
        {2068, K::Static, 22, 45, 298, 38, ""},
        {2067, K::Static, 302, 230, 41, 42, ""},
        {2066, K::Static, 0, 0, 346, 288, ""},
    }};
}
constexpr auto kTwoChoice = TwoLists(2064, 2065);
// The layout is that of kTwoChoice but the list ids differ: code for this dialog has to ask for
// 2077 and 1459, not 2064 and 2065.
constexpr auto kInstrument = TwoLists(2077, 1459);

// The rows are 80 pixels apart: lists at y 85, 165 and 245, with their strips 45 pixels higher at
// 40, 120 and 200. A strip is 38 high, so it ends 7 pixels above its list.
constexpr TemplateControl kThreeChoice[] = {
    {2064, K::ComboBox, 45, 85, 250, 26, ""},  {2065, K::ComboBox, 45, 165, 250, 26, ""},
    {2070, K::ComboBox, 45, 245, 250, 26, ""}, {2071, K::Static, 22, 200, 298, 38, ""},
    {2069, K::Static, 22, 120, 298, 38, ""},   {2068, K::Static, 22, 40, 298, 38, ""},
    {2067, K::Static, 302, 230, 41, 42, ""},   {2066, K::Static, 0, 0, 346, 288, ""},
};

// ChoiceCheckDialog opens with template 710 and looks up 2101 and 2064 by id and widget type, so
// neither the ids nor the kinds can change here alone. It also replaces the text "Octave" with its
// own checkText.
constexpr TemplateControl kChoiceCheck[] = {
    {2101, K::CheckBox, 45, 88, 200, 24, "Octave"},
    {2064, K::ComboBox, 45, 50, 240, 26, ""},
    {2067, K::Static, 302, 96, 41, 42, ""},
    {2066, K::Static, 0, 0, 346, 144, ""},
};

// The edits of the bar range carry their own spin buttons, so the template has no separate spins.
constexpr TemplateControl kChannelRole[] = {
    {1034, K::SpinEdit, 350, 30, 70, 25, ""},
    {1036, K::SpinEdit, 540, 30, 70, 25, ""},
    {1043, K::Label, 250, 30, 100, 25, "Start"},
    {1042, K::Label, 440, 30, 100, 25, "End"},
    {1038, K::Label, 25, 70, 600, 30, ""},
    {60020, K::Label, 25, 105, 100, 30, "Chanel 1"},
    {1002, K::ComboBox, 135, 105, 130, 30, ""},
    {1001, K::PushButton, 270, 105, 50, 30, "Listen"},
    {60001, K::Label, 25, 140, 100, 30, "Chanel 2"},
    {1003, K::ComboBox, 135, 140, 130, 30, ""},
    {1018, K::PushButton, 270, 140, 50, 30, "Listen"},
    {60002, K::Label, 25, 175, 100, 30, "Chanel 3"},
    {1004, K::ComboBox, 135, 175, 130, 30, ""},
    {1019, K::PushButton, 270, 175, 50, 30, "Listen"},
    {60003, K::Label, 25, 210, 100, 30, "Chanel 4"},
    {1005, K::ComboBox, 135, 210, 130, 30, ""},
    {1020, K::PushButton, 270, 210, 50, 30, "Listen"},
    {60004, K::Label, 25, 245, 100, 30, "Chanel 5"},
    {1006, K::ComboBox, 135, 245, 130, 30, ""},
    {1021, K::PushButton, 270, 245, 50, 30, "Listen"},
    {60005, K::Label, 25, 280, 100, 30, "Chanel 6"},
    {1007, K::ComboBox, 135, 280, 130, 30, ""},
    {1022, K::PushButton, 270, 280, 50, 30, "Listen"},
    {60006, K::Label, 25, 315, 100, 30, "Chanel 7"},
    {1008, K::ComboBox, 135, 315, 130, 30, ""},
    {1023, K::PushButton, 270, 315, 50, 30, "Listen"},
    {60007, K::Label, 25, 350, 100, 30, "Chanel 8"},
    {1009, K::ComboBox, 135, 350, 130, 30, ""},
    {1024, K::PushButton, 270, 350, 50, 30, "Listen"},
    {60008, K::Label, 325, 105, 100, 30, "Chanel 9"},
    {1010, K::ComboBox, 435, 105, 130, 30, ""},
    {1025, K::PushButton, 570, 105, 50, 30, "Listen"},
    {60009, K::Label, 325, 140, 100, 30, "Chanel 10"},
    {1011, K::ComboBox, 435, 140, 130, 30, ""},
    {1026, K::PushButton, 570, 140, 50, 30, "Listen"},
    {60010, K::Label, 325, 175, 100, 30, "Chanel 11"},
    {1012, K::ComboBox, 435, 175, 130, 30, ""},
    {1027, K::PushButton, 570, 175, 50, 30, "Listen"},
    {60011, K::Label, 325, 210, 100, 30, "Chanel 12"},
    {1013, K::ComboBox, 435, 210, 130, 30, ""},
    {1028, K::PushButton, 570, 210, 50, 30, "Listen"},
    {60012, K::Label, 325, 245, 100, 30, "Chanel 13"},
    {1014, K::ComboBox, 435, 245, 130, 30, ""},
    {1029, K::PushButton, 570, 245, 50, 30, "Listen"},
    {60013, K::Label, 325, 280, 100, 30, "Chanel 14"},
    {1015, K::ComboBox, 435, 280, 130, 30, ""},
    {1030, K::PushButton, 570, 280, 50, 30, "Listen"},
    {60014, K::Label, 325, 315, 100, 30, "Chanel 15"},
    {1016, K::ComboBox, 435, 315, 130, 30, ""},
    {1031, K::PushButton, 570, 315, 50, 30, "Listen"},
    {60015, K::Label, 325, 350, 100, 30, "Chanel 16"},
    {1017, K::ComboBox, 435, 350, 130, 30, ""},
    {1032, K::PushButton, 570, 350, 50, 30, "Listen"},
    {2078, K::Static, 475, 393, 145, 37, ""},
    {2066, K::Static, 0, 0, 644, 464, ""},
};
// The settings dialogs: OK and a background under up to four keys on the slots of the small background.
constexpr TemplateControl SlotA(int id) {
    // Slots A and B form the upper row and C and D the lower one, with A and C on the left. The
    // four rectangles differ by a pixel or two in place and size, so one cannot be worked out from
    // another.
    return {id, K::Static, 12, 35, 145, 41, ""};
}
constexpr TemplateControl SlotB(int id) {
    return {id, K::Static, 161, 36, 145, 41, ""};
}
constexpr TemplateControl SlotC(int id) {
    return {id, K::Static, 10, 85, 146, 41, ""};
}
// This slot reaches x 306 and y 127, while kSmallOk starts at 302, 96, so the two overlap by 4
// pixels. The tables list the slot before kSmallOk, which puts the key on top in that strip.
constexpr TemplateControl SlotD(int id) {
    return {id, K::Static, 160, 87, 146, 40, ""};
}
// The OK place of the 346 by 144 dialogs; the 288 high ones have theirs at y 230 and spell it out.
constexpr TemplateControl kSmallOk{2067, K::Static, 302, 96, 41, 42, ""};
constexpr TemplateControl kSmallBackground{2066, K::Static, 0, 0, 346, 144, ""};

// Keys take slots A, B and D here, and slot C stays bare.
constexpr TemplateControl kTimerSet[] = {SlotB(2070), SlotA(2069), SlotD(2068), kSmallOk, kSmallBackground};
// Templates 120 and 747 both use this table, so a change to a key shows in both dialogs.
constexpr TemplateControl kCommonSetting[] = {SlotD(2071), SlotC(2070), SlotB(2069),
                                              SlotA(2068), kSmallOk,    kSmallBackground};
constexpr TemplateControl kFolderSetting[] = {SlotC(2070), SlotB(2069), SlotA(2068), kSmallOk,
                                              kSmallBackground};
constexpr TemplateControl kDisplaySetting[] = {SlotC(1703), SlotB(1702), SlotA(2068), kSmallOk,
                                               kSmallBackground};
// The ids run down the columns: 2144 and 2145 on the left, 2146 and 2147 on the right. In
// kCommonSetting they run along the rows.
constexpr TemplateControl kRingtoneSetting[] = {SlotD(2147), SlotC(2145), SlotB(2146),
                                                SlotA(2144), kSmallOk,    kSmallBackground};
// Ids 2069 and 2070 have changed places against kCommonSetting: here 2069 is the lower left key
// and 2070 the upper right one. The slot, not the id, tells where a key is.
constexpr TemplateControl kComposeModeSetting[] = {SlotD(2071), SlotC(2069), SlotB(2070),
                                                   SlotA(2068), kSmallOk,    kSmallBackground};
// The lower two keys have rectangles of their own, at 161, 85 and 12, 85, because slots D and C
// lie at 160, 87 and 10, 85.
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
// Ids have to be unique within one template, not across them: 2144 is a line edit here and a skin
// key in kRingtoneSetting.
constexpr TemplateControl kCopyright[] = {
    {60030, K::Label, 45, 58, 250, 22, "Title"},
    {2143, K::LineEdit, 45, 82, 250, 26, ""},
    {60031, K::Label, 45, 138, 250, 22, "Copyright"},
    {2144, K::LineEdit, 45, 162, 250, 26, ""},
    {2067, K::Static, 302, 230, 41, 42, ""},
    {2066, K::Static, 0, 0, 346, 288, ""},
};
// The text stands between the title and the frame along the bottom edge, clear of both.
constexpr TemplateControl kMelodyMailText[] = {
    {2082, K::TextEdit, 40, 86, 250, 50, ""},
    {2068, K::Static, 22, 45, 298, 38, ""},
    kSmallOk,
    kSmallBackground,
};

// The editor pages place their keys themselves, from the tables of their buttons; the template
// gives only the order, which keeps an edit square above the style slot it lies in.
constexpr TemplateControl Placeholder(int id) {
    return {id, K::Static, 0, 0, 0, 0, ""};
}

constexpr auto kStyleSelection = [] {
    // The size must equal the number of controls added: 24 from 1421 to 1444, 28 from 2050 to 2077
    // and 2 at the end make 54. With a larger size, zeroed controls of id 0 would be left at the
    // end; with a smaller one, the constant would not compile.
    std::array<TemplateControl, 54> controls{};
    size_t n = 0;
    // These ids go in first so that they lie above the ones from 2050 on.
    for (int id = 1421; id <= 1444; ++id)
        controls[n++] = Placeholder(id);
    for (int id = 2050; id <= 2077; ++id)
        controls[n++] = Placeholder(id);
    // The last two lie beneath all the others, 2049 lowest.
    controls[n++] = Placeholder(1445);
    controls[n++] = Placeholder(2049);
    return controls;
}();

// The sequence is the stacking order, so it is not to be sorted by id: 2065 to 2067 stand above
// 2062 and 2063.
constexpr TemplateControl kStyleDefinition[] = {
    Placeholder(2050), Placeholder(2054), Placeholder(2055), Placeholder(2056), Placeholder(2057),
    Placeholder(2058), Placeholder(2059), Placeholder(2060), Placeholder(2061), Placeholder(2065),
    Placeholder(2066), Placeholder(2067), Placeholder(2062), Placeholder(2063), Placeholder(2078),
    Placeholder(1445), Placeholder(2049),
};

constexpr auto kMelodyStructure = [] {
    // 2050, the 21 ids from 2064 to 2084, the 10 from 2054 to 2063 and 2049 make 33.
    std::array<TemplateControl, 33> controls{};
    size_t n = 0;
    controls[n++] = Placeholder(2050);
    for (int id = 2064; id <= 2084; ++id)
        controls[n++] = Placeholder(id);
    // The lower ids follow the higher ones on purpose of stacking: 2064 to 2084 lie above these.
    for (int id = 2054; id <= 2063; ++id)
        controls[n++] = Placeholder(id);
    controls[n++] = Placeholder(2049);
    return controls;
}();

// An up-down control and its edit are one spin box here, over both their places.
constexpr TemplateControl kNoteRange[] = {
    {2110, K::Label, 10, 40, 100, 30, "Lower"},
    {2112, K::SpinEdit, 120, 40, 120, 30, ""},
    {2111, K::Label, 10, 80, 100, 30, "Upper"},
    {2113, K::SpinEdit, 120, 80, 120, 30, ""},
    kSmallOk,
    kSmallBackground,
};

// The ids of a row do not follow from the column: the third column is 1845 and the fourth 1844.
// The loop below reads this table, the next one and the column numbers with one index, so all
// three need 8 entries.
constexpr int kMelodyTableRow1[] = {1841, 1843, 1845, 1844, 1846, 1847, 1848, 1849};
constexpr int kMelodyTableRow2[] = {1842, 1857, 1858, 1859, 1860, 1861, 1862, 1863};
constexpr const char* kColumnNumbers[] = {"1", "2", "3", "4", "5", "6", "7", "8"};
constexpr auto kMelodyTable = [] {
    // One placeholder, 4 check boxes, 8 columns of 3 controls and a last placeholder make 30.
    std::array<TemplateControl, 30> controls{};
    size_t n = 0;
    controls[n++] = Placeholder(2050);
    controls[n++] = {1850, K::CheckBox, 340, 70, 290, 30, "Adjust the first note to chord"};
    controls[n++] = {1852, K::CheckBox, 340, 110, 290, 30, "Adjust long note to chord"};
    controls[n++] = {1853, K::CheckBox, 340, 150, 290, 30, "Don't continue disonant"};
    controls[n++] = {1854, K::CheckBox, 340, 190, 290, 30, "Adjust the last note to chord"};
    for (int i = 0; i < 8; ++i) {
        // Columns are 30 wide and 40 apart: the first starts at x 20, and the last at 300 and ends
        // at 330, just before the check boxes at 340.
        const int x = 20 + 40 * i;
        // The number labels take the ids 2102 to 2109. Below them the upper bar covers y 110 to
        // 230 and the lower one 250 to 350.
        controls[n++] = {2102 + i, K::Label, x, 70, 30, 30, kColumnNumbers[i]};
        controls[n++] = {kMelodyTableRow1[i], K::VScrollBar, x, 110, 30, 120, ""};
        controls[n++] = {kMelodyTableRow2[i], K::VScrollBar, x, 250, 30, 100, ""};
    }
    controls[n++] = Placeholder(2049);
    return controls;
}();

// The upper list ends at x 235, before the button at 242, and both rows end at 298, clear of
// kSmallOk at 302. Id 1038 is a button here but a label in kChannelRole.
constexpr TemplateControl kPatternChoice[] = {
    {2064, K::ComboBox, 45, 40, 190, 26, ""},
    {1038, K::PushButton, 242, 40, 56, 26, "Listen"},
    {2152, K::Label, 45, 80, 90, 26, "Note Range"},
    {2065, K::ComboBox, 140, 80, 158, 26, ""},
    kSmallOk,
    kSmallBackground,
};

// Just the order counts here, as the rectangles are empty: 2050 is topmost and 2049 lowest.
constexpr TemplateControl kChordInput[] = {
    Placeholder(2050), Placeholder(2063), Placeholder(2061), Placeholder(2062),
    Placeholder(2059), Placeholder(2060), Placeholder(2056), Placeholder(2057),
    Placeholder(2058), Placeholder(2054), Placeholder(2055), Placeholder(2049),
};

// The harmony and rhythm pages: OK, the arrows over the boxes they lie in, the section bars.
constexpr auto kDefinitionPage = [] {
    // The parts are 1 for 2050, 12 from 2064 to 2075, 9 from 2054 to 2062, 3 from 1445 to 1447 and
    // 1 for 2049, which make 26. Templates 292 and 297 share the result.
    std::array<TemplateControl, 26> controls{};
    size_t n = 0;
    controls[n++] = Placeholder(2050);
    // These come before 2054 to 2062 so that an arrow is not hidden by the box it lies in.
    for (int id = 2064; id <= 2075; ++id)
        controls[n++] = Placeholder(id);
    for (int id = 2054; id <= 2062; ++id)
        controls[n++] = Placeholder(id);
    for (int id = 1445; id <= 1447; ++id)
        controls[n++] = Placeholder(id);
    controls[n++] = Placeholder(2049);
    return controls;
}();

// The grid editor places its grid controls by the step count of the style.
constexpr TemplateControl kPatternSetting[] = {
    {2065, K::ComboBox, 400, 40, 200, 26, ""},
    {1952, K::CheckBox, 10, 330, 300, 30, "Make stroke like guitar stroke?"},
    {1953, K::CheckBox, 320, 330, 300, 30, "Continue pattern to next chord?"},
    Placeholder(2052),
    Placeholder(2051),
    Placeholder(2053),
    Placeholder(2067),
    Placeholder(2068),
    Placeholder(2050),
    Placeholder(2055),
    Placeholder(2054),
    Placeholder(2066),
};

// The labels end at y 60, where the lists begin, and share their columns: x 130 to 230 and 240 to
// 340.
constexpr TemplateControl kChordEdit[] = {
    {1538, K::Label, 130, 30, 100, 30, "Root Note"},
    {1539, K::Label, 240, 30, 100, 30, "Chord"},
    {2064, K::ComboBox, 130, 60, 100, 26, ""},
    {2065, K::ComboBox, 240, 60, 100, 26, ""},
    kSmallOk,
    kSmallBackground,
};

// The song editor's tool dialogs: a placeholder per command button, OK and the background.
constexpr TemplateControl kAdjustment[] = {Placeholder(2154), Placeholder(2155), kSmallOk, kSmallBackground};
constexpr TemplateControl kEditChord[] = {Placeholder(2156), Placeholder(2157), Placeholder(1161), kSmallOk,
                                          kSmallBackground};
constexpr TemplateControl kCopyPaste[] = {Placeholder(1472), Placeholder(1473), Placeholder(2160), kSmallOk,
                                          kSmallBackground};
constexpr TemplateControl kEditMelody[] = {Placeholder(2157), Placeholder(2158), Placeholder(2159),
                                           Placeholder(2068), kSmallOk, kSmallBackground};
// Id 2101 is a placeholder here, while in kChoiceCheck it is a check box; a lookup by id depends
// on the template in use.
constexpr TemplateControl kRichness[] = {Placeholder(2101), Placeholder(1161), kSmallOk, kSmallBackground};

// The element type and count are deduced from the rows, so a new dialog needs just its row. Its
// size should match the last control of its table where that has a rectangle, such as 346 by 144
// for kSmallBackground. An id must not occur twice, since the search stops at the first match.
constexpr std::array kTemplates = {
    DialogTemplate{125, "ZEP", 400, 210, kMainPanel},
    DialogTemplate{298, "", 346, 144, kListChoice},
    DialogTemplate{763, "", 346, 144, kNumberPair},
    DialogTemplate{764, "", 346, 288, kTwoChoice},
    DialogTemplate{774, "", 346, 288, kThreeChoice},
    DialogTemplate{710, "Voicing", 346, 144, kChoiceCheck},
    DialogTemplate{130, "Chanel Role", 644, 464, kChannelRole},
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
    DialogTemplate{258, "Music Style Selection", 644, 464, kStyleSelection},
    DialogTemplate{274, "Music Style Definition", 644, 464, kStyleDefinition},
    DialogTemplate{636, "Instrument", 346, 288, kInstrument},
    DialogTemplate{285, "Melody Structure", 644, 464, kMelodyStructure},
    DialogTemplate{711, "Note Range", 346, 144, kNoteRange},
    DialogTemplate{216, "Melody Table", 644, 464, kMelodyTable},
    DialogTemplate{712, "Harmony Pattern", 346, 144, kPatternChoice},
    DialogTemplate{153, "Chord Input", 644, 464, kChordInput},
    DialogTemplate{292, "Harmony Definition", 644, 464, kDefinitionPage},
    DialogTemplate{297, "Rhythm Definition", 644, 464, kDefinitionPage},
    DialogTemplate{223, "Harmony Pattern Setting", 644, 464, kPatternSetting},
    DialogTemplate{152, "Chord Edit", 346, 144, kChordEdit},
    DialogTemplate{769, "Adjustment", 346, 144, kAdjustment},
    DialogTemplate{770, "Edit Chord", 346, 144, kEditChord},
    DialogTemplate{772, "Copy and Paste", 346, 144, kCopyPaste},
    DialogTemplate{249, "Edit Melody", 346, 144, kEditMelody},
    DialogTemplate{773, "Richness", 346, 144, kRichness},
    DialogTemplate{751, "Copyright Information", 346, 288, kCopyright},
    DialogTemplate{667, "Melody Mail", 346, 144, kMelodyMailText},
};

} // namespace

// The rows are in no order of id, so the search is linear: 710 is found at the sixth row. The
// result points into the table itself, so the caller must not delete it.
const DialogTemplate* FindDialogTemplate(int id) {
    for (const DialogTemplate& t : kTemplates)
        if (t.id == id)
            return &t;
    // The span is a temporary but does not own its elements, so the pointer lasts as long as the
    // table behind it. An id that kTemplates also has would not be reached here.
    for (const DialogTemplate& t : StyleToolTemplates())
        if (t.id == id)
            return &t;
    if (id == kVoiceSelectionTemplate)
        return &VoiceSelectionTemplate();
    return nullptr;
}

} // namespace zep
