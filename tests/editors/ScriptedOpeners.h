#pragma once

#include "app/ListChoiceDialog.h"
#include "editors/common/EditorOpeners.h"

#include <deque>
#include <functional>
#include <utility>
#include <vector>

namespace zep::test {

// Openers that answer from a script and note every call; no dialog opens.
class ScriptedOpeners : public EditorOpeners {
public:
    struct InstrumentCall {
        InstrumentFamily family;
        int32_t voice;
    };

    // Answers of the Instrument dialog in turn; without one it answers the voice it was given.
    std::deque<int32_t> instrumentAnswers;
    std::vector<InstrumentCall> instruments;
    std::vector<int> definitions;
    std::vector<std::pair<StylePage, int>> pages;
    std::vector<int> patterns;
    std::vector<int> grids;
    // What the user does inside a Style Definition dialog or a page.
    std::function<void()> whileDefining;
    std::function<void(StylePage)> onPage;

    int32_t ChooseInstrument(InstrumentFamily family, int32_t voice) override {
        instruments.push_back({family, voice});
        if (instrumentAnswers.empty())
            return voice;
        const int32_t answer = instrumentAnswers.front();
        instrumentAnswers.pop_front();
        return answer;
    }
    void DefineStyle(int captionFlag) override {
        definitions.push_back(captionFlag);
        if (whileDefining)
            whileDefining();
    }
    void OpenStylePage(StylePage page, int part) override {
        pages.emplace_back(page, part);
        if (onPage)
            onPage(page);
    }
    void ChoosePattern(int kind) override { patterns.push_back(kind); }
    void EditGrid(int gridEditMode) override { grids.push_back(gridEditMode); }
    // Keeps what the list chooser was opened on.
    ListChoiceAnswer ChooseFromList(const ListChoiceParameters& request, int) override {
        return {request.upperChoice, request.lowerChoice};
    }
};

} // namespace zep::test
