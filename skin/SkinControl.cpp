/*
 * Paints a placeholder in two layers, the bitmap and then the captions its dialog keeps for it.
 * Show drops those captions, so they have to be drawn again after each new bitmap.
 */
#include "skin/SkinControl.h"

#include "skin/SkinDialog.h"

#include <QPainter>
#include <QPixmap>

namespace zep {

SkinControl::SkinControl(SkinDialog* owner, int controlId)
    : QWidget(owner), owner_(owner), controlId_(controlId) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SkinControl::Show(const QPixmap* bitmap) {
    shown_ = bitmap;
    // A bitmap covers what was drawn on the control before.
    owner_->ForgetCaptionsOn(this);
    update();
}

void SkinControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (shown_ && !shown_->isNull())
        painter.drawPixmap(0, 0, *shown_);
    owner_->PaintCaptionsOn(this, painter);
}

} // namespace zep
