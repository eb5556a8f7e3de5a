#pragma once

#include <QWidget>

namespace zep {

class ChordInputModel;

// Draws the grid's cells, the selection and the bar, beat and chord texts of the beats shown; the
// mouse passes through to the dialog.
class ChordGridView : public QWidget {
    Q_OBJECT
public:
    ChordGridView(const ChordInputModel& model, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const ChordInputModel& model_;
};

} // namespace zep
