#pragma once

#include <QCoreApplication>
#include <QCursor>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>
#include <gtest/gtest.h>

#include <filesystem>

namespace zep::test {

// A file dragged over the panel as a file manager drags it with Shift held: offering a copy and a
// move, and proposing the move. Each step gives what the drag source is told: the panel's action, or
// IgnoreAction where it did not take the step. The steps go through the application as Qt's own
// drag handling sends them: a move or a drop reaches the panel only after it took the enter, and a
// move starts from the last answer.
class PanelDrag {
public:
    PanelDrag(QWidget& panel, const std::filesystem::path& file,
              Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction)
        : panel_(panel), offered_(offered) {
        data_.setUrls({QUrl::fromLocalFile(QString::fromStdString(file.string()))});
    }
    // Text dragged over the panel, no file.
    struct Text {
        QString text;
    };
    PanelDrag(QWidget& panel, const Text& text, Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction)
        : panel_(panel), offered_(offered) {
        data_.setText(text.text);
    }
    PanelDrag(const PanelDrag&) = delete;
    PanelDrag& operator=(const PanelDrag&) = delete;
    // A drag the test did not end moves away, so that the application keeps no target of it.
    ~PanelDrag() {
        if (!ended_)
            Leave(false);
    }

    Qt::DropAction Enter() {
        QDragEnterEvent enter(kPoint, offered_, &data_, Qt::LeftButton, Qt::ShiftModifier);
        ExpectAMoveProposed(enter);
        QCoreApplication::sendEvent(&panel_, &enter);
        return told_ = Told(enter);
    }

    Qt::DropAction Move() {
        QDragMoveEvent move(kPoint, offered_, &data_, Qt::LeftButton, Qt::ShiftModifier);
        ExpectAMoveProposed(move);
        if (told_ != Qt::IgnoreAction) {
            move.setDropAction(told_);
            move.accept();
        }
        QCoreApplication::sendEvent(&panel_, &move);
        return told_ = Told(move);
    }

    Qt::DropAction Drop() {
        ended_ = true;
        QDropEvent drop(QPointF(kPoint), offered_, &data_, Qt::LeftButton, Qt::ShiftModifier);
        ExpectAMoveProposed(drop);
        QCoreApplication::sendEvent(&panel_, &drop);
        return Told(drop);
    }

    // Let go over the panel where it refused the drag, or moved away from the panel.
    void Leave(bool overThePanel) {
        ended_ = true;
        QCursor::setPos(panel_.mapToGlobal(overThePanel ? kPoint : QPoint(-100, -100)));
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(&panel_, &leave);
    }

private:
    static constexpr QPoint kPoint{200, 100};

    void ExpectAMoveProposed(const QDropEvent& event) const {
        if (offered_ & Qt::MoveAction) {
            EXPECT_EQ(event.proposedAction(), Qt::MoveAction);
        }
    }
    static Qt::DropAction Told(const QDropEvent& event) {
        return event.isAccepted() ? event.dropAction() : Qt::IgnoreAction;
    }

    QWidget& panel_;
    Qt::DropActions offered_;
    QMimeData data_;
    Qt::DropAction told_ = Qt::IgnoreAction;
    bool ended_ = false;
};

} // namespace zep::test
