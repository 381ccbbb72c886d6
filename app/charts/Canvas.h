// The drawing surface of the charts: a picture box with a user scale.
//
// A chart sets the user coordinates of the surface's corners and draws in
// them; the surface maps every point to device coordinates (pixels of an
// image or a screen, points of a printed page). Like a picture box it keeps
// ONE current position: a point, a line and a circle move it, and text is
// printed with its top-left corner there. The state (scale, position,
// colours, line width, bold) lives here; the two surfaces, the recording one
// of the tests and the QPainter one, only receive finished operations.
#pragma once

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <optional>
#include <vector>

namespace charts {

// The 16 colours that chart code chooses by index (0 black ... 15 white);
// an index outside 0..15 gives black.
QColor paletteColour(int index);

// The light grey of the grid lines.
inline QColor gridColour() { return QColor(192, 192, 192); }

// A number as a picture box prints it: shortest form with at most 15
// significant digits, a blank in place of the sign when not negative, no 0
// before the separator below 1 (0.5 prints " .5"), large and small values
// with an exponent ("1E+20"). A value that is not a number prints nothing.
QString printedNumber(double value, QChar decimalSeparator = QLatin1Char('.'));

// A number converted to text: shortest form with at most 15 significant
// digits, a 0 before the separator below 1 and no leading blank (0.5 is
// "0.5", -2 is "-2"); nothing for a value that is not a number.
QString textNumber(double value, QChar decimalSeparator = QLatin1Char('.'));

// One finished drawing operation, in user and in device coordinates.
struct CanvasOp {
    enum class Kind { Scale, Clear, Point, Line, Box, Circle, Text };
    Kind kind = Kind::Clear;
    QPointF from, to;              // user coordinates; Scale: the corners (left, top), (right, bottom)
    QPointF deviceFrom, deviceTo;  // device coordinates; Text: top-left corner of the text
    double radius = 0.0;           // Circle: user units of the horizontal scale
    double deviceRadius = 0.0;
    QColor colour;                 // outline, line or text colour
    std::optional<QColor> fill;    // Circle: filled in this colour
    int lineWidth = 1;             // pixels
    bool bold = false;             // Text
    QString text;                  // Text
};

// The user scale of a surface over its device rectangle, kept apart from the
// surface so that a drawn chart can map device points back (a mouse click).
struct UserScale {
    QRectF area;
    double left = 0.0, top = 0.0, right = 1.0, bottom = 1.0;
    QPointF toUser(QPointF device) const {
        return QPointF(left + (device.x() - area.left()) * (right - left) / area.width(),
                       top + (device.y() - area.top()) * (bottom - top) / area.height());
    }
};

class Canvas {
public:
    // area: the device rectangle that the surface covers.
    explicit Canvas(QRectF area);
    virtual ~Canvas() = default;
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // User coordinates of the top-left and bottom-right corners; y points up
    // when top > bottom. A scale without extent (or not finite) is ignored.
    // Until it is first set the user units are the device units.
    void setScale(double left, double top, double right, double bottom);
    double scaleLeft() const { return left_; }
    double scaleTop() const { return top_; }
    double scaleRight() const { return right_; }
    double scaleBottom() const { return bottom_; }
    QRectF area() const { return area_; }

    // Erases the drawing; the position goes back to (0, 0).
    void clear();

    void setForeColour(const QColor& c) { fore_ = c; }
    QColor foreColour() const { return fore_; }
    void setLineWidth(int pixels) { lineWidth_ = pixels < 1 ? 1 : pixels; }
    int lineWidth() const { return lineWidth_; }
    void setBold(bool on) { bold_ = on; }
    bool bold() const { return bold_; }
    // Fill of the circles drawn next; none draws only the outline.
    void setFillColour(std::optional<QColor> c) { fill_ = c; }
    void setDecimalSeparator(QChar c) { separator_ = c; }
    QChar decimalSeparator() const { return separator_; }

    // The current position (CurrentX, CurrentY).
    void setPosition(double x, double y);
    double currentX() const { return x_; }
    double currentY() const { return y_; }

    // A dot of the line width; the position moves there.
    void point(double x, double y, std::optional<QColor> colour = std::nullopt);
    // From the current position to (x, y); the position moves there.
    void lineTo(double x, double y, std::optional<QColor> colour = std::nullopt);
    // From (x1, y1) to (x2, y2); the position moves to (x2, y2).
    void line(double x1, double y1, double x2, double y2, std::optional<QColor> colour = std::nullopt);
    // Outline of the box with corners (x1, y1) and (x2, y2); the position moves to (x2, y2).
    void box(double x1, double y1, double x2, double y2, std::optional<QColor> colour = std::nullopt);
    // A circle in the fore colour, radius in units of the horizontal scale,
    // filled when a fill colour is set; the position moves to the centre.
    void circle(double x, double y, double radius);
    // Text with its top-left corner at the current position, in the fore
    // colour and bold setting; the position then moves to the start of the
    // next line: the scale's left edge, one text height lower.
    void print(const QString& text);
    void printNumber(double value) { print(printedNumber(value, separator_)); }

    // Texts keep apart as a chart program keeps them: every printed text
    // holds its place (its ink, blanks left out) until the next clear, and a
    // label goes only where it is clear of them, by a digit's width side by
    // side and the lead above and below, and wholly inside the surface.
    // That least distance side by side, in user units of the horizontal scale.
    double textGap() const;
    // The least distance above and below, as a fraction of a line (0 at
    // first: lines may touch).
    void setLead(double fractionOfLine) { lead_ = fractionOfLine > 0.0 ? fractionOfLine : 0.0; }
    // The ink of a text printed at (x, y), device units; empty for blanks.
    QRectF inkRect(double x, double y, const QString& text) const;
    // Whether two inks keep apart.
    bool apart(const QRectF& a, const QRectF& b) const;
    // Whether a text at (x, y) would lie inside the surface and apart from
    // every text placed (a place reserved for this very text, and not yet
    // printed, is its own).
    bool fits(double x, double y, const QString& text) const;
    // fits, and the ink also lies inside the box with corners (x1, y1) and
    // (x2, y2), clear of its outline.
    bool fitsInside(double x, double y, const QString& text, double x1, double y1, double x2, double y2) const;
    // Holds the place of a text to be printed later, so that labels keep
    // clear of it; printing the text there takes the place over.
    void reserve(double x, double y, const QString& text);
    // Holds a box between two corners (an axis that labels must not cross,
    // though they may come close).
    void reserveBox(double x1, double y1, double x2, double y2);
    // Prints a label at the current position only where it fits; the
    // position moves on as after print either way. False: left out.
    bool printLabel(const QString& text);
    // The nearest x at which a text printed at (x, y) lies inside the
    // surface from left to right (its left edge when it is wider).
    double xInside(double x, double y, const QString& text) const;

    // Size of a text in user units (both positive).
    double textWidth(const QString& text) const;
    double textHeight(const QString& text) const;

    // User to device coordinates.
    QPointF toDevice(double x, double y) const;
    // Device to user coordinates.
    QPointF toUser(QPointF device) const { return userScale().toUser(device); }
    UserScale userScale() const { return UserScale{area_, left_, top_, right_, bottom_}; }
    // Device units per user unit along each axis (signed).
    double unitX() const { return area_.width() / (right_ - left_); }
    double unitY() const { return area_.height() / (bottom_ - top_); }

protected:
    // Receives every finished operation.
    virtual void draw(const CanvasOp& op) = 0;
    // Told of every operation left out for a coordinate that is not finite.
    virtual void leftOut() {}
    // Size of a text in device units.
    virtual QSizeF measureText(const QString& text, bool bold) const = 0;

private:
    CanvasOp makeOp(CanvasOp::Kind kind, QColor colour) const;
    // A line or a box from (x1, y1) to (x2, y2); the pen ends at (x2, y2).
    void twoPoints(CanvasOp::Kind kind, double x1, double y1, double x2, double y2, std::optional<QColor> colour);

    QRectF area_;
    double left_, top_, right_, bottom_;
    double x_ = 0.0, y_ = 0.0;
    QColor fore_{Qt::black};
    std::optional<QColor> fill_;
    int lineWidth_ = 1;
    bool bold_ = false;
    double lead_ = 0.0;
    QChar separator_{QLatin1Char('.')};
    std::vector<QRectF> placed_;    // inks of the texts printed since the last clear
    std::vector<QRectF> reserved_;  // inks of the texts reserved and not yet printed
    std::vector<QRectF> boxes_;     // reserved boxes since the last clear
};

}  // namespace charts
