/*
 * Builds at compile time the control lists of the style tool dialogs and the table that gives each
 * list its dialog number, title and pixel size. A control either carries its rectangle here or has
 * an all-zero one, because the page that uses it does the placing. The 346-wide dialogs take their
 * OK and background from a small or a tall pair, while the 644 by 464 ones hold placeholders for
 * theirs. StyleToolTemplates hands out a view of the finished table, which lasts for the whole
 * run.
 */
#include "skin/DialogTemplates.h"

#include <array>

namespace zep {

namespace {

using K = ControlKind;

// The small pair belongs to dialogs 144 high, the tall pair to those 288 high. Each background
// covers its dialog from 0, 0 to the full size, so changing a height in kTemplates means changing
// the pair in that dialog's list too. The OK ends at 343, 138 in the small dialog and at 343, 272
// in the tall one, just inside the edges.
constexpr TemplateControl kSmallOk{2067, K::Static, 302, 96, 41, 42, ""};
constexpr TemplateControl kSmallBackground{2066, K::Static, 0, 0, 346, 144, ""};
constexpr TemplateControl kTallOk{2067, K::Static, 302, 230, 41, 42, ""};
constexpr TemplateControl kTallBackground{2066, K::Static, 0, 0, 346, 288, ""};
// The rectangle is empty, so the control has no area until the page code gives it one.
constexpr TemplateControl Placeholder(int id) {
    return {id, K::Static, 0, 0, 0, 0, ""};
}

// The Tune Structure page places its keys from its own table.
constexpr auto kTuneStructure = [] {
    // The size is the sum of the steps below: 1 + 16 + 8 + 1 = 26. A number added without raising
    // it would write past the array, and since this runs at compile time the build would stop
    // there.
    std::array<TemplateControl, 26> controls{};
    size_t n = 0;
    controls[n++] = Placeholder(2050);
    for (int id : {2064, 2065, 2066, 2067, 2068, 2069, 2076, 2079, 2070, 2071, 2072, 2073, 2074, 2075, 2077, 2081})
        controls[n++] = Placeholder(id);
    for (int id = 2056; id <= 2063; ++id)
        controls[n++] = Placeholder(id);
    controls[n++] = Placeholder(2049);
    return controls;
}();

// An up-down control and its edit are one spin box here, over both their places.
constexpr TemplateControl kTempoBars[] = {
    {2092, K::Label, 10, 30, 90, 30, "Tempo"},
    {2064, K::ComboBox, 100, 32, 100, 26, ""},
    {1491, K::SpinEdit, 210, 30, 80, 30, ""},
    {2097, K::Label, 294, 30, 30, 30, "BPS"},
    {2095, K::Label, 10, 70, 90, 30, "Bars"},
    {1493, K::SpinEdit, 100, 70, 120, 30, ""},
    {2093, K::Label, 10, 110, 90, 30, "Length"},
    {1492, K::LineEdit, 100, 110, 50, 26, ""},
    {2094, K::Label, 156, 110, 50, 30, "Sec"},
    kSmallOk,
    kSmallBackground,
};

// Rows are 35 apart and reach x 290 at most. That keeps them left of the OK at 302, so the last
// row can run down to y 270 beside it.
constexpr TemplateControl kChordProgression[] = {
    {2064, K::ComboBox, 10, 30, 200, 26, ""},
    {2065, K::ComboBox, 10, 65, 200, 26, ""},
    {2098, K::CheckBox, 10, 100, 280, 30, "Fix Bass"},
    {2099, K::CheckBox, 10, 135, 280, 30, "Adjust To Scale"},
    {1794, K::CheckBox, 10, 170, 280, 30, "On Chord"},
    {2041, K::Label, 10, 205, 180, 30, "Pattern Length"},
    {2100, K::ComboBox, 190, 207, 100, 26, ""},
    {2038, K::Label, 10, 240, 180, 30, "Chord Length"},
    {2101, K::ComboBox, 190, 242, 100, 26, ""},
    kTallOk,
    kTallBackground,
};

// One octave of keys: the black keys above and between the white ones.
constexpr TemplateControl kScaleCustomize[] = {
    {1634, K::PushButton, 42, 60, 34, 60, "Db"},  {1635, K::PushButton, 82, 60, 34, 60, "Eb"},
    {1636, K::PushButton, 162, 60, 34, 60, "Gb"}, {1637, K::PushButton, 202, 60, 34, 60, "Ab"},
    {1638, K::PushButton, 242, 60, 34, 60, "Bb"}, {1626, K::PushButton, 20, 125, 38, 90, "C"},
    {1628, K::PushButton, 60, 125, 38, 90, "D"},  {1629, K::PushButton, 100, 125, 38, 90, "E"},
    {1630, K::PushButton, 140, 125, 38, 90, "F"}, {1631, K::PushButton, 180, 125, 38, 90, "G"},
    {1632, K::PushButton, 220, 125, 38, 90, "A"}, {1633, K::PushButton, 260, 125, 38, 90, "B"},
    kTallOk,
    kTallBackground,
};

// Only the top row uses the third column. A key there spans x 230 to 330, and in the rows at 70
// and 110 it would run into the OK, which starts at 302, 96.
constexpr TemplateControl kStyleOperation[] = {
    {1474, K::PushButton, 10, 30, 100, 30, "Mix"},
    {1473, K::PushButton, 120, 30, 100, 30, "Paste"},
    {1472, K::PushButton, 230, 30, 100, 30, "Copy"},
    {2125, K::PushButton, 10, 70, 100, 30, "Extract"},
    {2124, K::PushButton, 120, 70, 100, 30, "Wizard"},
    {2122, K::PushButton, 10, 110, 100, 30, "Save Param"},
    {2123, K::PushButton, 120, 110, 100, 30, "Load Param"},
    kSmallOk,
    kSmallBackground,
};

// A wizard page: its questions, its rows of word buttons and sliders, the wide OK and the page
// background. The pages place their controls themselves.
constexpr std::array<TemplateControl, 28> WizardPage() {
    std::array<TemplateControl, 28> controls{};
    size_t n = 0;
    controls[n++] = Placeholder(2067);
    for (int id = 1576; id <= 1579; ++id)
        controls[n++] = {id, K::Label, 0, 0, 0, 0, ""};
    controls[n++] = {1575, K::Label, 0, 0, 0, 0,
                     "Please, answer some questions to create a music style of your image."};
    // Row r owns the word buttons 3000 + 2r and 3001 + 2r and the slider 3100 + r, so row 5 has
    // 3010, 3011 and 3105. The captions start empty.
    for (int row = 0; row < 6; ++row) {
        controls[n++] = {3000 + 2 * row, K::PushButton, 0, 0, 0, 0, ""};
        controls[n++] = {3001 + 2 * row, K::PushButton, 0, 0, 0, 0, ""};
        controls[n++] = {3100 + row, K::Slider, 0, 0, 0, 0, ""};
    }
    controls[n++] = Placeholder(2066);
    return controls;
}
constexpr auto kWizardPage = WizardPage();

// The mixer draws its grid itself: its three keys and the background.
constexpr TemplateControl kMixer[] = {Placeholder(2050), Placeholder(2051), Placeholder(2052),
                                      Placeholder(2049)};

// Two columns of four checks, 40 apart. The right column ends at x 310, past the OK's left edge at
// 302, which works because its last row ends at y 180 and the OK starts at 230.
constexpr TemplateControl kDisplayTrack[] = {
    {2089, K::CheckBox, 10, 30, 150, 30, "Melody"},
    {1144, K::CheckBox, 10, 70, 150, 30, "Obligato"},
    {1145, K::CheckBox, 10, 110, 150, 30, "Harmony"},
    {1345, K::CheckBox, 10, 150, 150, 30, "Sub Harmony"},
    {1346, K::CheckBox, 160, 30, 150, 30, "Bass"},
    {1347, K::CheckBox, 160, 70, 150, 30, "Drum"},
    {1348, K::CheckBox, 160, 110, 150, 30, "Sub Drum"},
    {1349, K::CheckBox, 160, 150, 150, 30, "Environment"},
    kTallOk,
    kTallBackground,
};

// Laid out like the track checks but with five rows. The last one ends at y 220, 10 above the OK,
// so a sixth row in the right column would overlap it.
constexpr TemplateControl kDisplayItem[] = {
    {1153, K::CheckBox, 10, 30, 150, 30, "Volume"},
    {1154, K::CheckBox, 10, 70, 150, 30, "Reverb"},
    {1155, K::CheckBox, 10, 110, 150, 30, "Chorus"},
    {1156, K::CheckBox, 10, 150, 150, 30, "Brightness"},
    {1157, K::CheckBox, 10, 190, 150, 30, "Resonance"},
    {1158, K::CheckBox, 160, 30, 150, 30, "Attack"},
    {1159, K::CheckBox, 160, 70, 150, 30, "Decay"},
    {1160, K::CheckBox, 160, 110, 150, 30, "Release"},
    {1161, K::CheckBox, 160, 150, 150, 30, "Delay"},
    {1162, K::CheckBox, 160, 190, 150, 30, "Panpot"},
    kTallOk,
    kTallBackground,
};

// The knowledge-base editor and its two entry builders: the wide OK over the page background.
constexpr TemplateControl kWideOk = Placeholder(2067);
constexpr TemplateControl kPageBackground = Placeholder(2066);

// Two equal halves, the second 150 lower: a file name key with Add and Delete beside it, then the
// list. Both halves use the same captions, so only the numbers tell their keys apart.
constexpr TemplateControl kKnowledgeBase[] = {
    {1856, K::PushButton, 10, 70, 450, 30, "File Name"},
    {1859, K::PushButton, 470, 70, 80, 30, "Add"},
    {1860, K::PushButton, 560, 70, 80, 30, "Delete"},
    {1863, K::ListBox, 10, 110, 620, 100, ""},
    {1857, K::PushButton, 10, 220, 450, 30, "File Name"},
    {1861, K::PushButton, 470, 220, 80, 30, "Add"},
    {1862, K::PushButton, 560, 220, 80, 30, "Delete"},
    {1858, K::ListBox, 10, 260, 620, 100, ""},
    kWideOk,
    kPageBackground,
};

// Two chord pickers, from and to, and the rate.
constexpr TemplateControl kChordAddition[] = {
    {1871, K::Label, 20, 70, 120, 30, "Root"},
    {1483, K::ListBox, 20, 110, 120, 240, ""},
    {1872, K::Label, 150, 70, 130, 30, "Chord"},
    {1875, K::ListBox, 150, 110, 130, 240, ""},
    {1870, K::Label, 292, 215, 40, 30, "->"},
    {1873, K::Label, 340, 70, 120, 30, "Root"},
    {1876, K::ListBox, 340, 110, 120, 240, ""},
    {1874, K::Label, 470, 70, 130, 30, "Chord"},
    {1482, K::ListBox, 470, 110, 130, 240, ""},
    {1878, K::Label, 20, 370, 70, 30, "Rate"},
    {1129, K::SpinEdit, 90, 370, 100, 30, ""},
    kWideOk,
    kPageBackground,
};

// The eight empty labels form four rows of two: numbers count left to right, then down, so 1887 is
// the right label of the third row, at 540, 150. Control numbers are unique only within a dialog:
// 1878 is "Root" here but "Rate" in the chord addition, and 1482 is a list in both.
constexpr TemplateControl kResolutionPattern[] = {
    {1878, K::Label, 20, 70, 150, 30, "Root"},
    {1880, K::ListBox, 20, 110, 150, 200, ""},
    {1879, K::Label, 180, 70, 150, 30, "Chord"},
    {1482, K::ListBox, 180, 110, 150, 200, ""},
    {1881, K::PushButton, 340, 150, 90, 30, "Add ->"},
    {1882, K::Label, 440, 70, 90, 30, ""},
    {1883, K::Label, 540, 70, 90, 30, ""},
    {1884, K::Label, 440, 110, 90, 30, ""},
    {1885, K::Label, 540, 110, 90, 30, ""},
    {1886, K::Label, 440, 150, 90, 30, ""},
    {1887, K::Label, 540, 150, 90, 30, ""},
    {1888, K::Label, 440, 190, 90, 30, ""},
    {1889, K::Label, 540, 190, 90, 30, ""},
    kWideOk,
    kPageBackground,
};

// The three wizard entries share one control list under three dialog numbers, so a change in
// WizardPage reaches all of them.
constexpr std::array kTemplates = {
    DialogTemplate{278, "Tune Structure", 644, 464, kTuneStructure},
    DialogTemplate{707, "Tempo & Bars", 346, 144, kTempoBars},
    DialogTemplate{709, "Chord Progression", 346, 288, kChordProgression},
    DialogTemplate{158, "Scale Customize", 346, 288, kScaleCustomize},
    DialogTemplate{723, "Style Operation", 346, 144, kStyleOperation},
    DialogTemplate{155, "Style Wizard", 644, 464, kWizardPage},
    DialogTemplate{156, "Style Wizard", 644, 464, kWizardPage},
    DialogTemplate{157, "Style Wizard", 644, 464, kWizardPage},
    DialogTemplate{685, "Mixer", 644, 464, kMixer},
    DialogTemplate{694, "Display Track", 346, 288, kDisplayTrack},
    DialogTemplate{720, "Display Item", 346, 288, kDisplayItem},
    DialogTemplate{217, "Knowledge Base", 644, 464, kKnowledgeBase},
    DialogTemplate{220, "Chord Addition", 644, 464, kChordAddition},
    DialogTemplate{221, "Resolution Pattern", 644, 464, kResolutionPattern},
};

} // namespace

std::span<const DialogTemplate> StyleToolTemplates() {
    return kTemplates;
}

} // namespace zep
