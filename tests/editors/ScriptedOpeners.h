#pragma once

#include "editors/common/EditorOpeners.h"
#include "skin/ListChoiceDialog.h"

#include <array>
#include <deque>
#include <functional>
#include <string>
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
    int drumCreations = 0;
    // Answers of the list choosers in turn; without one a chooser keeps what it was opened on.
    std::deque<ListChoiceAnswer> listAnswers;
    std::vector<std::string> listTitles;
    std::deque<std::array<int, 3>> labelledAnswers;
    std::vector<LabelledChoiceRequest> labelledRequests;
    std::deque<CheckedChoice> checkedAnswers;
    std::vector<CheckedChoiceRequest> checkedRequests;
    std::vector<int> noteRanges;
    int melodyTables = 0;
    std::vector<int32_t> strengthsAsked;
    std::deque<int32_t> strengthAnswers;
    std::vector<StyleDialog> styleDialogs;
    // What the user does inside a Style Definition dialog or a page.
    std::function<void()> whileDefining;
    std::function<void(StylePage)> onPage;
    std::function<void(StyleDialog)> onStyleDialog;
    // What the user chooses in a pattern chooser of a kind, draws in a grid, does in Create Drum.
    std::function<void(int)> onPattern;
    std::function<void(int)> onGrid;
    std::function<void()> onCreateDrums;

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
    void ChoosePattern(int kind) override {
        patterns.push_back(kind);
        if (onPattern)
            onPattern(kind);
    }
    void EditGrid(int gridEditMode) override {
        grids.push_back(gridEditMode);
        if (onGrid)
            onGrid(gridEditMode);
    }
    void CreateDrums() override {
        ++drumCreations;
        if (onCreateDrums)
            onCreateDrums();
    }
    ListChoiceAnswer ChooseFromList(const ListChoiceParameters& request, int) override {
        listTitles.emplace_back(request.windowTitle ? request.windowTitle : "");
        return Next(listAnswers, ListChoiceAnswer{request.upperChoice, request.lowerChoice});
    }
    std::array<int, 3> ChooseFromLabelledLists(const LabelledChoiceRequest& request) override {
        labelledRequests.push_back(request);
        return Next(labelledAnswers, request.selections);
    }
    CheckedChoice ChooseWithCheck(const CheckedChoiceRequest& request) override {
        checkedRequests.push_back(request);
        return Next(checkedAnswers, request.current);
    }
    void EditNoteRange(int part) override { noteRanges.push_back(part); }
    void EditMelodyTable() override { ++melodyTables; }
    int32_t ChooseAlgorithmStrength(int32_t value) override {
        strengthsAsked.push_back(value);
        return Next(strengthAnswers, value);
    }
    void RunStyleDialog(StyleDialog dialog) override {
        styleDialogs.push_back(dialog);
        if (onStyleDialog)
            onStyleDialog(dialog);
    }

private:
    template <class T> static T Next(std::deque<T>& answers, T otherwise) {
        if (answers.empty())
            return otherwise;
        T answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

} // namespace zep::test
