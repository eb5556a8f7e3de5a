#pragma once

#include "editors/common/EditorOpeners.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zep {

// What the Instrument dialog shows and answers. Instruments are chosen by group; the other
// families from one fixed list, with the group list holding only "---". A voice the family has no
// place for opens with nothing chosen, and without a choice the answer is the voice given.
class InstrumentChoice {
public:
    InstrumentChoice(InstrumentFamily family, int32_t voice);

    InstrumentFamily Family() const { return family_; }
    // The group list can be opened only for instruments.
    bool GroupsOffered() const { return family_ == InstrumentFamily::Instruments; }
    std::vector<std::string> GroupTexts() const;
    std::vector<std::string> InstrumentTexts() const;
    // The positions chosen, -1 for none.
    int Group() const { return group_; }
    int Instrument() const { return instrument_; }

    // A new group: its voices fill the instrument list, the first one chosen.
    void ChangeGroup(int group);
    void ChooseInstrument(int position);
    // The voice OK gives.
    int32_t Voice() const;

private:
    InstrumentFamily family_;
    int32_t given_;
    int group_ = -1;
    int instrument_ = -1;
};

} // namespace zep
