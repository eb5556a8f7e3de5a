#pragma once

#include "skin/SkinDialog.h"

#include <array>

namespace zep {

// Where the lists of a labelled chooser go: a label plate above each list.
struct LabelledChoiceLayout {
    int templateId;
    std::array<int, 3> plateTops;
    std::array<int, 3> platePlaceholders;
    std::array<int, 3> listIds;
    std::array<int, 3> listTops;
};

// N labelled lists on the tall background; OK returns the positions chosen, -1 where none is.
class LabelledChoiceDialog : public SkinDialog {
public:
    LabelledChoiceDialog(const LabelledChoiceLayout& layout, int lists, QWidget* parent);

protected:
    void InitChoices(const char* caption, const int* selections, const char* const* const* lists,
                     const int* counts, const char* okCaption, const char* const* labels);
    void ReadChoices(int* selections) const;

private:
    const LabelledChoiceLayout& layout_;
    int lists_;
};

} // namespace zep
