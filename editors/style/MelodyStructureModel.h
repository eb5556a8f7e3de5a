#pragma once

#include "editors/common/OptionList.h"
#include "editors/common/ValueBoxPage.h"
#include "style/StyleData.h"

#include <span>
#include <string>

namespace zep {

// What the Melody Structure page edits: the voice, octave shift and melody words of one
// melody-type part of the current style, the melody (1) or the obligato (4).
class MelodyStructureModel : public ValueBoxModel {
public:
    enum Box {
        kInstrument,
        kVoicing,
        kAlgorithm,
        kEffect,
        kLowest,
        kHighest,
        kRhythm,
        kDisonant,
        kTension,
        kRestRate,
        kBoxCount
    };

    // A part other than the two shows message 0 and edits the melody.
    explicit MelodyStructureModel(int part);

    int Part() const { return part_; }
    void Step(int box, int step) override;
    void Choose(int box, EditorOpeners& openers) override;
    std::string ValueText(int box) const override;
    std::span<const int> OpeningOrder() const override;

private:
    PartParams& Params() const;
    void ChooseInstrument(EditorOpeners& openers);
    void ChooseVoicing(EditorOpeners& openers);
    void ChooseEffect(EditorOpeners& openers);
    void ChooseRhythm(EditorOpeners& openers);
    void ChooseFromUpperList(const char* title, const OptionList& list, int32_t& word,
                             EditorOpeners& openers);

    int part_;
};

} // namespace zep
