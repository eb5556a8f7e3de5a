/*
 * Asks for a musical style on three dialogs in a row and ends by matching a style to the answers.
 * Each page shows part of the global StyleProfile as sliders between two opposite words. OK writes
 * the sliders back, then GoOn opens the next page from inside the handler, so the pages nest:
 * feeling, place, players. The last GoOn calls MatchStyleToProfile while the pages before it still
 * wait in theirs. The base class does the shared setup; a page brings its template, rows and
 * questions.
 */
#include "editors/style/StyleWizardPages.h"

#include "music/common/WaitCursorScope.h"
#include "skin/SkinBitmaps.h"
#include "style/StyleMatching.h"
#include "style/StyleProfile.h"

#include <QLabel>
#include <QPushButton>
#include <QSlider>

namespace zep {

namespace {

constexpr int kBackground = 2066;
constexpr int kOk = 2067;
constexpr int kInvitation = 1575;
constexpr int kQuestionLabel = 1576;
constexpr int kQuestionText = 1577;
constexpr int kSecondLabel = 1578;
constexpr int kSecondText = 1579;
// No page may have more rows than this: setup stops here, while OnOK reads a slider for every row.
constexpr int kTemplateRows = 6;
constexpr int kFirstWord = 3000;
constexpr int kFirstSlider = 3100;
constexpr int kPageBackground = 272;
constexpr int kTickFrequency = 5;

constexpr WizardRow kFeelingRows[] = {
    {kProfileTraditional, "Modern", "Traditional", 125}, {kProfileOrdinary, "Artistic", "Ordinaly", 170},
    {kProfileHumanLike, "Mechanical", "Human like", 215}, {kProfileHappy, "Sad", "Happy", 260},
    {kProfileActive, "Inert", "Active", 305},             {kProfileStable, "Chaotic", "Stable", 350},
};
constexpr WizardRow kPlaceRows[] = {
    {kProfileEastern, "Western", "Eastern", 125},
    {kProfileSouth, "North", "South", 170},
};
// Rows lie 45 apart, and 170 is left free here because the page puts its second question there.
constexpr WizardRow kPlayersRows[] = {
    {kProfileFull, "Solo", "Full", 125},
    {kProfileSolid, "Soft", "Solid", 215},
    {kProfileDistortion, "Natural", "Distortion", 260},
};

} // namespace

// The rows are kept as a view, not copied, so the array behind them must outlive the page; the
// ones used here are static.
StyleWizardPage::StyleWizardPage(int templateId, std::span<const WizardRow> rows, WizardQuestion question,
                                 QWidget* parent)
    : SkinDialog(templateId, parent), rows_(rows), question_(question) {}

QSlider* StyleWizardPage::Slider(int row) const {
    return row >= 0 && row < RowCount() ? ControlAs<QSlider>(kFirstSlider + row) : nullptr;
}

// Two ids per row, the 0 word first: row 2 has 3004 and 3005, with slider 3102. A row the page
// lacks gives null.
QPushButton* StyleWizardPage::Word(int row, bool twenty) const {
    return row >= 0 && row < RowCount() ? ControlAs<QPushButton>(kFirstWord + 2 * row + (twenty ? 1 : 0))
                                        : nullptr;
}

void StyleWizardPage::OnInitDialog() {
    InitSkin(this, 1);
    const int captions[] = {0};
    SetCaptionList(1, captions);
    SetBackground(SkinBitmap(kPageBackground), Control(kBackground), 644, 464);
    InitWideSkinButton(buttons[0], "OK", Control(kOk));
    MoveSkinButtons(1, buttons.data());
    // Has to come before the loop below, which reads StyleProfile into the sliders.
    PrepareProfile();

    Control(kQuestionText)->setGeometry(30, 58, 580, 23);
    ControlAs<QLabel>(kQuestionText)->setText(QString::fromUtf8(question_.text));
    Control(kQuestionLabel)->setGeometry(30, 91, 88, 22);
    ControlAs<QLabel>(kQuestionLabel)->setText(QString::fromUtf8(question_.label));
    Control(kInvitation)->setGeometry(123, 91, 486, 22);
    Control(kSecondLabel)->hide();
    Control(kSecondText)->hide();
    for (int row = 0; row < kTemplateRows; ++row) {
        QWidget* controls[] = {Control(kFirstWord + 2 * row), Control(kFirstWord + 2 * row + 1),
                               Control(kFirstSlider + row)};
        // Template rows beyond the page's own are hidden: the place page has two rows, so rows 2
        // to 5 go.
        if (row >= RowCount()) {
            for (QWidget* control : controls)
                control->hide();
            continue;
        }
        const WizardRow& entry = rows_[static_cast<size_t>(row)];
        QSlider* slider = Slider(row);
        slider->setRange(kProfileLowest, kProfileHighest);
        slider->setTickPosition(QSlider::NoTicks);
        slider->setTickInterval(kTickFrequency);
        // QSlider cuts a value outside its range to the nearer end, and OK would then store the
        // cut value.
        slider->setValue(StyleProfile[static_cast<size_t>(entry.element)]);
        slider->setGeometry(220, entry.y, 190, 33);
        QPushButton* zero = Word(row, false);
        zero->setText(QString::fromUtf8(entry.zeroWord));
        zero->setGeometry(50, entry.y, 160, 33);
        // With the slider as context, Qt drops the connection when the slider goes, so the
        // captured pointer is not used after that.
        connect(zero, &QPushButton::clicked, slider, [slider] { slider->setValue(kProfileLowest); });
        QPushButton* twenty = Word(row, true);
        twenty->setText(QString::fromUtf8(entry.twentyWord));
        twenty->setGeometry(430, entry.y, 160, 33);
        connect(twenty, &QPushButton::clicked, slider, [slider] { slider->setValue(kProfileHighest); });
    }
}

void StyleWizardPage::PlaceSecondQuestion(WizardQuestion question, int y) {
    Control(kSecondLabel)->setGeometry(30, y, 88, 22);
    ControlAs<QLabel>(kSecondLabel)->setText(QString::fromUtf8(question.label));
    Control(kSecondLabel)->show();
    Control(kSecondText)->setGeometry(123, y, 486, 22);
    ControlAs<QLabel>(kSecondText)->setText(QString::fromUtf8(question.text));
    Control(kSecondText)->show();
}

// The sliders are stored first because the next page or the match reads the profile. GoOn returns
// only when the later pages have closed, so the base's OnOK runs for the last page first.
void StyleWizardPage::OnOK() {
    for (int row = 0; row < RowCount(); ++row)
        StyleProfile[static_cast<size_t>(rows_[static_cast<size_t>(row)].element)] = Slider(row)->value();
    GoOn();
    SkinDialog::OnOK();
}

StyleWizardFeelingPage::StyleWizardFeelingPage(QWidget* parent)
    : StyleWizardPage(155, kFeelingRows, {"Question 1.", "What is the feeling of music to create?"}, parent) {}

void StyleWizardFeelingPage::PrepareProfile() {
    ComputeStyleProfile();
}

void StyleWizardFeelingPage::GoOn() {
    StyleWizardPlacePage next;
    next.exec();
}

StyleWizardPlacePage::StyleWizardPlacePage(QWidget* parent)
    : StyleWizardPage(156, kPlaceRows, {"Question 2.", "Where is the place?"}, parent) {}

void StyleWizardPlacePage::GoOn() {
    StyleWizardPlayersPage next;
    next.exec();
}

StyleWizardPlayersPage::StyleWizardPlayersPage(QWidget* parent)
    : StyleWizardPage(157, kPlayersRows, {"Question 3.", "How many players are there?"}, parent) {}

void StyleWizardPlayersPage::OnInitDialog() {
    // The base setup hides the second question's labels, so placing and showing them has to follow
    // it.
    StyleWizardPage::OnInitDialog();
    PlaceSecondQuestion({"Question 4.", "What is music instrument for melody like?"}, 170);
}

void StyleWizardPlayersPage::GoOn() {
    WaitCursorScope wait;
    MatchStyleToProfile();
}

} // namespace zep
