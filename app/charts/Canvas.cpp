/*
 * Implements the chart surface. Each drawing call checks that its coordinates are finite, maps
 * user coordinates to device ones with the current scale, packs everything into a CanvasOp and
 * hands it to the virtual draw. Non-finite input goes to leftOut instead and leaves the position
 * unchanged. Printed, reserved and boxed rectangles build up until clear, and fits and fitsInside
 * test labels against them. Two helpers format numbers the way the charts print them.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace charts {

namespace {
// Operations at a point that is not finite (a value without logarithm, a
// division by zero upstream) are left out, and the position stays.
bool finite(double a, double b) { return std::isfinite(a) && std::isfinite(b); }
}  // namespace

QColor paletteColour(int index) {
    static const QColor palette[16] = {
        {0, 0, 0},     {0, 0, 128},   {0, 128, 0},   {0, 128, 128},   {128, 0, 0},   {128, 0, 128},
        {128, 128, 0}, {192, 192, 192}, {128, 128, 128}, {0, 0, 255}, {0, 255, 0},   {0, 255, 255},
        {255, 0, 0},   {255, 0, 255}, {255, 255, 0}, {255, 255, 255}};
    // Any index outside the 16 entries falls back to entry 0.
    if (index < 0 || index > 15) return palette[0];
    return palette[index];
}

QString printedNumber(double value, QChar decimalSeparator) {
    // A label of a damaged archive's curve: nothing rather than "nan".
    if (!std::isfinite(value)) return {};
    // -0.0 compares equal to 0.0, so the assignment turns it into positive zero and snprintf
    // prints "0".
    if (value == 0.0) value = 0.0;  // no "-0"
    char buffer[64];
    // %.15g switches to exponent form for large or small magnitudes: 1e20 prints "1e+20", which
    // then becomes "1E+20".
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    QString text = QString::fromLatin1(buffer);
    text.replace(QLatin1Char('e'), QLatin1Char('E'));
    // "0.5" becomes ".5" and "-0.25" becomes "-.25".
    if (text.startsWith(QLatin1String("0."))) text.remove(0, 1);
    else if (text.startsWith(QLatin1String("-0."))) text.remove(1, 1);
    text.replace(QLatin1Char('.'), decimalSeparator);
    if (!text.startsWith(QLatin1Char('-'))) text.prepend(QLatin1Char(' '));
    return text;
}

QString textNumber(double value, QChar decimalSeparator) {
    QString text = printedNumber(value, decimalSeparator).trimmed();
    // Adds back the zero that printedNumber removed: " .5" is trimmed to ".5" and becomes "0.5",
    // and "-.25" becomes "-0.25".
    if (text.startsWith(decimalSeparator)) text.prepend(QLatin1Char('0'));
    else if (text.startsWith(QLatin1Char('-')) && text.size() > 1 && text.at(1) == decimalSeparator)
        text.insert(1, QLatin1Char('0'));
    return text;
}

// Until setScale is called, one user unit is one device unit with the origin at the area's
// top-left, so unitX and unitY are both 1.
Canvas::Canvas(QRectF area)
    : area_(area), left_(0.0), top_(0.0), right_(area.width()), bottom_(area.height()) {
    // A surface without extent still maps finitely.
    if (!(area_.width() > 0.0) || !(area_.height() > 0.0)) {
        area_.setSize(QSizeF(1.0, 1.0));
        right_ = bottom_ = 1.0;
    }
}

void Canvas::setScale(double left, double top, double right, double bottom) {
    if (!finite(left, top) || !finite(right, bottom)) {
        leftOut();
        return;
    }
    // A zero extent would make unitX or unitY divide by zero, so the old scale stays and leftOut
    // is not told.
    if (right == left || bottom == top) return;
    left_ = left;
    top_ = top;
    right_ = right;
    bottom_ = bottom;
    // Records the user corners against the device corners, so a recording surface can rebuild the
    // mapping.
    CanvasOp op = makeOp(CanvasOp::Kind::Scale, fore_);
    op.from = QPointF(left, top);
    op.to = QPointF(right, bottom);
    op.deviceFrom = area_.topLeft();
    op.deviceTo = area_.bottomRight();
    draw(op);
}

void Canvas::clear() {
    // Forgetting these lets the next chart's labels be checked only against its own texts.
    placed_.clear();
    reserved_.clear();
    boxes_.clear();
    x_ = 0.0;
    y_ = 0.0;
    CanvasOp op = makeOp(CanvasOp::Kind::Clear, fore_);
    op.deviceFrom = area_.topLeft();
    op.deviceTo = area_.bottomRight();
    draw(op);
}

void Canvas::setPosition(double x, double y) {
    if (!finite(x, y)) {
        leftOut();
        return;
    }
    x_ = x;
    y_ = y;
}

QPointF Canvas::toDevice(double x, double y) const {
    // For example, an area 400 wide with left 0 and right 100 gives unitX 4, so x 25 maps to
    // device 100. With top 10, bottom 0 and height 300, unitY is -30, so y 0 maps to the area's
    // bottom.
    return QPointF(area_.left() + (x - left_) * unitX(), area_.top() + (y - top_) * unitY());
}

CanvasOp Canvas::makeOp(CanvasOp::Kind kind, QColor colour) const {
    CanvasOp op;
    op.kind = kind;
    op.colour = colour;
    op.lineWidth = lineWidth_;
    op.bold = bold_;
    return op;
}

void Canvas::point(double x, double y, std::optional<QColor> colour) {
    if (!finite(x, y)) {
        leftOut();
        return;
    }
    CanvasOp op = makeOp(CanvasOp::Kind::Point, colour.value_or(fore_));
    op.from = op.to = QPointF(x, y);
    op.deviceFrom = op.deviceTo = toDevice(x, y);
    draw(op);
    x_ = x;
    y_ = y;
}

void Canvas::lineTo(double x, double y, std::optional<QColor> colour) { line(x_, y_, x, y, colour); }

void Canvas::line(double x1, double y1, double x2, double y2, std::optional<QColor> colour) {
    twoPoints(CanvasOp::Kind::Line, x1, y1, x2, y2, colour);
}

void Canvas::box(double x1, double y1, double x2, double y2, std::optional<QColor> colour) {
    twoPoints(CanvasOp::Kind::Box, x1, y1, x2, y2, colour);
}

void Canvas::twoPoints(CanvasOp::Kind kind, double x1, double y1, double x2, double y2,
                       std::optional<QColor> colour) {
    if (!finite(x1, y1) || !finite(x2, y2)) {
        leftOut();
        return;
    }
    CanvasOp op = makeOp(kind, colour.value_or(fore_));
    op.from = QPointF(x1, y1);
    op.to = QPointF(x2, y2);
    op.deviceFrom = toDevice(x1, y1);
    op.deviceTo = toDevice(x2, y2);
    draw(op);
    x_ = x2;
    y_ = y2;
}

void Canvas::circle(double x, double y, double radius) {
    if (!finite(x, y) || !std::isfinite(radius)) {
        leftOut();
        return;
    }
    CanvasOp op = makeOp(CanvasOp::Kind::Circle, fore_);
    op.from = op.to = QPointF(x, y);
    op.deviceFrom = op.deviceTo = toDevice(x, y);
    op.radius = radius;
    // unitX is negative when right < left, so the absolute value keeps the device radius positive.
    op.deviceRadius = std::fabs(radius * unitX());
    op.fill = fill_;
    draw(op);
    x_ = x;
    y_ = y;
}

void Canvas::print(const QString& text) {
    const QSizeF size = measureText(text, bold_);
    const QRectF ink = inkRect(x_, y_, text);
    if (!ink.isEmpty()) {
        // A text printed where it was reserved takes its place over.
        const auto own = std::find(reserved_.begin(), reserved_.end(), ink);
        if (own != reserved_.end()) reserved_.erase(own);
        placed_.push_back(ink);
    }
    CanvasOp op = makeOp(CanvasOp::Kind::Text, fore_);
    op.from = op.to = QPointF(x_, y_);
    op.deviceFrom = op.deviceTo = toDevice(x_, y_);
    op.text = text;
    draw(op);
    // Next line: one text height lower on the surface, whichever way y points.
    x_ = left_;
    // With y pointing up, unitY is negative and y decreases. For example, a 15-pixel line at unitY
    // -30 moves y down by 0.5.
    y_ += size.height() / unitY();
}

QRectF Canvas::inkRect(double x, double y, const QString& text) const {
    if (!finite(x, y)) return QRectF();
    // Leading blanks shift the ink's left edge by their width, so " .5" has its ink starting at
    // the separator.
    qsizetype first = 0, last = text.size();
    while (first < last && text.at(first).isSpace()) ++first;
    while (last > first && text.at(last - 1).isSpace()) --last;
    if (first == last) return QRectF();
    const QPointF corner = toDevice(x, y);
    const double left = measureText(text.left(first), bold_).width();
    const QSizeF size = measureText(text.mid(first, last - first), bold_);
    return QRectF(corner.x() + left, corner.y(), size.width(), size.height());
}

double Canvas::textGap() const { return measureText(QStringLiteral("0"), bold_).width() / std::fabs(unitX()); }

bool Canvas::apart(const QRectF& a, const QRectF& b) const {
    if (a.isEmpty() || b.isEmpty()) return true;
    // A blank is narrow in most fonts: two numbers a blank apart read as one.
    const QSizeF digit = measureText(QStringLiteral("0"), bold_);
    // Horizontally the margin is one digit's width; vertically it is lead_ times a digit's height,
    // which is zero until setLead is called.
    const double gap = digit.width(), lead = digit.height() * lead_;
    return !a.adjusted(-gap, -lead, gap, lead).intersects(b);
}

bool Canvas::fits(double x, double y, const QString& text) const {
    const QRectF ink = inkRect(x, y, text);
    // A text of blanks takes no room, so it fits wherever the position is finite.
    if (ink.isEmpty()) return finite(x, y);
    // A hair of rounding on the surface's edge still counts as inside.
    const double hair = 1e-6 * (area_.width() + area_.height());
    if (!area_.adjusted(-hair, -hair, hair, hair).contains(ink)) return false;
    for (const QRectF& other : placed_)
        if (!apart(ink, other)) return false;
    // A place reserved for this very text is its own (once).
    bool own = false;
    // Only the first equal reservation is skipped, so a second identical reservation still blocks
    // the text.
    for (const QRectF& other : reserved_) {
        if (!own && other == ink) {
            own = true;
            continue;
        }
        if (!apart(ink, other)) return false;
    }
    // Boxes are tested without the text gap, so a label may come right up to an axis.
    for (const QRectF& box : boxes_)
        if (ink.intersects(box)) return false;
    return true;
}

bool Canvas::fitsInside(double x, double y, const QString& text, double x1, double y1, double x2, double y2) const {
    if (!finite(x1, y1) || !finite(x2, y2)) return false;
    const QRectF ink = inkRect(x, y, text);
    if (ink.isEmpty()) return false;
    // Off the outline by its own width and a hair.
    const QRectF box = QRectF(toDevice(x1, y1), toDevice(x2, y2)).normalized().adjusted(1.5, 1.5, -1.5, -1.5);
    return box.contains(ink) && fits(x, y, text);
}

void Canvas::reserve(double x, double y, const QString& text) {
    const QRectF ink = inkRect(x, y, text);
    if (!ink.isEmpty()) reserved_.push_back(ink);
}

void Canvas::reserveBox(double x1, double y1, double x2, double y2) {
    if (!finite(x1, y1) || !finite(x2, y2)) return;
    // Normalized because the corners may come in either order, or flipped by a y axis that points
    // up.
    const QRectF box = QRectF(toDevice(x1, y1), toDevice(x2, y2)).normalized();
    // A box without width still holds its line; a label may come close.
    boxes_.push_back(box.adjusted(-1.0, -1.0, 1.0, 1.0));
}

bool Canvas::printLabel(const QString& text) {
    if (fits(x_, y_, text)) {
        print(text);
        return true;
    }
    // A rejected label draws nothing and adds no ink, but the position still moves down one line
    // as after print.
    x_ = left_;
    y_ += measureText(text, bold_).height() / unitY();
    return false;
}

double Canvas::xInside(double x, double y, const QString& text) const {
    const QRectF ink = inkRect(x, y, text);
    if (ink.isEmpty()) return x;
    double shift = 0.0;  // device units
    // For example, in an area 0..400 an ink at 380..430 gives a shift of -30. If the left edge
    // would then fall outside, the second test overrides the shift, so a text wider than the area
    // aligns on the left edge.
    if (ink.right() > area_.right()) shift = area_.right() - ink.right();
    if (ink.left() + shift < area_.left()) shift = area_.left() - ink.left();
    return x + shift / unitX();
}

double Canvas::textWidth(const QString& text) const {
    // unitX is signed, so the absolute value keeps the width positive for a reversed scale.
    return measureText(text, bold_).width() / std::fabs(unitX());
}

double Canvas::textHeight(const QString& text) const {
    return measureText(text, bold_).height() / std::fabs(unitY());
}

}  // namespace charts
