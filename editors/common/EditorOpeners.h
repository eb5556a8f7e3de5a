#pragma once

#include <array>
#include <cstdint>

namespace zep {

struct ListChoiceParameters;
class OptionList;

// What the Instrument dialog offers: General MIDI programs and the extra voices by group, or one
// of the fixed lists of drum sets, sound effects and percussion.
enum class InstrumentFamily : int32_t { Instruments = 0, DrumSets = 1, SoundEffects = 2, Percussion = 3 };

// The pages and dialogs the Style Definition dialog launches.
enum class StylePage {
    TuneStructure,
    MelodyStructure,
    HarmonyDefinition,
    RhythmDefinition,
    Mixer,
    Operation
};

// The dialogs that write the current style themselves: those of the Tune Structure page, the
// style's own chord progression in the chord grid, and the style wizard.
enum class StyleDialog {
    TuneName,
    TempoBars,
    ChordProgression,
    ScaleCustomize,
    StyleChords,
    KnowledgeBase,
    Wizard
};

// The positions a list chooser answers with, -1 where nothing is chosen.
struct ListChoiceAnswer {
    int upper = -1;
    int lower = -1;
};

// The two- and three-list choosers: a caption, a label over each list and the positions they start
// at (-1 for none).
struct LabelledChoiceRequest {
    const char* caption = nullptr;
    int count = 2;
    std::array<const char*, 3> labels{};
    std::array<const OptionList*, 3> lists{};
    std::array<int, 3> selections{-1, -1, -1};
};

// One option of a list, chosen by its code, and an on/off check box beside it (1 is on).
struct CheckedChoice {
    int32_t value = 0;
    int32_t checked = 0;
};
struct CheckedChoiceRequest {
    const char* caption = nullptr;
    const char* checkText = nullptr;
    const OptionList* list = nullptr;
    CheckedChoice current;
};

// How one editor opens another. Each call runs the other editor to its end and gives back what the
// user chose; none can be cancelled. The program's dialogs stand behind it, tests put answers of
// their own.
class EditorOpeners {
public:
    virtual ~EditorOpeners() = default;

    // The voice chosen in the Instrument dialog opened on a voice of the family.
    virtual int32_t ChooseInstrument(InstrumentFamily family, int32_t voice) = 0;
    // The Style Definition dialog over the current style; a caption flag of 1 is the Tone
    // Definition mode, which offers only the voices and the mixer.
    virtual void DefineStyle(int captionFlag) = 0;
    // A page of the style definition over the current style; part is the part the Melody Structure
    // page edits.
    virtual void OpenStylePage(StylePage page, int part) = 0;
    // The pattern choice of one kind, written into the current style.
    virtual void ChoosePattern(int kind) = 0;
    // The custom pattern grid of one grid part of the current style.
    virtual void EditGrid(int gridEditMode) = 0;
    // The Create Drum dialog over the user's drum tables.
    virtual void CreateDrums() = 0;
    // The list chooser in mode 1 (upper list) or 2 (both lists).
    virtual ListChoiceAnswer ChooseFromList(const ListChoiceParameters& request, int mode) = 0;
    // The positions chosen in each list, -1 where nothing is chosen.
    virtual std::array<int, 3> ChooseFromLabelledLists(const LabelledChoiceRequest& request) = 0;
    // The code chosen (the current one when nothing is) and the check box.
    virtual CheckedChoice ChooseWithCheck(const CheckedChoiceRequest& request) = 0;
    // The melody detail dialogs, each writing the current style itself.
    virtual void EditNoteRange(int part) = 0;
    virtual void EditMelodyTable() = 0;
    // The Algo Strength dialog on a value: the value it ends with, the same one when cancelled.
    virtual int32_t ChooseAlgorithmStrength(int32_t value) = 0;
    virtual void RunStyleDialog(StyleDialog dialog) = 0;
};

} // namespace zep
