/*
 * Paints small pictures with Qt's painter and gives them back as pixmaps, choosing the drawing by
 * name. Each drawing function works in fixed canvas units and knows nothing of pixels; painted()
 * sets up the scaling and an optional shift, runs the function on a fresh transparent image and
 * returns it. The toolbar pictures are put together in layers, a button face and then a glyph,
 * while lamps and section buttons are one drawing each. Nothing is cached, so each call paints
 * anew.
 */
#include "window/pictures.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <algorithm>
#include <array>
#include <functional>

namespace korvale::window {

namespace {

// Pictures are drawn on a canvas of 24 x 24 units, scaled to the size asked for.
constexpr double kUnits = 24.0;

const QColor kOutline(0x40, 0x40, 0x48);

// The order of painting makes the depth: back, sheet, then front. The sheet reaches down to y =
// 13.5 and the front starts at y = 11, so the front hides the sheet's lowest 2.5 units.
void folder(QPainter& p) {
    p.setPen(QPen(kOutline, 0.8));
    p.setBrush(QColor(0xD9, 0xA5, 0x2B));
    p.drawPolygon(QPolygonF({QPointF(3, 7), QPointF(3, 19), QPointF(19, 19), QPointF(19, 8), QPointF(11, 8),
                             QPointF(9.5, 6), QPointF(4, 6)}));
    p.setBrush(Qt::white);  // a sheet in the folder
    p.drawRect(QRectF(6, 4.5, 10, 9));
    p.setBrush(QColor(0xF5, 0xC8, 0x4C));
    p.drawPolygon(QPolygonF({QPointF(3, 19), QPointF(6, 11), QPointF(22, 11), QPointF(19, 19)}));
}

void menu_replace(QPainter& p) {
    p.setPen(QPen(kOutline, 0.8));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(3, 3, 13, 16));
    p.setBrush(QColor(0x2A, 0x5C, 0xB8));
    p.drawRect(QRectF(3, 3, 13, 3));
    p.setPen(QPen(QColor(0x60, 0x60, 0x68), 1.2));
    for (double y : {9.0, 12.0, 15.0}) p.drawLine(QPointF(5, y), QPointF(13, y));
    // Two arrows going round: one entry put for another.
    p.setPen(QPen(QColor(0xD0, 0x50, 0x10), 1.6, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock: this one
    // starts at 30 degrees and ends at 230.
    p.drawArc(QRectF(12, 10, 9, 9), 30 * 16, 200 * 16);
    p.setBrush(QColor(0xD0, 0x50, 0x10));
    p.setPen(Qt::NoPen);
    p.drawPolygon(QPolygonF({QPointF(20, 11), QPointF(22.5, 15.5), QPointF(17.5, 15)}));
}

void execute(QPainter& p) {
    p.setPen(QPen(kOutline, 0.8));
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygonF({QPointF(4, 2.5), QPointF(13, 2.5), QPointF(17, 6.5), QPointF(17, 21), QPointF(4, 21)}));
    p.setPen(QPen(QColor(0x70, 0x70, 0x78), 1.0));
    for (double y : {8.0, 11.0, 14.0}) p.drawLine(QPointF(6.5, y), QPointF(12, y));
    // The run: a green triangle over the sheet.
    p.setPen(QPen(QColor(0x10, 0x60, 0x20), 0.8));
    // The gradient's points are canvas units too, so the shading keeps its place on the triangle
    // at any size.
    QLinearGradient green(QPointF(12, 10), QPointF(22, 20));
    green.setColorAt(0, QColor(0x70, 0xE0, 0x70));
    green.setColorAt(1, QColor(0x18, 0x90, 0x30));
    p.setBrush(green);
    p.drawPolygon(QPolygonF({QPointF(12, 10), QPointF(22, 15.5), QPointF(12, 21)}));
}

void settings_form(QPainter& p) {
    p.setPen(QPen(kOutline, 0.8));
    p.setBrush(QColor(0xEC, 0xEC, 0xEC));
    p.drawRect(QRectF(2.5, 3, 19, 17));
    p.setBrush(QColor(0x2A, 0x5C, 0xB8));
    p.drawRect(QRectF(2.5, 3, 19, 3.5));
    // Two check boxes, one ticked, with their captions.
    p.setBrush(Qt::white);
    p.drawRect(QRectF(5, 9, 4, 4));
    p.drawRect(QRectF(5, 14.5, 4, 4));
    p.setPen(QPen(QColor(0x10, 0x70, 0x20), 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(5.6, 11), QPointF(7, 12.4), QPointF(9.6, 8.4)}));
    p.setPen(QPen(QColor(0x60, 0x60, 0x68), 1.2));
    p.drawLine(QPointF(11, 11), QPointF(19, 11));
    p.drawLine(QPointF(11, 16.5), QPointF(18, 16.5));
}

void lamp(QPainter& p, bool on) {
    // The light's centre lies up and left of the disc's centre (12, 12), which makes the lamp look
    // round. The disc's far edge is about 12.6 units from it, beyond the radius of 11; there the
    // last colour simply goes on.
    QRadialGradient light(QPointF(10, 9), 11);
    if (on) {
        light.setColorAt(0, QColor(0xF0, 0xFF, 0xD0));
        light.setColorAt(0.45, QColor(0x50, 0xE0, 0x40));
        light.setColorAt(1, QColor(0x10, 0x80, 0x18));
    } else {
        light.setColorAt(0, QColor(0xC8, 0xC8, 0xC8));
        light.setColorAt(0.5, QColor(0x88, 0x88, 0x8C));
        light.setColorAt(1, QColor(0x50, 0x50, 0x54));
    }
    p.setPen(QPen(kOutline, 1.0));
    p.setBrush(light);
    p.drawEllipse(QRectF(3, 3, 18, 18));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, on ? 190 : 110));
    p.drawEllipse(QRectF(7, 6, 5, 3.5));  // the glint
}

// A table of four bands (head, body, extended body, tail) with one of them lit.
void section(QPainter& p, int band) {
    // Top and bottom of each band in units. Each band starts where the one before ends, so the
    // four fill the table from 3 to 21 without a gap.
    const std::array<std::pair<double, double>, 4> bands = {{{3, 7}, {7, 13}, {13, 18}, {18, 21}}};
    p.setPen(QPen(kOutline, 0.8));
    for (int i = 0; i < 4; ++i) {
        p.setBrush(i == band ? QColor(0x2F, 0x6F, 0xD0) : QColor(0xFA, 0xFA, 0xFA));
        p.drawRect(QRectF(3, bands[i].first, 18, bands[i].second - bands[i].first));
    }
    p.setPen(QPen(QColor(0x90, 0x90, 0x98), 0.6));
    p.drawLine(QPointF(9, 3), QPointF(9, 21));
    if (band == 2) {  // the extended part: a plus on its band
        p.setPen(QPen(Qt::white, 1.4));
        p.drawLine(QPointF(15, 15.5), QPointF(19, 15.5));
        p.drawLine(QPointF(17, 13.5), QPointF(17, 17.5));
    }
}

// A toolbar picture: the name here lacks the digit of the look, which known_picture() and
// picture() handle apart.
struct Glyph {
    const char* name;
    std::function<void(QPainter&)> draw;
};

const std::array<Glyph, 4> kToolbar = {{
    {"SelectCm", folder},
    {"MenuRepl", menu_replace},
    {"Execute", execute},
    {"OptForm", settings_form},
}};

// The order matters: picture() passes an entry's index to section() as the band to light.
const std::array<const char*, 4> kSections = {"ToHead", "ToBody", "ToEBody", "ToTail"};

// The toolbar's own button face: raised, or sunken while pressed.
void button_face(QPainter& p, bool sunken) {
    const QColor light(0xFF, 0xFF, 0xFF);
    const QColor dark(0x80, 0x80, 0x80);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xE0, 0xE0, 0xE0));
    p.drawRect(QRectF(0, 0, kUnits, kUnits));
    // Light above and left with dark below and right reads as raised; swapping the two reads as
    // sunken. Lines one unit wide run half a unit inside the edge, so that their full width stays
    // on the canvas.
    p.setPen(QPen(sunken ? dark : light, 1.0));
    p.drawLine(QPointF(0.5, 0.5), QPointF(kUnits - 0.5, 0.5));
    p.drawLine(QPointF(0.5, 0.5), QPointF(0.5, kUnits - 0.5));
    p.setPen(QPen(sunken ? light : dark, 1.0));
    p.drawLine(QPointF(0.5, kUnits - 0.5), QPointF(kUnits - 0.5, kUnits - 0.5));
    p.drawLine(QPointF(kUnits - 0.5, 0.5), QPointF(kUnits - 0.5, kUnits - 0.5));
}

// The picture greyed: its paint in light greys, as a disabled button shows it.
QImage greyed(QImage image) {
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int alpha = qAlpha(line[x]);
            if (alpha == 0) continue;
            // Maps brightness 0 to 255 onto 150 to 230: opaque black gives 150, white 230, and the
            // outline colour (grey 65) gives 150 + 20 = 170. The pixels are premultiplied, so the
            // new grey must be multiplied by its alpha again before it is stored.
            const int grey = 150 + qGray(line[x]) * 80 / 255;
            line[x] = qPremultiply(qRgba(grey, grey, grey, alpha));
        }
    }
    return image;
}

QImage painted(QSize size, const std::function<void(QPainter&)>& draw, double offset = 0) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Width and height scale apart, so a picture fills a box that is not square by stretching. The
    // shift comes after the scale and therefore counts in canvas units: 1.0 at 48 pixels moves the
    // drawing 2 pixels.
    p.scale(size.width() / kUnits, size.height() / kUnits);
    p.translate(offset, offset);
    draw(p);
    return image;
}

}  // namespace

bool known_picture(const std::string& name) {
    if (name == "lamp0" || name == "lamp1") return true;
    for (const char* s : kSections) {
        if (name == s) return true;
    }
    for (const Glyph& g : kToolbar) {
        const std::string base = g.name;
        // Exactly one character may follow the base: "Execute2" passes, "Execute", "Execute3" and
        // "Execute12" do not. The length test comes first, so back() is never called on an empty
        // name.
        if (name.size() == base.size() + 1 && name.compare(0, base.size(), base) == 0 && name.back() >= '0' &&
            name.back() <= '2') {
            return true;
        }
    }
    return false;
}

QPixmap picture(const std::string& name, QSize size, bool pressed) {
    if (size.isEmpty()) size = QSize(1, 1);
    QImage out(size, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    // Past this point the name is known and so not empty, which back() and substr() below rely on.
    if (!known_picture(name)) return QPixmap::fromImage(out);
    if (name == "lamp0" || name == "lamp1") {
        // Round whatever the box: drawn in the largest square that fits.
        const int side = std::min(size.width(), size.height());
        QPainter p(&out);
        // Centred in the box: at 40 x 30 the side is 30 and the lamp starts at (5, 0).
        p.drawImage((size.width() - side) / 2, (size.height() - side) / 2,
                    painted(QSize(side, side), [on = name == "lamp1"](QPainter& q) { lamp(q, on); }));
        return QPixmap::fromImage(out);
    }
    for (std::size_t i = 0; i < kSections.size(); ++i) {
        if (name == kSections[i]) {
            return QPixmap::fromImage(
                painted(size, [i](QPainter& q) { section(q, static_cast<int>(i)); }, pressed ? 1.0 : 0.0));
        }
    }
    // Only toolbar names get this far. Their look comes from the digit alone; pressed has no
    // effect on them.
    const char look = name.back();  // '0' normal, '1' pressed, '2' greyed
    const std::string base = name.substr(0, name.size() - 1);
    for (const Glyph& g : kToolbar) {
        if (base != g.name) continue;
        QPainter p(&out);
        p.drawImage(0, 0, painted(size, [look](QPainter& q) { button_face(q, look == '1'); }));
        // The glyph a little smaller than the face, moved down and right while pressed.
        QImage glyph = painted(size, [&g](QPainter& q) {
            // A margin of 1.44 units on each side and a glyph of 21.12 make up the 24 units, so
            // the glyph sits centred; change both numbers together.
            q.translate(kUnits * 0.06, kUnits * 0.06);
            q.scale(0.88, 0.88);
            g.draw(q);
        }, look == '1' ? 1.0 : 0.0);
        // Only the glyph is greyed; the face under it keeps its colours and stays raised.
        p.drawImage(0, 0, look == '2' ? greyed(glyph) : glyph);
        break;
    }
    return QPixmap::fromImage(out);
}

}  // namespace korvale::window
