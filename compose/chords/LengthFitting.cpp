/*
 * Brings a chord progression to the style's bar count by trial. A fitting step redraws the length
 * of at most one chord in the workspace's sections, joins the sections again and leaves the new
 * bar count for the next step to judge. The caller repeats the step with one counter per pass.
 * That counter opens the shorter lengths in 4/4, ends a pass that gets nowhere and lets 3/4 give
 * up sections.
 */
#include "compose/chords/LengthFitting.h"

#include "compose/chords/ChordAssembly.h"
#include "compose/shared/ComposeWorkspace.h"
#include "compose/shared/StyleOptions.h"
#include "music/common/Chance.h"
#include "style/StyleTable.h"

#include <algorithm>

namespace zep {

namespace {

constexpr int kGiveUpSteps = 1000;
constexpr int kStallSteps = 6;
constexpr int kTripleDropSectionsAfter = 500;

int StyleBars() {
    return std::clamp(CurrentStyle.tuneBars, kMinTuneBars, kMaxTuneBars);
}

bool FittingSkipped() {
    return CurrentStyle.chordLength == 1 || CurrentStyle.patternLength == kPatternLengthFixed ||
           CurrentStyle.progressionMethod == kChordMethodCustom;
}

void Reassemble() {
    // Has to follow a change to the sections: the steps compare composedBars, not the chords
    // themselves.
    Workspace.composedBars = AssembleChordList(Workspace.sectionChords) / BeatsPerBar();
}

// Offers every chord event of the sections to the change in order, until one takes it.
template <class Change> void ChangeFirstChord(Change change) {
    ComposeWorkspace& w = Workspace;
    int sections = std::clamp(w.sectionCount, 0, kMaxSections);
    // The draw is made anew for each chord offered, so a pass can end with nothing changed, and
    // earlier chords are the likelier to change.
    for (int k = 0; k < sections; ++k) {
        PartEventList& chords = w.sectionChords[static_cast<size_t>(k)];
        for (int i = 0; i < chords.Count(); ++i) {
            PartEvent& event = chords[i];
            if (event.kind == kPartEventChord && change(event.length))
                return;
        }
    }
}

} // namespace

TuneLengthWindow LengthWindowForStyle() {
    int bars = StyleBars();
    // For 16 bars this is 14 to 18; with the two closing bars added by Contains, 12 to 16 composed
    // bars pass.
    return {std::max(5, bars - 2), bars + 2};
}

int32_t HighestSectionPlayed() {
    const ComposeWorkspace& w = Workspace;
    int count = std::clamp(w.sectionOrderCount, 0, kSectionOrderLimit);
    // max_element returns the end of an empty range, which must not be read, hence the 0 for an
    // empty order.
    return count == 0 ? 0 : *std::max_element(w.sectionOrder.begin(), w.sectionOrder.begin() + count);
}

void ShortenOneChord(int counter) {
    ChangeFirstChord([counter](int32_t& a) {
        // From counter 4 a chord of 768 has equal chances: one in three becomes 192, half of the
        // rest 96, and one in three stays.
        if (a >= 384 && OneIn(3)) {
            a = 192;
            return true;
        }
        if (counter >= 4 && a >= 192 && OneIn(2)) {
            a = 96;
            return true;
        }
        return false;
    });
}

void LengthenOneChord(int counter) {
    ChangeFirstChord([counter](int32_t& a) {
        if (a < 384 && OneIn(3)) {
            a = 384;
            return true;
        }
        // Reached when the first draw misses too, so a chord of 192 can jump straight to 768.
        if (a < 768 && OneIn(3)) {
            a = 768;
            return true;
        }
        if (counter >= 4 && a < 192 && OneIn(2)) {
            a = 192;
            return true;
        }
        return false;
    });
}

void ShortenOneChordTriple() {
    ChangeFirstChord([](int32_t& a) {
        if (a > 575 && OneIn(3)) {
            a = 288;
            return true;
        }
        return false;
    });
}

void LengthenOneChordTriple() {
    ChangeFirstChord([](int32_t& a) {
        if (a < 288 && OneIn(3)) {
            a = 576;
            return true;
        }
        return false;
    });
}

int FitLengthStepQuadruple(int& counter) {
    if (FittingSkipped())
        return 1;
    int bars = StyleBars();
    int old = Workspace.composedBars;
    // A matching length does not stop the fitting; it leaves the chords alone and just uses up a
    // step.
    if (old == bars)
        return ++counter > kGiveUpSteps ? 1 : 0;
    if (old > bars)
        ShortenOneChord(counter);
    else
        LengthenOneChord(counter);
    Reassemble();
    // Early steps may miss by bad luck; from counter 6 an unchanged bar count ends the pass, with
    // the counter left as it is.
    if (Workspace.composedBars == old && counter >= kStallSteps)
        return 1;
    return ++counter > kGiveUpSteps ? 1 : 0;
}

int FitLengthStepTriple(int& counter) {
    if (FittingSkipped())
        return 1;
    int bars = StyleBars();
    ComposeWorkspace& w = Workspace;
    if (w.composedBars > bars) {
        // The sections beyond the count are neither fitted nor given a melody; the order still
        // plays them, the final section's cadence among them.
        if (counter > kTripleDropSectionsAfter && w.sectionCount > 2)
            --w.sectionCount;
        ShortenOneChordTriple();
        Reassemble();
    } else if (w.composedBars < bars) {
        LengthenOneChordTriple();
        Reassemble();
    }
    return ++counter > kGiveUpSteps ? 1 : 0;
}

} // namespace zep
