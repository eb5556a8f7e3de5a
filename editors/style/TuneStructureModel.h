#pragma once

#include "editors/common/ValueBoxPage.h"

#include <array>
#include <span>
#include <string>

namespace zep {

class OptionList;

// What the Tune Structure page edits: the current style's name, tempo, bars, key, time signature,
// scale, chord progression and basic beat.
class TuneStructureModel : public ValueBoxModel {
public:
    enum Box { kName, kTempo, kBars, kKey, kTimeSign, kScale, kChordStyle, kBasicBeat, kBoxCount };

    void Step(int box, int step) override;
    void Choose(int box, EditorOpeners& openers) override;
    std::string ValueText(int box) const override;
    std::span<const int> OpeningOrder() const override;

    void StepTempo(int step);
    void StepBars(int step);
    void StepKey(int step);
    void StepTimeSign(int step);
    void StepScale(int step);
    void StepChordStyle(int step);
    void StepBasicBeat(int step);

    // The style's own progression in the chord grid: 64 beats, and the bars that make them.
    static void EditCustomChordProgression(EditorOpeners& openers);

private:
    void ChooseKey(EditorOpeners& openers);
    void ChooseTimeSign(EditorOpeners& openers);
    void ChooseScale(EditorOpeners& openers);
    void ChooseChordProgression(EditorOpeners& openers);
    void ChooseBasicBeat(EditorOpeners& openers);
    void SetText(int box, const char* text) { texts_[static_cast<size_t>(box)] = text; }

    std::array<std::string, kBoxCount> texts_;
};

} // namespace zep
