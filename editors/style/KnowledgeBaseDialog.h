#pragma once

#include "editors/style/KnowledgeBaseModel.h"
#include "skin/SkinDialog.h"

class QListWidget;
class QPushButton;

namespace zep {

// The knowledge-base editor: the transitions and the cadences of the current style's two knowledge
// files as two lists, Add and Delete for each, a button per file that shows its path and chooses
// another file. OK writes the files back; it is the only way out.
class KnowledgeBaseDialog : public SkinDialog {
    Q_OBJECT
public:
    explicit KnowledgeBaseDialog(QWidget* parent = nullptr);

    QListWidget* List(KnowledgeList list) const;
    QPushButton* FileButton(KnowledgeList list) const;
    QPushButton* AddButton(KnowledgeList list) const;
    QPushButton* DeleteButton(KnowledgeList list) const;
    const KnowledgeBaseModel& Model() const { return model_; }

    void ChooseFile(KnowledgeList list);
    // Runs the list's entry builder and adds what it made.
    void Add(KnowledgeList list);
    void DeleteSelected(KnowledgeList list);
    void OnOK() override;

protected:
    void OnInitDialog() override;

private:
    void ShowList(KnowledgeList list);

    KnowledgeBaseModel model_;
};

} // namespace zep
