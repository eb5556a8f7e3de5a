/*
 * Paints the skin's bitmaps in code, one pixmap for each SkinArtSpec. DrawSkinArt prepares the
 * pixmap and painter, then picks a face function by spec.face; those build on shared pieces such
 * as brushed metal, bevels, grooves and screws. The helpers leave their pen and brush set in the
 * painter, so each one has to choose its own before drawing. The grain is seeded from the bitmap
 * id, which makes the result depend on the spec and not on the order in which bitmaps are drawn.
 */
#include "skin/SkinBitmaps.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cstdint>

namespace zep {

namespace {

// A private generator, so that the art is the same on every start and leaves the program's random
// sequence alone.
class Grain {
public:
    // The multiplier is odd, so different seeds give different states, and ids that lie next to
    // each other start far apart.
    explicit Grain(uint32_t seed) : state_(seed * 2654435761u + 1u) {}
    // Returns 0 to range - 1; range must be positive, since it is the divisor.
    int Next(int range) {
        state_ = state_ * 1664525u + 1013904223u;
        // The low eight bits are dropped because they repeat quickly in this kind of generator:
        // the lowest one simply alternates, so Next(2) would flip between 0 and 1. What remains is
        // below 2^24 and fits an int.
        return static_cast<int>((state_ >> 8) % static_cast<uint32_t>(range));
    }

private:
    uint32_t state_;
};

const QColor kChassisTop(0x3a, 0x3e, 0x43);
const QColor kChassisBottom(0x23, 0x26, 0x2a);
const QColor kEdgeDark(0x0e, 0x10, 0x12);
const QColor kKeyTop(0xe9, 0xee, 0xe2);
const QColor kKeyBottom(0xb3, 0xbd, 0xaa);
const QColor kLitTop(0xfb, 0xec, 0xbc);
const QColor kLitBottom(0xe9, 0xcc, 0x80);
const QColor kGlyphDark(0x2a, 0x40, 0x1c);
const QColor kAmber(0xff, 0xbf, 0x30);

// Lays a vertical gradient and scatters faint horizontal streaks over it, three for every two
// pixels of height: a plate 38 pixels high gets 57.
void BrushedMetal(QPainter& p, const QRectF& r, QColor top, QColor bottom, uint32_t seed) {
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(r, g);
    Grain grain(seed);
    const int lines = static_cast<int>(r.height() * 1.5);
    for (int i = 0; i < lines; ++i) {
        // Each streak takes five numbers from the generator, in the order y, x, length, tone,
        // opacity. Separate statements fix that order; swapping them would change every metal
        // surface. Heights are picked in sixteenths of a pixel, so streaks fall between rows and
        // blend.
        const qreal y = r.top() + grain.Next(static_cast<int>(r.height() * 16)) / 16.0;
        const qreal x = r.left() + grain.Next(static_cast<int>(r.width()) + 1) - r.width() / 3;
        const qreal len = r.width() / 3 + grain.Next(static_cast<int>(r.width()) + 1);
        const bool light = grain.Next(2) == 0;
        p.setPen(QPen(
            light ? QColor(255, 255, 255, 6 + grain.Next(12)) : QColor(0, 0, 0, 10 + grain.Next(16)), 1));
        // The end is cut at the right edge, since the start and length together can reach well
        // past it.
        p.drawLine(QPointF(x, y), QPointF(std::min(x + len, r.right()), y));
    }
}

// Light falls from the top left: a raised edge is light on top and left and dark on the other two
// sides, a sunken one the reverse. The half-pixel offsets put one-pixel lines on pixel centres,
// where antialiasing doesn't smear them over two rows. The dark colour adds 40 to alpha, so alpha
// must not exceed 215.
void Bevel(QPainter& p, const QRectF& r, bool raised, int alpha = 110) {
    const QColor light(255, 255, 255, alpha), dark(0, 0, 0, alpha + 40);
    p.setPen(QPen(raised ? light : dark, 1));
    p.drawLine(r.topLeft() + QPointF(0.5, 0.5), r.topRight() + QPointF(-0.5, 0.5));
    p.drawLine(r.topLeft() + QPointF(0.5, 0.5), r.bottomLeft() + QPointF(0.5, -0.5));
    p.setPen(QPen(raised ? dark : light, 1));
    p.drawLine(r.bottomLeft() + QPointF(0.5, -0.5), r.bottomRight() + QPointF(-0.5, -0.5));
    p.drawLine(r.topRight() + QPointF(-0.5, 0.5), r.bottomRight() + QPointF(-0.5, -0.5));
}

void Screw(QPainter& p, QPointF c, qreal radius) {
    // The bright spot sits up and left of the centre, to agree with the light direction of Bevel.
    QRadialGradient g(c - QPointF(radius / 3, radius / 3), radius * 1.6);
    g.setColorAt(0, QColor(0xd8, 0xdc, 0xdc));
    g.setColorAt(1, QColor(0x55, 0x5a, 0x5e));
    p.setPen(QPen(kEdgeDark, 1));
    p.setBrush(g);
    p.drawEllipse(c, radius, radius);
    p.setPen(QPen(QColor(0x30, 0x33, 0x36), 1.2));
    p.drawLine(c + QPointF(-radius * 0.6, radius * 0.35), c + QPointF(radius * 0.6, -radius * 0.35));
}

// Engraved letters: a dark cut with a light lower lip.
void Engrave(QPainter& p, const QRectF& r, const QString& text, int pixelSize, int flags, bool bold = true) {
    QFont f;
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    f.setLetterSpacing(QFont::AbsoluteSpacing, pixelSize / 6.0);
    p.setFont(f);
    // The light copy goes first and one pixel lower, so the dark letters drawn next cover all but
    // its lower rim.
    p.setPen(QColor(255, 255, 255, 40));
    p.drawText(r.translated(0, 1), flags, text);
    p.setPen(QColor(0, 0, 0, 150));
    p.drawText(r, flags, text);
}

void Groove(QPainter& p, const QRectF& r, qreal radius) {
    // Without this the rounded rectangles would be filled with whatever brush the previous helper
    // left. The light outline lies one pixel right and down of the dark one, so callers inset the
    // right and bottom by one more than the left and top, as in (4, 4, -5, -5).
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0, 0, 0, 120), 1));
    p.drawRoundedRect(r, radius, radius);
    p.setPen(QPen(QColor(255, 255, 255, 28), 1));
    p.drawRoundedRect(r.translated(1, 1), radius, radius);
}

void ChassisPlate(QPainter& p, const QRectF& r, uint32_t seed) {
    BrushedMetal(p, r, kChassisTop, kChassisBottom, seed);
    p.setPen(QPen(kEdgeDark, 1));
    p.setBrush(Qt::NoBrush);
    // The dark frame takes the outermost pixel and the bevel the next one in, so neither covers
    // the other.
    p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
    Bevel(p, r.adjusted(1, 1, -1, -1), true, 60);
}

// A bezel that is darker at the top than at the bottom looks sunken. It is three pixels wide on
// each side, so the window has to be larger than 6 by 6 to leave any screen.
void LcdWindow(QPainter& p, const QRectF& r, qreal radius) {
    QLinearGradient bezel(r.topLeft(), r.bottomLeft());
    bezel.setColorAt(0, QColor(0x0c, 0x0d, 0x0e));
    bezel.setColorAt(1, QColor(0x4a, 0x4f, 0x52));
    p.setPen(Qt::NoPen);
    p.setBrush(bezel);
    p.drawRoundedRect(r, radius, radius);
    const QRectF screen = r.adjusted(3, 3, -3, -3);
    p.setBrush(Qt::black);
    p.drawRoundedRect(screen, radius / 2, radius / 2);
    p.setPen(QPen(QColor(0x30, 0x60, 0x38, 160), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(screen.adjusted(0.5, 0.5, -0.5, -0.5), radius / 2, radius / 2);
}

// A keycap: pale and matte at rest, backlit amber while pressed or switched on.
void KeyCap(QPainter& p, const QRectF& area, bool pressed, qreal radius = 4) {
    const QRectF r = area.adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 110));
    p.drawRoundedRect(r.translated(0, pressed ? 0.5 : 1), radius, radius);
    // Pressing moves the face down and closes the gap above the shadow. For an area from 0 to 38,
    // r runs from 0.5 to 37.5; the face spans 1.5 to 35.5 at rest and 2.5 to 37.5 when pressed.
    const QRectF face = r.adjusted(1, 1, -1, pressed ? -1 : -2).translated(0, pressed ? 1 : 0);
    QLinearGradient g(face.topLeft(), face.bottomLeft());
    g.setColorAt(0, pressed ? kLitTop : kKeyTop);
    g.setColorAt(0.55, pressed ? kLitTop.darker(104) : QColor(0xcf, 0xd7, 0xc7));
    g.setColorAt(1, pressed ? kLitBottom : kKeyBottom);
    p.setPen(QPen(kEdgeDark, 1));
    p.setBrush(g);
    p.drawRoundedRect(face, radius, radius);
    if (pressed) {
        p.setPen(QPen(QColor(0x80, 0x50, 0x00, 90), 1.5));
        p.drawLine(face.topLeft() + QPointF(radius, 1.5), face.topRight() + QPointF(-radius, 1.5));
        p.setPen(QPen(QColor(kAmber.red(), kAmber.green(), kAmber.blue(), 120), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(face.adjusted(1, 1, -1, -1), radius, radius);
    } else {
        p.setPen(QPen(QColor(255, 255, 255, 190), 1));
        p.drawLine(face.topLeft() + QPointF(radius, 1), face.topRight() + QPointF(-radius, 1));
        p.setPen(QPen(QColor(0, 0, 0, 45), 1));
        p.drawLine(face.bottomLeft() + QPointF(radius, -1), face.bottomRight() + QPointF(-radius, -1));
    }
}

// Pressing shows through colour here: the gradient turns round, darker at the top, and the
// highlight along the upper edge goes. The face itself doesn't move, so callers shift their
// symbols themselves.
void DarkKey(QPainter& p, const QRectF& area, bool pressed, qreal radius = 3) {
    const QRectF r = area.adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, pressed ? QColor(0x2a, 0x2d, 0x30) : QColor(0x5a, 0x60, 0x66));
    g.setColorAt(1, pressed ? QColor(0x3c, 0x40, 0x44) : QColor(0x2c, 0x30, 0x34));
    p.setPen(QPen(kEdgeDark, 1));
    p.setBrush(g);
    p.drawRoundedRect(r, radius, radius);
    if (!pressed) {
        p.setPen(QPen(QColor(255, 255, 255, 70), 1));
        p.drawLine(r.topLeft() + QPointF(radius, 1), r.topRight() + QPointF(-radius, 1));
    }
}

// c is the centre of the bounding box, not of gravity, and the width is 0.8 of the height: size 10
// gives a triangle 8 wide and 10 high.
void Triangle(QPainter& p, QPointF c, qreal size, bool pointLeft, QColor colour) {
    QPainterPath path;
    const qreal w = size * 0.8, h = size;
    if (pointLeft) {
        path.moveTo(c.x() - w / 2, c.y());
        path.lineTo(c.x() + w / 2, c.y() - h / 2);
        path.lineTo(c.x() + w / 2, c.y() + h / 2);
    } else {
        path.moveTo(c.x() + w / 2, c.y());
        path.lineTo(c.x() - w / 2, c.y() - h / 2);
        path.lineTo(c.x() - w / 2, c.y() + h / 2);
    }
    path.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(path);
}

void ArrowKey(QPainter& p, const QRectF& r, bool pressed, bool pointLeft) {
    DarkKey(p, r, pressed);
    const QColor glyph = pressed ? kAmber : QColor(0xd6, 0xde, 0xcf);
    // The shorter side sets the size, so the arrow fits narrow and wide keys alike: a key of 26 by
    // 27 gives 26 * 0.42, about 10.9.
    const qreal size = std::min(r.width(), r.height()) * 0.42;
    const QPointF c = r.center() + QPointF(0, pressed ? 1 : 0);
    if (r.width() > 2.2 * r.height()) {
        // The wide transport keys get a double arrow.
        Triangle(p, c + QPointF(-size * 0.4, 0), size, pointLeft, glyph);
        // The centres lie 0.8 of size apart, exactly one triangle's width, so the two arrows touch
        // without overlapping.
        Triangle(p, c + QPointF(size * 0.4, 0), size, pointLeft, glyph);
    } else {
        Triangle(p, c, size, pointLeft, glyph);
    }
}

void NoteGlyph(QPainter& p, QPointF c, qreal s, QColor colour) {
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    // The saved state confines the shift and tilt to the note head; the stem and flag are drawn
    // upright in the caller's coordinates.
    p.save();
    p.translate(c + QPointF(-s * 0.25, s * 0.35));
    p.rotate(-20);
    p.drawEllipse(QPointF(0, 0), s * 0.3, s * 0.21);
    p.restore();
    p.setPen(QPen(colour, std::max<qreal>(1.5, s * 0.09)));
    p.drawLine(c + QPointF(s * 0.03, s * 0.3), c + QPointF(s * 0.03, -s * 0.5));
    p.drawLine(c + QPointF(s * 0.03, -s * 0.5), c + QPointF(s * 0.35, -s * 0.25));
}

void Glyph(QPainter& p, SkinGlyph glyph, const QRectF& face, bool pressed) {
    const QColor colour = pressed ? QColor(0x7f, 0x40, 0x00) : kGlyphDark;
    // The 80 pixel limit applies to the face after DrawSkinArt has inset it by 2 on each side. A
    // key 116 high has a face of 112, so its symbol is about 29 in size and centred about 27 below
    // the face's top.
    const bool tall = face.height() > 80;
    // Tall keys carry their symbol above the caption; the short ones have their name printed
    // beside them, so the symbol takes the middle.
    const qreal s = tall ? face.height() * 0.26 : face.height() * 0.5;
    const QPointF c = tall ? QPointF(face.center().x(), face.top() + face.height() * 0.24) : face.center();
    switch (glyph) {
    case SkinGlyph::Note:
        NoteGlyph(p, c, s, colour);
        break;
    case SkinGlyph::Chord: {
        // A triad on a short staff: three heads on neighbouring lines, one stem.
        p.setPen(QPen(colour, 1));
        const qreal gap = s * 0.22;
        // Five staff lines at k * gap around the centre; the heads below use the same gap for k
        // from -1 to 1, which puts them on the middle three.
        for (int k = -2; k <= 2; ++k)
            p.drawLine(c + QPointF(-s * 0.6, k * gap), c + QPointF(s * 0.6, k * gap));
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        for (int k = -1; k <= 1; ++k) {
            p.save();
            p.translate(c + QPointF(-s * 0.05, k * gap));
            p.rotate(-20);
            p.drawEllipse(QPointF(0, 0), s * 0.17, s * 0.115);
            p.restore();
        }
        p.setPen(QPen(colour, std::max<qreal>(1.5, s * 0.07)));
        p.drawLine(c + QPointF(s * 0.1, gap), c + QPointF(s * 0.1, -gap * 4));
        break;
    }
    case SkinGlyph::Drum: {
        p.setPen(QPen(colour, 2));
        p.setBrush(Qt::NoBrush);
        const QRectF drum(c.x() - s * 0.6, c.y() - s * 0.25, s * 1.2, s * 0.7);
        p.drawEllipse(QRectF(drum.left(), drum.top() - s * 0.15, drum.width(), s * 0.3));
        p.drawLine(drum.topLeft(), drum.bottomLeft());
        p.drawLine(drum.topRight(), drum.bottomRight());
        // Qt measures arcs in sixteenths of a degree, counterclockwise from three o'clock, so this
        // draws the lower half of the ellipse. The hidden back edge of the drum's bottom is left
        // out, while the top rim is a full ellipse.
        p.drawArc(QRectF(drum.left(), drum.bottom() - s * 0.15, drum.width(), s * 0.3), 180 * 16, 180 * 16);
        p.drawLine(c + QPointF(-s * 0.7, -s * 0.7), c + QPointF(-s * 0.1, -s * 0.3));
        p.drawLine(c + QPointF(s * 0.7, -s * 0.7), c + QPointF(s * 0.1, -s * 0.3));
        break;
    }
    case SkinGlyph::Bars:
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        for (int i = 0; i < 4; ++i) {
            // (i * 3) % 4 runs 0, 3, 2, 1, giving heights of 0.35, 0.95, 0.75 and 0.55 of s.
            // Subtracting h from a common base line makes the bars stand level.
            const qreal h = s * (0.35 + 0.2 * ((i * 3) % 4));
            p.drawRect(QRectF(c.x() - s * 0.6 + i * s * 0.32, c.y() + s * 0.45 - h, s * 0.2, h));
        }
        break;
    case SkinGlyph::Play:
        Triangle(p, c, s * 0.8, false, colour);
        break;
    // A glyph without a case, such as None, leaves the keycap bare.
    default:
        break;
    }
}

// The caption "Power" is printed with its top 23 pixels below the key's top: the symbol sits above
// that line and a pale label field under it.
void PowerKey(QPainter& p, const QRectF& r, bool pressed) {
    DarkKey(p, r, pressed, 8);
    const QPointF c(r.center().x(), r.top() + 11 + (pressed ? 1 : 0));
    const QColor ring = pressed ? kAmber : QColor(0xe0, 0x50, 0x30);
    // The glow has to come before the ring, or it would wash over it.
    if (pressed) {
        QRadialGradient glow(c, 12);
        glow.setColorAt(0, QColor(255, 190, 60, 120));
        glow.setColorAt(1, QColor(255, 190, 60, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawEllipse(c, 12, 12);
    }
    p.setPen(QPen(ring, 2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Starting at 120 degrees and sweeping 300 ends at 60, which leaves a gap of 60 degrees at the
    // top for the upright stroke.
    p.drawArc(QRectF(c.x() - 6, c.y() - 6, 12, 12), 120 * 16, 300 * 16);
    p.drawLine(c + QPointF(0, -8), c + QPointF(0, -1));
    // The field starts two pixels above the caption's top and stays put when the key is pressed;
    // only the symbol moves.
    const QRectF plate(r.left() + 5, r.top() + 21, r.width() - 10, 15);
    p.setPen(Qt::NoPen);
    p.setBrush(pressed ? kLitTop : QColor(0xd3, 0xda, 0xcc));
    p.drawRoundedRect(plate, 2, 2);
}

void NamePlate(QPainter& p, const QRectF& r, bool pressed, uint32_t seed) {
    BrushedMetal(p, r, pressed ? QColor(0xc0, 0xc6, 0xbe) : QColor(0xd5, 0xda, 0xd2),
                 pressed ? QColor(0xa6, 0xac, 0xa4) : QColor(0xb0, 0xb6, 0xae), seed);
    p.setPen(QPen(kEdgeDark, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
    Bevel(p, r.adjusted(1, 1, -1, -1), !pressed, 120);
    // Plates under 120 by 20 have no room for screws beside their text. The radius follows the
    // height up to 3.5: 24 pixels give 3, and from 28 on it stays at 3.5.
    if (r.width() >= 120 && r.height() >= 20) {
        const qreal radius = std::min<qreal>(3.5, r.height() / 8);
        Screw(p, QPointF(r.left() + 9, r.center().y()), radius);
        Screw(p, QPointF(r.right() - 9, r.center().y()), radius);
    }
}

// A pale field a dialog prints a line of text on, kept free of screws for the text.
void TextPlate(QPainter& p, const QRectF& r, uint32_t seed) {
    BrushedMetal(p, r, QColor(0xe2, 0xe6, 0xdc), QColor(0xc8, 0xce, 0xc2), seed);
    p.setPen(QPen(kEdgeDark, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
    // Sunken in contrast to a resting NamePlate, so the field reads as a recess and not as
    // something to press.
    Bevel(p, r.adjusted(1, 1, -1, -1), false, 70);
}

void EditSquare(QPainter& p, const QRectF& r, bool pressed) {
    DarkKey(p, r, pressed, 3);
    const QColor ink = pressed ? kAmber : QColor(0xd6, 0xde, 0xcf);
    p.save();
    p.translate(r.center());
    // The pencil is drawn lying along the x axis and turned so that its tip points up and right.
    // Its measurements are fixed pixels around the centre and don't scale with r.
    p.rotate(-45);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawRect(QRectF(-6, -2.2, 10, 4.4));
    QPainterPath tip;
    tip.moveTo(4.5, -2.2);
    tip.lineTo(8, 0);
    tip.lineTo(4.5, 2.2);
    tip.closeSubpath();
    p.drawPath(tip);
    p.restore();
}

void SectionBar(QPainter& p, const QRectF& r) {
    p.fillRect(r, QColor(0x16, 0x18, 0x1a));
    Bevel(p, r, false, 90);
    const qreal mid = r.center().y();
    QLinearGradient g(r.topLeft(), r.topRight());
    g.setColorAt(0, QColor(0x5f, 0xbf, 0x30, 200));
    g.setColorAt(0.6, QColor(0x5f, 0xbf, 0x30, 60));
    g.setColorAt(1, QColor(0x5f, 0xbf, 0x30, 0));
    // The pen paints with the gradient, so the line fades out towards the right. Thickness follows
    // the bar's height with a floor of one pixel: 14 gives 2, 10 gives about 1.4.
    p.setPen(QPen(QBrush(g), std::max<qreal>(1, r.height() / 7)));
    p.drawLine(QPointF(r.left() + 16, mid), QPointF(r.right() - 4, mid));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x8f, 0xff, 0x50));
    const qreal led = std::max<qreal>(1.5, r.height() / 5);
    p.drawEllipse(QPointF(r.left() + 8, mid), led, led);
}

void KnobFace(QPainter& p, QPointF c) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 120));
    p.drawEllipse(c + QPointF(0, 1.5), 16, 16);
    QRadialGradient g(c - QPointF(5, 6), 22);
    g.setColorAt(0, QColor(0x8a, 0x90, 0x94));
    g.setColorAt(1, QColor(0x24, 0x27, 0x2a));
    p.setBrush(g);
    p.setPen(QPen(kEdgeDark, 1));
    p.drawEllipse(c, 15, 15);
    p.setPen(QPen(QColor(255, 255, 255, 40), 1));
    // Twenty-four ticks at 15 degrees go once round the rim, between the cap's radius of 10 and
    // the edge at 15. Restoring on every pass keeps the rotations from adding up.
    for (int i = 0; i < 24; ++i) {
        p.save();
        p.translate(c);
        p.rotate(i * 15);
        p.drawLine(QPointF(0, -14), QPointF(0, -12));
        p.restore();
    }
    QRadialGradient cap(c - QPointF(3, 3), 12);
    cap.setColorAt(0, QColor(0x5c, 0x62, 0x66));
    cap.setColorAt(1, QColor(0x2e, 0x32, 0x35));
    p.setBrush(cap);
    p.setPen(QPen(QColor(0, 0, 0, 160), 1));
    p.drawEllipse(c, 10, 10);
}

void DialogBackground(QPainter& p, const QRectF& r, uint32_t seed) {
    ChassisPlate(p, r, seed);
    Groove(p, r.adjusted(4, 4, -5, -5), 5);
    Engrave(p, QRectF(r.right() - 60, 6, 50, 14), QStringLiteral("ZEP"), 11,
            Qt::AlignRight | Qt::AlignVCenter);
}

// The left and top screws use plain coordinates while the others count from r's right and bottom,
// so r must start at the origin, as it does when DrawSkinArt passes it.
void PageBackground(QPainter& p, const QRectF& r, uint32_t seed) {
    ChassisPlate(p, r, seed);
    Groove(p, r.adjusted(5, 5, -6, -6), 6);
    for (QPointF c : {QPointF(12, 12), QPointF(r.right() - 12, 12), QPointF(12, r.bottom() - 12),
                      QPointF(r.right() - 12, r.bottom() - 12)})
        Screw(p, c, 3.5);
    // The lettering ends 24 pixels from the right edge, which keeps it clear of the corner screw
    // at 12.
    Engrave(p, QRectF(r.right() - 110, r.bottom() - 26, 86, 16), QStringLiteral("ZEP"), 13,
            Qt::AlignRight | Qt::AlignVCenter);
}

void MixerBackground(QPainter& p, const QRectF& r, uint32_t seed) {
    PageBackground(p, r, seed);
    // Columns and rows are fixed pixels of the 644 by 464 mixer bitmap and give the top left
    // corner of each 32 pixel knob box. The last row's knob ends at 366 + 32 = 398, inside the
    // strip that ends at 400, just above the keys that begin at 401.
    const int columns[] = {32, 135, 240, 343, 446, 548};
    const int rows[] = {89, 128, 167, 206, 247, 288, 327, 366};
    for (int x : columns) {
        // Each strip holds a column of knobs with the item label and value printed right of each.
        const QRectF strip(x - 6, 84, 98, 316);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 50));
        p.drawRoundedRect(strip, 5, 5);
        Groove(p, strip, 5);
        for (int y : rows) {
            KnobFace(p, QPointF(x + 16, y + 16));
            // The labels are printed dark red, which needs a pale field under it.
            TextPlate(p, QRectF(x + 42, y - 4, 36, 19), seed + static_cast<uint32_t>(x + y));
        }
    }
}

// The pale strip the panel's key names are printed on, from kPanelLabelTop to the panel's foot. A
// key that reaches into it draws the same rows, so top is where the strip begins in the pixels of
// the one drawing.
constexpr qreal kLabelStripHeight = 11;

void LabelStrip(QPainter& p, const QRectF& area, qreal top) {
    // The gradient hangs on top and not on the area, so a key that shows just a few rows of the
    // strip gets the same colours in them as the panel behind it.
    QLinearGradient g(0, top, 0, top + kLabelStripHeight);
    g.setColorAt(0, QColor(0xdc, 0xe1, 0xd8));
    g.setColorAt(1, QColor(0xc0, 0xc6, 0xbc));
    p.fillRect(area, g);
    p.setPen(QPen(QColor(255, 255, 255, 150), 1));
    // Each edge line is drawn only if the area contains its row. A key with 3 rows of strip gets
    // the upper line, but not the foot, which lies 10.5 below top.
    if (area.top() <= top)
        p.drawLine(QPointF(area.left(), top + 0.5), QPointF(area.right(), top + 0.5));
    const qreal foot = top + kLabelStripHeight - 0.5;
    p.setPen(QPen(QColor(0, 0, 0, 60), 1));
    if (area.bottom() >= foot)
        p.drawLine(QPointF(area.left(), foot), QPointF(area.right(), foot));
}

void PanelBackground(QPainter& p, const QRectF& r, uint32_t seed) {
    ChassisPlate(p, r, seed);
    Groove(p, r.adjusted(3, 3, -4, -4), 6);
    // Logo and model line on the top strip.
    {
        QFont logo;
        logo.setPixelSize(20);
        logo.setBold(true);
        logo.setLetterSpacing(QFont::AbsoluteSpacing, 3);
        p.setFont(logo);
        const QRectF box(16, 8, 60, 22);
        p.setPen(QColor(0, 0, 0, 170));
        p.drawText(box.translated(1, 1), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("ZEP"));
        QLinearGradient silver(box.topLeft(), box.bottomLeft());
        silver.setColorAt(0, QColor(0xf0, 0xf3, 0xee));
        silver.setColorAt(1, QColor(0x9a, 0xa0, 0x98));
        // Text takes the pen's brush, so the gradient runs through the letters from the box's top
        // to its bottom.
        p.setPen(QPen(QBrush(silver), 1));
        p.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("ZEP"));
    }
    QFont small;
    small.setPixelSize(8);
    small.setBold(true);
    small.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    p.setFont(small);
    p.setPen(QColor(0x5f, 0xbf, 0x30));
    p.drawText(QRectF(78, 12, 160, 16), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("AUTO MUSIC COMPOSER"));
    // Status lamp beside the logo.
    QRadialGradient lamp(QPointF(232, 20), 6);
    lamp.setColorAt(0, QColor(0xb0, 0xff, 0x80));
    lamp.setColorAt(0.5, QColor(0x40, 0xa0, 0x20));
    lamp.setColorAt(1, QColor(0x10, 0x30, 0x08));
    p.setPen(QPen(kEdgeDark, 1));
    p.setBrush(lamp);
    p.drawEllipse(QPointF(226, 20), 3.5, 3.5);
    // Wells under the left column keys and the top keys.
    Groove(p, QRectF(6, 59, 76, 148), 5);
    // Leaves about four pixels around the two top keys, which the art table places from 242 to 385
    // across and 34 to 59 down. Moving those keys means moving the well too.
    Groove(p, QRectF(238, 30, 151, 33), 4);
    // The display.
    LcdWindow(p, QRectF(88, 64, 302, 96), 5);
    // The strip spans the bottom row of keys, from the left edge of Previous to the right edge of
    // Next.
    LabelStrip(p, QRectF(83, kPanelLabelTop, 304, r.bottom() - kPanelLabelTop), kPanelLabelTop);
    // These are fixed points of the 400 by 210 panel; unlike the page's screws they don't follow
    // r.
    for (QPointF c : {QPointF(10, 10), QPointF(390, 10), QPointF(393, 203)})
        Screw(p, c, 3);
}

} // namespace

// Width and height must be positive, as a null pixmap can't be painted on. The switch has no
// default: a face without a case returns just the plain fill and any strip rows.
QPixmap DrawSkinArt(const SkinArtSpec& spec) {
    QPixmap pixmap(spec.width, spec.height);
    // A new pixmap's contents are undefined. This colour, the same as kChassisBottom, also stays
    // visible outside the rounded corners of keys and windows.
    pixmap.fill(QColor(0x23, 0x26, 0x2a));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Strip rows are taken off the face's height, so the key ends where the strip begins. With a
    // height of 35 and 2 strip rows the face gets rows 0 to 32 and the strip the last two.
    const QRectF r(0, 0, spec.width, spec.height - spec.stripRows);
    if (spec.stripRows > 0)
        LabelStrip(p, QRectF(0, r.bottom(), spec.width, spec.stripRows), r.bottom());
    const auto seed = static_cast<uint32_t>(spec.id);
    switch (spec.face) {
    case SkinFace::PanelBackground:
        PanelBackground(p, r, seed);
        break;
    // Both sizes share one drawing, since DialogBackground places everything relative to r or its
    // top edge.
    case SkinFace::SmallBackground:
    case SkinFace::TallBackground:
        DialogBackground(p, r, seed);
        break;
    case SkinFace::PageBackground:
        PageBackground(p, r, seed);
        break;
    case SkinFace::MixerBackground:
        MixerBackground(p, r, seed);
        break;
    case SkinFace::SectionBar:
        SectionBar(p, r);
        break;
    case SkinFace::Key:
        // Keys less than 24 pixels high get smaller corners than the usual 4.
        KeyCap(p, r, spec.pressed, std::min(4.0, spec.height / 6.0));
        Glyph(p, spec.glyph, r.adjusted(2, 2, -2, -2), spec.pressed);
        break;
    case SkinFace::ValueKey:
        KeyCap(p, r, spec.pressed);
        // The window drops one pixel along with the pressed face, so it doesn't seem to float over
        // the key.
        LcdWindow(p, QRectF(spec.window).translated(0, spec.pressed ? 1 : 0), 3);
        break;
    case SkinFace::ArrowLeft:
    case SkinFace::ArrowRight:
        ArrowKey(p, r, spec.pressed, spec.face == SkinFace::ArrowLeft);
        break;
    case SkinFace::NamePlate:
        NamePlate(p, r, spec.pressed, seed);
        break;
    case SkinFace::EditSquare:
        EditSquare(p, r, spec.pressed);
        break;
    case SkinFace::PowerKey:
        PowerKey(p, r, spec.pressed);
        break;
    case SkinFace::TextPlate:
        TextPlate(p, r, seed);
        break;
    case SkinFace::DisplayPlate:
        LcdWindow(p, r, 4);
        break;
    }
    return pixmap;
}

} // namespace zep
