#include "skin/SkinBitmaps.h"

#include <algorithm>
#include <map>
#include <vector>

namespace zep {

namespace {

struct Rect {
    int left, right, top, bottom;
};

// Every place a dialog draws a bitmap. A bitmap is copied from its origin and cut by the control it
// lands on, so an id drawn on rectangles of different sizes gets the smallest: on the larger ones a
// strip of the background shows beside it, where a larger face would lose its edges.
class ArtList {
public:
    void Add(int id, int width, int height, SkinFace face, bool pressed, SkinGlyph glyph = SkinGlyph::None) {
        auto [it, fresh] = rows_.try_emplace(id, SkinArtSpec{id, width, height, face, pressed, glyph});
        if (!fresh) {
            it->second.width = std::min(it->second.width, width);
            it->second.height = std::min(it->second.height, height);
        }
    }
    void Pair(int normal, int pressed, Rect r, SkinFace face, SkinGlyph glyph = SkinGlyph::None) {
        Add(normal, r.right - r.left, r.bottom - r.top, face, false, glyph);
        Add(pressed, r.right - r.left, r.bottom - r.top, face, true, glyph);
    }
    std::vector<SkinArtSpec> Finish() {
        std::vector<SkinArtSpec> out;
        for (auto& [id, spec] : rows_) {
            if (spec.face == SkinFace::ValueKey)
                spec.window = ValueWindow(spec);
            out.push_back(spec);
        }
        return out;
    }

    // A panel key that reaches below the top of the label strip shows the strip in those rows.
    void Foot(int id, int bottom) { rows_.at(id).stripRows = std::max(0, bottom - kPanelLabelTop); }

    // The value windows follow where each family of dialogs writes its value texts.
    enum class Window { LowerHalf, Inset, Voice };
    void SetWindow(int id, Window kind) { windows_[id] = kind; }

private:
    QRect ValueWindow(const SkinArtSpec& s) const {
        auto it = windows_.find(s.id);
        const Window kind = it == windows_.end() ? Window::LowerHalf : it->second;
        switch (kind) {
        case Window::Inset:
            return QRect(45, 50, s.width - 85, s.height - 58);
        case Window::Voice:
            return QRect(6, s.height / 2 + 5, s.width - 12, s.height - s.height / 2 - 10);
        case Window::LowerHalf:
            break;
        }
        return QRect(34, s.height / 2 + 2, s.width - 68, s.height - s.height / 2 - 6);
    }

    std::map<int, SkinArtSpec> rows_;
    std::map<int, Window> windows_;
};

std::vector<SkinArtSpec> BuildTable() {
    ArtList art;
    using F = SkinFace;
    using G = SkinGlyph;

    // Main panel.
    art.Add(726, 400, 210, F::PanelBackground, false);
    // The bottom row stands on the strip its names are printed on.
    auto bottomKey = [&art](int normal, int pressed, Rect r, SkinFace face, SkinGlyph glyph = G::None) {
        art.Pair(normal, pressed, r, face, glyph);
        art.Foot(normal, r.bottom);
        art.Foot(pressed, r.bottom);
    };
    bottomKey(739, 202, {168, 301, 168, 199}, F::Key, G::Note);
    bottomKey(675, 674, {99, 231, 166, 200}, F::Key, G::Play);
    bottomKey(684, 669, {241, 373, 167, 198}, F::Key);
    bottomKey(737, 204, {83, 167, 166, 201}, F::ArrowLeft);
    bottomKey(738, 203, {301, 387, 167, 198}, F::ArrowRight);
    art.Pair(742, 743, {315, 385, 34, 58}, F::Key);
    art.Pair(730, 728, {10, 78, 90, 118}, F::Key);
    art.Pair(731, 732, {10, 77, 63, 91}, F::Key);
    art.Pair(678, 736, {14, 74, 147, 203}, F::PowerKey);
    art.Pair(741, 740, {242, 312, 34, 59}, F::Key);
    art.Pair(733, 734, {10, 78, 117, 144}, F::Key);

    // Style selection: 24 slot buttons with their edit squares, the group stepper.
    art.Pair(393, 392, {475, 620, 393, 430}, F::Key);
    const int slotLeft[] = {26, 177, 327, 478}, slotRight[] = {168, 318, 469, 620};
    const int slotTop[] = {115, 159, 203, 248, 292, 341}, slotBottom[] = {154, 199, 243, 287, 332, 376};
    for (int s = 0; s < 24; ++s) {
        const int c = s % 4, r = s / 4;
        art.Pair(409 + s, 433 + s, {slotLeft[c], slotRight[c], slotTop[r], slotBottom[r]}, F::Key);
        art.Pair(s < 23 ? 481 + s : 506, 457 + s, {0, 28, 0, 28}, F::EditSquare);
    }
    art.Pair(713, 714, {28, 56, 66, 98}, F::ArrowLeft);
    art.Pair(716, 715, {284, 313, 66, 98}, F::ArrowRight);
    // The group's name is lit in amber, so it stands in a display window.
    art.Add(717, 228, 32, F::DisplayPlate, false);

    // Style definition: part voices, the four page launchers, the bottom row keys.
    const Rect voice[] = {{26, 172, 75, 141},   {177, 318, 75, 141}, {327, 469, 75, 141},
                          {478, 620, 75, 141},  {26, 172, 155, 230}, {177, 318, 155, 230},
                          {327, 469, 155, 230}, {478, 620, 155, 230}};
    for (int i = 0; i < 8; ++i) {
        art.Pair(511 + i, 523 + i, voice[i], F::ValueKey);
        art.SetWindow(511 + i, ArtList::Window::Voice);
        art.SetWindow(523 + i, ArtList::Window::Voice);
    }
    art.Pair(519, 531, {39, 159, 256, 372}, F::Key, G::Bars);
    art.Pair(520, 532, {190, 310, 256, 372}, F::Key, G::Note);
    art.Pair(521, 533, {336, 460, 256, 372}, F::Key, G::Chord);
    art.Pair(522, 535, {487, 611, 256, 372}, F::Key, G::Drum);
    art.Pair(696, 697, {27, 173, 392, 432}, F::Key);
    art.Pair(722, 721, {190, 332, 392, 431}, F::Key);
    art.Pair(722, 721, {190, 339, 392, 431}, F::Key);
    art.Pair(768, 767, {0, 100, 392, 432}, F::Key);

    // Tune and melody structure pages: eight value boxes in two columns, each with two arrows.
    const int boxNormal[] = {541, 542, 543, 578, 544, 579, 545, 581};
    const int boxPressed[] = {536, 585, 538, 582, 539, 583, 540, 584};
    const int boxTop[] = {58, 141, 221, 306}, boxBottom[] = {132, 212, 292, 376};
    const int arrowTop[] = {101, 181, 261, 345}, arrowBottom[] = {128, 212, 292, 372};
    for (int k = 0; k < 8; ++k) {
        const int c = k % 2, r = k / 2;
        art.Pair(boxNormal[k], boxPressed[k], {c ? 327 : 26, c ? 620 : 318, boxTop[r], boxBottom[r]},
                 F::ValueKey);
        art.Pair(546 + k, 562 + k, {c ? 332 : 31, c ? 358 : 57, arrowTop[r], arrowBottom[r]}, F::ArrowLeft);
        art.Pair(554 + k, 570 + k, {c ? 589 : 287, c ? 615 : 314, arrowTop[r], arrowBottom[r]},
                 F::ArrowRight);
    }
    // The melody page's narrow range boxes reuse arrows at other widths.
    art.Pair(589, 590, {26, 170, 221, 292}, F::ValueKey);
    art.Pair(592, 591, {179, 318, 221, 292}, F::ValueKey);
    art.Pair(778, 779, {26, 170, 221, 292}, F::ValueKey);
    art.Pair(780, 781, {179, 318, 221, 292}, F::ValueKey);
    art.Pair(550, 566, {21, 57, 261, 292}, F::ArrowLeft);
    art.Pair(550, 566, {173, 202, 261, 292}, F::ArrowLeft);
    art.Pair(552, 568, {21, 57, 345, 372}, F::ArrowLeft);
    art.Pair(558, 574, {148, 178, 261, 292}, F::ArrowRight);
    art.Pair(558, 574, {298, 332, 261, 292}, F::ArrowRight);
    art.Pair(560, 576, {298, 332, 345, 372}, F::ArrowRight);

    // Harmony and rhythm definition pages: three rows of a title and two value boxes.
    const int rowTop[] = {79, 186, 292}, titleBottom[] = {124, 230, 336}, valueBottom[] = {159, 261, 367};
    const int arrowRowTop[] = {124, 230, 336}, arrowRowBottom[] = {154, 260, 367};
    for (int r = 0; r < 3; ++r) {
        art.Pair(594 + 3 * r, 615 + 3 * r, {17, 190, rowTop[r], titleBottom[r]}, F::NamePlate);
        for (int v = 0; v < 2; ++v) {
            const int normal = 595 + 3 * r + v, pressed = 616 + 3 * r + v;
            art.Pair(normal, pressed, {v ? 416 : 203, v ? 620 : 407, rowTop[r], valueBottom[r]}, F::ValueKey);
            art.SetWindow(normal, ArtList::Window::Inset);
            art.SetWindow(pressed, ArtList::Window::Inset);
            const int a = 2 * r + v;
            art.Pair(603 + a, 624 + a, {v ? 420 : 208, v ? 446 : 234, arrowRowTop[r], arrowRowBottom[r]},
                     F::ArrowLeft);
            art.Pair(609 + a, 630 + a, {v ? 589 : 380, v ? 620 : 407, arrowRowTop[r], arrowRowBottom[r]},
                     F::ArrowRight);
        }
    }

    // Mixer.
    art.Add(686, 644, 464, F::MixerBackground, false, G::Knob);
    art.Pair(689, 690, {505, 620, 401, 434}, F::Key);
    art.Pair(692, 693, {33, 148, 403, 435}, F::Key);
    art.Pair(718, 719, {155, 275, 403, 434}, F::Key);

    // The small dialogs: background, OK, label plate and the four slots of the settings dialogs.
    art.Add(394, 346, 144, F::SmallBackground, false);
    // Not one of the program's bitmaps: the field under the Timer Set dialog's current time.
    art.Add(kTimePlateBitmap, 140, 22, F::TextPlate, false);
    art.Pair(396, 397, {302, 343, 96, 138}, F::Key);
    art.Pair(398, 399, {22, 320, 45, 83}, F::NamePlate);
    art.Pair(753, 755, {12, 157, 35, 76}, F::Key);
    art.Pair(756, 757, {161, 306, 36, 77}, F::Key);
    art.Pair(758, 759, {10, 156, 85, 126}, F::Key);
    art.Pair(760, 761, {160, 306, 87, 127}, F::Key);
    art.Pair(760, 761, {161, 306, 85, 126}, F::Key);

    // Shared backgrounds and the section bars of the editor pages.
    art.Add(708, 346, 288, F::TallBackground, false);
    art.Add(272, 644, 464, F::PageBackground, false);
    art.Add(701, 610, 14, F::SectionBar, false);
    art.Add(702, 606, 10, F::SectionBar, false);
    art.Add(703, 592, 19, F::SectionBar, false);
    art.Add(704, 592, 14, F::SectionBar, false);
    return art.Finish();
}

} // namespace

std::span<const SkinArtSpec> SkinArtTable() {
    static const std::vector<SkinArtSpec> table = BuildTable();
    return table;
}

} // namespace zep
