#pragma once

#include "editors/song/ChordInputModel.h"
#include "skin/SkinDialog.h"

class QScrollBar;

namespace zep {

class ChordGridView;

// The Chord Input dialog: the chord grid of the style's progression (mode 1) or of the song of
// Edit mode (mode 2), with the commands under it.
class ChordInputDialog : public SkinDialog {
    Q_OBJECT
public:
    ChordInputDialog(int mode, EditSong* song, EditorOpeners& editors, SongEditorOpeners& songEditors,
                     QWidget* parent = nullptr);
    ~ChordInputDialog() override;

    ChordInputModel& Model() { return model_; }
    QScrollBar* ScrollBar() const { return scroll_; }
    // The beat under a point of the dialog, or -1.
    static int BeatAt(int x, int y);

    void PaintCaptionsOn(const QWidget* control, QPainter& painter) const override;
    void OnOK() override;

protected:
    void OnInitDialog() override;
    void OnPaint() override;
    void OnLButtonDown(int x, int y) override;
    void OnLButtonUp(int x, int y) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void Refresh();

    ChordInputModel model_;
    ChordGridView* grid_ = nullptr;
    QScrollBar* scroll_ = nullptr;
};

} // namespace zep
