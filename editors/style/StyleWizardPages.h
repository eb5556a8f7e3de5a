#pragma once

#include "skin/SkinDialog.h"

#include <span>

class QSlider;
class QPushButton;

namespace zep {

// One slider row of a wizard page: the profile element it sets, its words for 0 and 20, its height.
struct WizardRow {
    int element;
    const char* zeroWord;
    const char* twentyWord;
    int y;
};

struct WizardQuestion {
    const char* label;
    const char* text;
};

// A page of the style wizard: word pairs over sliders that hold the profile's elements 0..20.
// Pages can only be left through OK, which stores the sliders and goes on to the next page.
class StyleWizardPage : public SkinDialog {
    Q_OBJECT
public:
    StyleWizardPage(int templateId, std::span<const WizardRow> rows, WizardQuestion question,
                    QWidget* parent = nullptr);

    int RowCount() const { return static_cast<int>(rows_.size()); }
    QSlider* Slider(int row) const;
    // The word that moves the row's slider to 20 (true) or to 0.
    QPushButton* Word(int row, bool twenty) const;
    void OnOK() override;

protected:
    void OnInitDialog() override;
    // After the sliders are stored: the next page, or the match.
    virtual void GoOn() = 0;
    // Page 1 starts from the current style's profile.
    virtual void PrepareProfile() {}
    void PlaceSecondQuestion(WizardQuestion question, int y);

private:
    std::span<const WizardRow> rows_;
    WizardQuestion question_;
};

class StyleWizardFeelingPage : public StyleWizardPage {
    Q_OBJECT
public:
    explicit StyleWizardFeelingPage(QWidget* parent = nullptr);

protected:
    void PrepareProfile() override;
    void GoOn() override;
};

class StyleWizardPlacePage : public StyleWizardPage {
    Q_OBJECT
public:
    explicit StyleWizardPlacePage(QWidget* parent = nullptr);

protected:
    void GoOn() override;
};

class StyleWizardPlayersPage : public StyleWizardPage {
    Q_OBJECT
public:
    explicit StyleWizardPlayersPage(QWidget* parent = nullptr);

protected:
    void OnInitDialog() override;
    void GoOn() override;
};

} // namespace zep
