/*
 * Shows an InstrumentChoice in two combo boxes and hands back the voice it works out. A change of
 * group goes to the choice at once and refills the instrument list, while the instrument is read
 * from its list only in OnOK. Until then Voice() returns the voice the dialog was opened with.
 */
#include "editors/style/InstrumentDialog.h"

#include "skin/ChooserSupport.h"

#include <QComboBox>

namespace zep {

namespace {

constexpr int kGroupList = 2077;
constexpr int kInstrumentList = 1459;
const LabelledChoiceLayout kLayout{
    636, {45, 155, 0}, {2068, 2069, 0}, {kGroupList, kInstrumentList, 0}, {90, 203, 0}};

// The pointers borrow from the strings, so the vector passed in must outlive the result and stay
// unchanged; a temporary would leave them dangling.
std::vector<const char*> Pointers(const std::vector<std::string>& texts) {
    std::vector<const char*> pointers;
    for (const std::string& text : texts)
        pointers.push_back(text.c_str());
    return pointers;
}

} // namespace

InstrumentDialog::InstrumentDialog(InstrumentFamily family, int32_t voice, QWidget* parent)
    : LabelledChoiceDialog(kLayout, 2, parent), choice_(family, voice), voice_(voice) {}

QComboBox* InstrumentDialog::GroupList() const {
    return ControlAs<QComboBox>(kGroupList);
}

QComboBox* InstrumentDialog::InstrumentList() const {
    return ControlAs<QComboBox>(kInstrumentList);
}

void InstrumentDialog::OnInitDialog() {
    // The texts are held in named locals because the pointer arrays below refer to them until
    // InitChoices returns.
    const std::vector<std::string> groups = choice_.GroupTexts(), instruments = choice_.InstrumentTexts();
    const std::vector<const char*> groupTexts = Pointers(groups), instrumentTexts = Pointers(instruments);
    const char* const* lists[] = {groupTexts.data(), instrumentTexts.data()};
    const int counts[] = {static_cast<int>(groupTexts.size()), static_cast<int>(instrumentTexts.size())};
    const int selections[] = {choice_.Group(), choice_.Instrument()};
    const char* labels[] = {"Group", "Instrument"};
    InitChoices("Instrument", selections, lists, counts, "OK", labels);
    GroupList()->setEnabled(choice_.GroupsOffered());
    // Connected only after InitChoices, so that filling and selecting there does not reach
    // ChangeGroup, which would put the chosen instrument back to 0.
    connect(GroupList(), &QComboBox::currentIndexChanged, this, [this](int group) {
        choice_.ChangeGroup(group);
        FillInstruments();
    });
}

void InstrumentDialog::FillInstruments() {
    const std::vector<std::string> instruments = choice_.InstrumentTexts();
    const std::vector<const char*> texts = Pointers(instruments);
    FillChoiceList(InstrumentList(), texts.data(), static_cast<int>(texts.size()));
    SelectChoice(InstrumentList(), choice_.Instrument());
}

void InstrumentDialog::OnOK() {
    // Must come before Voice(), which would otherwise answer with the position set at opening or
    // by the last change of group.
    choice_.ChooseInstrument(InstrumentList()->currentIndex());
    voice_ = choice_.Voice();
    SkinDialog::OnOK();
}

} // namespace zep
