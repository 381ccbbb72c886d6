/*
 * Replays an EMF metafile, already split into records by platform::emf, onto a QPainter inside a
 * target rectangle. disegna_emf clips the painter to the target and runs a Player, which maps the
 * metafile's frame onto the target and then walks the records in order. Each record does one of
 * four things: it changes State (mapping, transforms, colours, alignment, position); it creates,
 * selects or deletes pens, brushes and fonts in the object table; it saves or restores State on a
 * stack; or it draws. Before each drawing, begin loads world, page and frame transforms into the
 * painter, and a degenerate transform skips the drawing.
 */
#include "EmfPlayer.h"

#include <QFontMetricsF>
#include <QList>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <variant>
#include <vector>

namespace charts {
namespace {

namespace emf = platform::emf;

// Record kinds that only the player reads (the reader checks their sizes
// against the file; their contents are checked here).
enum : std::uint32_t {
    EMR_SETWINDOWEXTEX = 9,
    EMR_SETWINDOWORGEX = 10,
    EMR_SETVIEWPORTEXTEX = 11,
    EMR_SETVIEWPORTORGEX = 12,
    EMR_SETPOLYFILLMODE = 19,
    EMR_SETTEXTCOLOR = 24,
    EMR_SETBKCOLOR = 25,
    EMR_MOVETOEX = 27,
    EMR_ELLIPSE = 42,
    EMR_RECTANGLE = 43,
    EMR_LINETO = 54,
};

// Flag values read from the text alignment state and the text options. TA_CENTER shares TA_RIGHT's
// bit and TA_BASELINE shares TA_BOTTOM's, which is why drawText tests the full masks first.
constexpr std::uint32_t TA_RIGHT = 2, TA_CENTER = 6, TA_BOTTOM = 8, TA_BASELINE = 24;
constexpr std::uint32_t ETO_OPAQUE = 2, ETO_CLIPPED = 4;
constexpr std::uint32_t OPAQUE = 2;
// A user style holds at most this many dash and gap lengths.
constexpr std::uint32_t kMaxStyleEntries = 16;
constexpr std::uint32_t BS_NULL = 1;
constexpr std::uint32_t MM_ISOTROPIC = 7, MM_ANISOTROPIC = 8;
// Pens and fonts wider or taller than this many device pixels are out of any
// picture: they are drawn no larger.
constexpr double kMaxDevicePixels = 4000.0;

// Copies the bytes in host order. A field past the record's end reads as 0 instead of going beyond
// the data.
std::uint32_t u32(const emf::RecordView& r, std::size_t at) {
    std::uint32_t v = 0;
    if (at + 4 <= r.bytes.size()) std::memcpy(&v, r.bytes.data() + at, 4);
    return v;
}
std::int32_t i32(const emf::RecordView& r, std::size_t at) { return static_cast<std::int32_t>(u32(r, at)); }
bool fits(const emf::RecordView& r, std::size_t n) { return r.bytes.size() >= n; }

// The low byte is red, the next green, the third blue; the top byte is ignored. For example,
// 0x00FF0000 gives blue.
QColor colour(std::uint32_t colorref) {
    return QColor(static_cast<int>(colorref & 0xFF), static_cast<int>((colorref >> 8) & 0xFF),
                  static_cast<int>((colorref >> 16) & 0xFF));
}

struct Pen {
    bool none = false;
    std::int32_t width = 0;  // logical units; 0: one device pixel
    QColor colour = Qt::black;
    Qt::PenStyle style = Qt::SolidLine;
    // Of a user style: dash and gap lengths, in logical units for a geometric
    // pen, in line widths for a cosmetic one.
    std::vector<double> dashes;
    bool geometric = false;
    Qt::PenCapStyle cap = Qt::RoundCap;
    Qt::PenJoinStyle join = Qt::RoundJoin;
};

// The line style of a pen style value. A user style without usable lengths
// draws solid, as does a style this player does not know (inside frame).
Pen pen(std::uint32_t style, std::int32_t width, QColor colour, std::vector<double> dashes = {}) {
    Pen p;
    p.none = (style & emf::PS_STYLE_MASK) == emf::PS_NULL;
    p.width = width;
    p.colour = colour;
    switch (style & emf::PS_STYLE_MASK) {
    case emf::PS_DASH: p.style = Qt::DashLine; break;
    case emf::PS_DOT: p.style = Qt::DotLine; break;
    case emf::PS_DASHDOT: p.style = Qt::DashDotLine; break;
    case emf::PS_DASHDOTDOT: p.style = Qt::DashDotDotLine; break;
    // Every other pixel: a dash of 1 and a gap of 1.
    case emf::PS_ALTERNATE: p.style = Qt::CustomDashLine; p.dashes = {1, 1}; break;
    case emf::PS_USERSTYLE:
        // A user style whose lengths are all zero or negative stays solid.
        if (!dashes.empty() && std::any_of(dashes.begin(), dashes.end(), [](double d) { return d > 0; })) {
            // An odd count repeats with dashes and gaps swapped.
            if (dashes.size() % 2) dashes.insert(dashes.end(), dashes.begin(), dashes.end());
            p.style = Qt::CustomDashLine;
            p.dashes = std::move(dashes);
        }
        break;
    default: break;
    }
    switch (style & emf::PS_ENDCAP_MASK) {
    case emf::PS_ENDCAP_SQUARE: p.cap = Qt::SquareCap; break;
    case emf::PS_ENDCAP_FLAT: p.cap = Qt::FlatCap; break;
    default: break;
    }
    switch (style & emf::PS_JOIN_MASK) {
    case emf::PS_JOIN_BEVEL: p.join = Qt::BevelJoin; break;
    case emf::PS_JOIN_MITER: p.join = Qt::MiterJoin; break;
    default: break;
    }
    return p;
}
struct Brush {
    bool none = false;
    QColor colour = Qt::white;
};
using Object = std::variant<Pen, Brush, emf::LogFont>;

// The drawing state a metafile changes and SaveDC / RestoreDC keep.
struct State {
    std::uint32_t mapMode = emf::MM_TEXT;
    QPointF windowOrg, viewportOrg;
    QSizeF windowExt{1, 1}, viewportExt{1, 1};
    QTransform world;
    bool advanced = false;
    std::uint32_t textAlign = 0;
    std::uint32_t bkMode = OPAQUE;
    QColor textColour = Qt::black;
    QColor bkColour = Qt::white;
    Qt::FillRule fill = Qt::OddEvenFill;
    Pen pen;
    Brush brush;
    emf::LogFont font;
    QPointF position;
};

bool finite(const QTransform& t) {
    for (const double v : {t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy()})
        if (!std::isfinite(v)) return false;
    return true;
}

class Player {
public:
    // frame_ scales the header frame onto the target and is composed with the painter's current
    // world transform, so the caller's own transform still applies. For example, a frame 1000 wide
    // over a 500-wide target gives sx 0.5.
    Player(QPainter& painter, const emf::Metafile& m, const QRectF& target, const OpzioniEmf& opzioni)
        : p_(painter), m_(m), opzioni_(opzioni) {
        double l, t, r, b;
        m.frameInDeviceUnits(l, t, r, b);
        // A frame with no width or height keeps a scale of 1 on that axis.
        const double sx = r != l ? target.width() / (r - l) : 1.0;
        const double sy = b != t ? target.height() / (b - t) : 1.0;
        frame_ = QTransform(sx, 0, 0, sy, target.left() - l * sx, target.top() - t * sy) * painter.worldTransform();
        // The font used until the metafile selects one.
        state_.font.faceName = u"Arial";
        state_.font.height = 16;
    }

    void play() {
        for (std::size_t i = 0; i < m_.recordCount(); ++i) {
            try {
                // A format error ends only the current record; the records after it are still
                // played.
                record(m_.record(i));
            } catch (const platform::FormatError&) {
                // A record too short for what it declares draws nothing.
            }
        }
    }

private:
    // Logical units to device units of the metafile: the page transform.
    QTransform page() const {
        const State& s = state_;
        double sx = 1, sy = 1;
        switch (s.mapMode) {
        case MM_ISOTROPIC:
        case MM_ANISOTROPIC:
            // The scale is viewport extent over window extent on each axis; a zero window extent
            // leaves that axis at 1.
            sx = s.windowExt.width() != 0 ? s.viewportExt.width() / s.windowExt.width() : 1;
            sy = s.windowExt.height() != 0 ? s.viewportExt.height() / s.windowExt.height() : 1;
            break;
        case 2: case 3: case 4: case 5: case 6: {  // fixed units: 0.1 mm, 0.01 mm, 0.01 in, 0.001 in, twips
            // Indexed by map mode, with entries 0 and 1 unused. For example, mode 2 on a device of
            // 1000 pixels over 250 mm gives 0.1 × 1000 / 250 = 0.4 pixels per unit.
            static constexpr double mm[] = {0, 0, 0.1, 0.01, 0.254, 0.0254, 25.4 / 1440};
            const emf::Device& d = m_.header().device;
            sx = mm[s.mapMode] * d.pixels.cx / d.millimeters.cx;
            sy = -mm[s.mapMode] * d.pixels.cy / d.millimeters.cy;  // y grows upwards
            break;
        }
        // Any other mode, MM_TEXT included, keeps one logical unit per device unit.
        default:
            break;
        }
        // The origins line up: the window origin lands on the viewport origin.
        return QTransform(sx, 0, 0, sy, s.viewportOrg.x() - s.windowOrg.x() * sx, s.viewportOrg.y() - s.windowOrg.y() * sy);
    }

    // Logical units to the painter's device.
    QTransform full() const { return (state_.advanced ? state_.world : QTransform()) * page() * frame_; }

    // Scale of one logical unit in device pixels (for limits only).
    double unitScale() const {
        // The square root of the determinant is the mean of the two axis scales: scales of 2 and 8
        // give 4.
        const QTransform t = full();
        return std::sqrt(std::abs(t.determinant()));
    }

    bool begin() {
        const QTransform t = full();
        // A non-finite or singular transform would draw garbage or nothing, so the caller skips
        // its drawing.
        if (!finite(t) || t.determinant() == 0) return false;
        p_.setWorldTransform(t);
        return true;
    }

    void usePen() {
        const Pen& pen = state_.pen;
        if (pen.none) {
            p_.setPen(Qt::NoPen);
            return;
        }
        const double scale = unitScale();
        // Pens no wider than one logical unit, or whose device width would not exceed
        // linea_sottile, all draw as a cosmetic line of width linea_sottile.
        if (pen.width <= 1 || scale * pen.width <= opzioni_.linea_sottile) {
            // A thin line: its dashes and gaps count in line widths on the
            // target, as a one-pixel line's count in pixels; a thin geometric
            // pen's own lengths stay as long as the metafile draws them.
            QPen q(pen.colour, opzioni_.linea_sottile);
            q.setCosmetic(true);
            q.setStyle(pen.style);
            // Dashes end where their pattern ends (a pixel has no cap).
            if (pen.style != Qt::SolidLine) q.setCapStyle(Qt::FlatCap);
            if (pen.style == Qt::CustomDashLine)
                q.setDashPattern(pattern(pen.dashes, pen.geometric ? opzioni_.linea_sottile / scale : 1.0));
            p_.setPen(q);
            return;
        }
        // Caps the width at 4000 device pixels: at scale 2, a width of 5000 becomes 2000.
        const double width = std::min<double>(pen.width, kMaxDevicePixels / scale);
        QPen q(pen.colour, width, pen.style, pen.cap, pen.join);
        // Qt measures dashes in pen widths, the metafile in logical units.
        if (pen.style == Qt::CustomDashLine) q.setDashPattern(pattern(pen.dashes, width));
        p_.setPen(q);
    }
    static QList<qreal> pattern(const std::vector<double>& dashes, double width) {
        QList<qreal> q;
        // Negative lengths count as 0.
        for (const double d : dashes) q << std::max(d, 0.0) / width;
        return q;
    }
    void useBrush() { p_.setBrush(state_.brush.none ? QBrush(Qt::NoBrush) : QBrush(state_.brush.colour)); }

    static QPolygonF polygon(const std::vector<emf::Point>& points) {
        QPolygonF poly;
        poly.reserve(static_cast<qsizetype>(points.size()));
        for (const emf::Point& q : points) poly << QPointF(q.x, q.y);
        return poly;
    }

    void bezier(QPainterPath& path, const QPolygonF& points, int from) {
        // Each curve takes three points: two control points and the end point. A leftover tail of
        // fewer than three points is dropped.
        for (qsizetype i = from; i + 2 < points.size(); i += 3) path.cubicTo(points[i], points[i + 1], points[i + 2]);
    }

    void drawPoly(const emf::RecordView& r) {
        const emf::Poly poly = emf::decodePoly(r);
        const QPolygonF points = polygon(poly.points);
        // Maps the 16-bit record types onto their 32-bit kinds by their offset from
        // EMR_POLYBEZIER16, so one switch handles both.
        const std::uint32_t kind = r.type >= emf::EMR_POLYBEZIER16 ? r.type - emf::EMR_POLYBEZIER16 + emf::EMR_POLYBEZIER : r.type;
        if (points.isEmpty()) return;
        if (!begin()) {
            // Even when nothing can be drawn, the "to" kinds still move the position, so later
            // lines start where the metafile expects.
            if (kind == emf::EMR_POLYLINETO || kind == emf::EMR_POLYBEZIERTO) state_.position = points.back();
            return;
        }
        usePen();
        switch (kind) {
        case emf::EMR_POLYLINE:
            p_.drawPolyline(points);
            break;
        case emf::EMR_POLYGON:
            useBrush();
            p_.drawPolygon(points, state_.fill);
            break;
        case emf::EMR_POLYLINETO: {
            QPolygonF from;
            from << state_.position << points;
            p_.drawPolyline(from);
            state_.position = points.back();
            break;
        }
        case emf::EMR_POLYBEZIER: {
            QPainterPath path(points.front());
            // Starts at index 1 because POLYBEZIER's first point is the start point; the "to" form
            // starts at the current position and uses every point.
            bezier(path, points, 1);
            p_.strokePath(path, p_.pen());
            break;
        }
        case emf::EMR_POLYBEZIERTO: {
            QPainterPath path(state_.position);
            bezier(path, points, 0);
            p_.strokePath(path, p_.pen());
            state_.position = path.currentPosition();
            break;
        }
        default:
            break;
        }
    }

    void drawBox(const emf::RecordView& r) {
        if (!fits(r, 24)) return;
        // Left, top, right and bottom are the four integers from offset 8.
        const QRectF box(QPointF(i32(r, 8), i32(r, 12)), QPointF(i32(r, 16), i32(r, 20)));
        if (!begin()) return;
        usePen();
        useBrush();
        // Normalized, so corners given in any order still draw the same shape.
        if (r.type == EMR_ELLIPSE) p_.drawEllipse(box.normalized());
        else p_.drawRect(box.normalized());
    }

    // The font's em in logical units and the face Qt draws it with.
    QFont font(double& em) const {
        const emf::LogFont& f = state_.font;
        QFont q(f.faceName.empty() ? QStringLiteral("Arial") : QString::fromStdU16String(f.faceName));
        // A weight of 0 or less becomes 400; any other weight is clamped to 100..900.
        q.setWeight(static_cast<QFont::Weight>(f.weight <= 0 ? 400 : std::clamp(f.weight, 100, 900)));
        q.setItalic(f.italic != 0);
        q.setUnderline(f.underline != 0);
        q.setStrikeOut(f.strikeOut != 0);
        // A positive height is the cell (ascent and descent), a negative one the em.
        const double h = std::abs(static_cast<double>(f.height == 0 ? 16 : f.height));
        em = h;
        if (f.height > 0) {
            q.setPixelSize(100);
            const QFontMetricsF fm(q);
            // The em is the cell height scaled by the em's share of the cell. For example, h 20
            // with an ascent plus descent of 115 at 100 pixels gives an em of about 17.4.
            if (fm.height() > 0) em = h * 100.0 / (fm.ascent() + fm.descent());
        }
        return q;
    }

    void drawText(const emf::RecordView& r) {
        const emf::TextRecord t = emf::decodeText(r);
        if (!begin()) return;
        // The opaque rectangle is filled even for an empty text. Its right and bottom edges are
        // inclusive, hence the +1.
        if ((t.options & ETO_OPAQUE) && !t.rectangle.empty()) {
            p_.fillRect(QRectF(QPointF(t.rectangle.left, t.rectangle.top),
                               QPointF(t.rectangle.right + 1.0, t.rectangle.bottom + 1.0)),
                        state_.bkColour);
        }
        if (t.text.empty()) return;
        double em = 0;
        QFont q = font(em);
        const double scale = unitScale();
        // Text whose em would exceed kMaxDevicePixels or fall below half a device pixel is
        // skipped.
        if (em * scale > kMaxDevicePixels || em * scale < 0.5) return;
        // Qt sizes fonts in whole pixels: draw at 16 times the size, scaled back.
        constexpr double k = 16.0;
        // For example, an em of 12.3 gives a pixel size of 197.
        q.setPixelSize(std::max(1, static_cast<int>(std::lround(em * k))));
        const QFontMetricsF fm(q);
        const QString text = QString::fromStdU16String(t.text);

        // When dx holds two values per character (x and y advances), only the x values at the even
        // positions are used.
        const bool pdy = t.dx.size() == 2 * t.text.size();
        // x[i] is the left edge of character i, and the last entry is the whole width.
        std::vector<double> x(t.text.size() + 1, 0.0);
        for (std::size_t i = 0; i < t.text.size(); ++i) {
            const double advance = t.dx.empty() ? fm.horizontalAdvance(QString(QChar(t.text[i]))) / k
                                                : t.dx[pdy ? 2 * i : i];
            x[i + 1] = x[i] + advance;
        }
        const double width = x.back();

        QPointF at(t.reference.x, t.reference.y);
        const std::uint32_t align = state_.textAlign;
        // TA_CENTER is tested as a full mask first because it includes TA_RIGHT's bit; likewise
        // TA_BASELINE includes TA_BOTTOM's. With neither bit set, the reference point is the
        // text's top.
        if ((align & TA_CENTER) == TA_CENTER) at.rx() -= width / 2;
        else if (align & TA_RIGHT) at.rx() -= width;
        const double ascent = fm.ascent() / k, descent = fm.descent() / k;
        double top = at.y();
        if ((align & TA_BASELINE) == TA_BASELINE) top -= ascent;
        else if (align & TA_BOTTOM) top -= ascent + descent;

        // The clip, rotation and scaling below are undone by the matching restore.
        p_.save();
        if (t.options & ETO_CLIPPED && !t.rectangle.empty())
            p_.setClipRect(QRectF(QPointF(t.rectangle.left, t.rectangle.top),
                                  QPointF(t.rectangle.right + 1.0, t.rectangle.bottom + 1.0)),
                           Qt::IntersectClip);
        if (state_.font.escapement != 0) {
            // Turned about the reference point, counter-clockwise in tenths of
            // a degree; negated as doubles, since the file's integers may be
            // the most negative one.
            const QPointF centro(t.reference.x, t.reference.y);
            p_.translate(centro);
            p_.rotate(-(state_.font.escapement / 10.0));
            p_.translate(-centro);
        }
        // The background box is filled only in opaque mode, behind the measured text.
        if (state_.bkMode == OPAQUE)
            p_.fillRect(QRectF(at.x(), top, width, ascent + descent), state_.bkColour);
        p_.setPen(state_.textColour);
        // Puts the origin on the baseline at the text's start, then scales by 1/k so the font, set
        // at k times its size, comes out at the em.
        p_.translate(at.x(), top + ascent);
        p_.scale(1 / k, 1 / k);
        p_.setFont(q);
        // Upright text of a sensible size goes through the glyph cache; any
        // other (turned, sheared, mirrored, squeezed or huge) is filled as outlines,
        // which the font rasteriser cannot fail on.
        const QTransform d = p_.worldTransform();
        // The font's size in device pixels along each axis, after every transform.
        const double ex = q.pixelSize() * d.m11(), ey = q.pixelSize() * d.m22();
        const bool glifi = d.type() <= QTransform::TxScale && ex >= 1 && ey >= 1 && ex <= 400 && ey <= 400 &&
                           ex <= 4 * ey && ey <= 4 * ex;
        QPainterPath contorni;
        const auto scrivi = [&](double x0, const QString& pezzo) {
            if (glifi) p_.drawText(QPointF(x0, 0), pezzo);
            else contorni.addText(QPointF(x0, 0), q, pezzo);
        };
        if (t.dx.empty()) {
            scrivi(0, text);
        } else {
            // Each character goes at its own x. The value is multiplied by k because the painter
            // is already scaled down by 1/k.
            for (std::size_t i = 0; i < t.text.size(); ++i) scrivi(x[i] * k, QString(QChar(t.text[i])));
        }
        if (!glifi) p_.fillPath(contorni, state_.textColour);
        p_.restore();
    }

    void select(std::uint32_t index) {
        // For stock objects: indexes 0 to 5 are brushes, 6 to 8 are pens, and the listed font
        // indexes all reset to Arial 16. Any other stock index changes nothing.
        if (index & emf::kStockObject) {
            switch (index & ~emf::kStockObject) {
            case 0: state_.brush = {false, Qt::white}; break;
            case 1: state_.brush = {false, QColor(192, 192, 192)}; break;
            case 2: state_.brush = {false, QColor(128, 128, 128)}; break;
            case 3: state_.brush = {false, QColor(64, 64, 64)}; break;
            case 4: state_.brush = {false, Qt::black}; break;
            case 5: state_.brush = {true, Qt::white}; break;
            case 6: state_.pen = pen(emf::PS_SOLID, 0, Qt::white); break;
            case 7: state_.pen = pen(emf::PS_SOLID, 0, Qt::black); break;
            case 8: state_.pen = pen(emf::PS_NULL, 0, Qt::black); break;
            case 10: case 11: case 12: case 13: case 14: case 16: case 17:
                state_.font = emf::LogFont{};
                state_.font.faceName = u"Arial";
                state_.font.height = 16;
                break;
            default: break;
            }
            return;
        }
        const auto found = objects_.find(index);
        // Selecting an index that was never created, or was deleted, changes nothing.
        if (found == objects_.end()) return;
        // State keeps its own copy, so deleting the object later leaves the selected pen, brush or
        // font in use.
        if (const auto* pen = std::get_if<Pen>(&found->second)) state_.pen = *pen;
        else if (const auto* brush = std::get_if<Brush>(&found->second)) state_.brush = *brush;
        else state_.font = std::get<emf::LogFont>(found->second);
    }

    void record(const emf::RecordView& r) {
        State& s = state_;
        if (emf::isPoly(r.type)) return drawPoly(r);
        switch (r.type) {
        case emf::EMR_EXTTEXTOUTW: return drawText(r);
        case EMR_RECTANGLE: case EMR_ELLIPSE: return drawBox(r);
        case emf::EMR_SETMAPMODE: s.mapMode = emf::decodeValue(r); return;
        case emf::EMR_SETBKMODE: s.bkMode = emf::decodeValue(r); return;
        case emf::EMR_SETTEXTALIGN: s.textAlign = emf::decodeValue(r); return;
        case emf::EMR_SETGRAPHICSMODE: s.advanced = emf::decodeValue(r) == emf::GM_ADVANCED; return;
        // A mode value of 2 selects winding fill; any other value selects odd-even.
        case EMR_SETPOLYFILLMODE: if (fits(r, 12)) s.fill = u32(r, 8) == 2 ? Qt::WindingFill : Qt::OddEvenFill; return;
        case EMR_SETTEXTCOLOR: if (fits(r, 12)) s.textColour = colour(u32(r, 8)); return;
        case EMR_SETBKCOLOR: if (fits(r, 12)) s.bkColour = colour(u32(r, 8)); return;
        case EMR_SETWINDOWEXTEX: if (fits(r, 16)) s.windowExt = QSizeF(i32(r, 8), i32(r, 12)); return;
        case EMR_SETWINDOWORGEX: if (fits(r, 16)) s.windowOrg = QPointF(i32(r, 8), i32(r, 12)); return;
        case EMR_SETVIEWPORTEXTEX: if (fits(r, 16)) s.viewportExt = QSizeF(i32(r, 8), i32(r, 12)); return;
        case EMR_SETVIEWPORTORGEX: if (fits(r, 16)) s.viewportOrg = QPointF(i32(r, 8), i32(r, 12)); return;
        case EMR_MOVETOEX: if (fits(r, 16)) s.position = QPointF(i32(r, 8), i32(r, 12)); return;
        case EMR_LINETO:
            if (fits(r, 16)) {
                const QPointF to(i32(r, 8), i32(r, 12));
                // The position moves to the end point even when the transform skips drawing.
                if (begin()) {
                    usePen();
                    p_.drawLine(s.position, to);
                }
                s.position = to;
            }
            return;
        case emf::EMR_SAVEDC: saved_.push_back(s); return;
        case emf::EMR_RESTOREDC: {
            const auto n = static_cast<std::int32_t>(emf::decodeValue(r));
            // A negative n counts back from the most recent save, and a positive one counts from
            // the first. For example, with 3 saved states, -1 restores saved_[2] and leaves 2 on
            // the stack, and 1 restores saved_[0] and empties it. Out of range does nothing.
            const std::int64_t keep = n < 0 ? static_cast<std::int64_t>(saved_.size()) + n : std::int64_t{n} - 1;
            if (keep < 0 || keep >= static_cast<std::int64_t>(saved_.size())) return;
            s = saved_[static_cast<std::size_t>(keep)];
            saved_.resize(static_cast<std::size_t>(keep));
            return;
        }
        case emf::EMR_SETWORLDTRANSFORM: {
            const emf::Xform x = emf::decodeXform(r);
            s.world = QTransform(x.m11, x.m12, x.m21, x.m22, x.dx, x.dy);
            return;
        }
        case emf::EMR_MODIFYWORLDTRANSFORM: {
            const emf::Xform x = emf::decodeXform(r);
            const QTransform t(x.m11, x.m12, x.m21, x.m22, x.dx, x.dy);
            switch (emf::decodeModifyMode(r)) {
            case emf::MWT_IDENTITY: s.world = QTransform(); break;
            // In Qt's order, t * world applies t before the current world transform.
            case emf::MWT_LEFTMULTIPLY: s.world = t * s.world; break;
            case emf::MWT_RIGHTMULTIPLY: s.world = s.world * t; break;
            case emf::MWT_SET: s.world = t; break;
            default: break;
            }
            return;
        }
        case emf::EMR_EXTCREATEFONTINDIRECTW: {
            const emf::FontRecord f = emf::decodeFont(r);
            // Creating an object at an index already in use replaces the old object.
            objects_[f.index] = f.font;
            return;
        }
        case emf::EMR_CREATEPEN:
            // Its width is the x of a point; the pen is geometric when wider than 1.
            if (fits(r, 28)) objects_[u32(r, 8)] = pen(u32(r, 12), i32(r, 16), colour(u32(r, 24)));
            return;
        case emf::EMR_EXTCREATEPEN:
            if (fits(r, 44)) {
                const std::uint32_t style = u32(r, 28);
                std::vector<double> dashes;
                // The entry count is at offset 48 and the lengths start at 52. More than 16
                // entries, or a record too short to hold them all, gives no dashes, so a user
                // style draws solid.
                const std::uint32_t n = fits(r, 52) ? u32(r, 48) : 0;
                if ((style & emf::PS_STYLE_MASK) == emf::PS_USERSTYLE && n <= kMaxStyleEntries && fits(r, 52 + 4 * std::size_t{n}))
                    for (std::uint32_t i = 0; i < n; ++i) dashes.push_back(u32(r, 52 + 4 * std::size_t{i}));
                // A cosmetic pen is one device pixel wide whatever its width says.
                const bool geometric = style & emf::PS_GEOMETRIC;
                Pen p = pen(style, geometric ? i32(r, 32) : 0, colour(u32(r, 40)), std::move(dashes));
                p.geometric = geometric;
                objects_[u32(r, 8)] = p;
            }
            return;
        case emf::EMR_CREATEBRUSHINDIRECT:
            // Only BS_NULL gives no brush; every other style fills with the solid colour at offset
            // 16.
            if (fits(r, 24)) objects_[u32(r, 8)] = Brush{u32(r, 12) == BS_NULL, colour(u32(r, 16))};
            return;
        case emf::EMR_SELECTOBJECT: return select(emf::decodeValue(r));
        case emf::EMR_DELETEOBJECT: objects_.erase(emf::decodeValue(r)); return;
        default: return;
        }
    }

    QPainter& p_;
    const emf::Metafile& m_;
    OpzioniEmf opzioni_;
    QTransform frame_;
    State state_;
    std::vector<State> saved_;
    std::map<std::uint32_t, Object> objects_;
};

}  // namespace

void disegna_emf(QPainter& painter, const platform::emf::Metafile& metafile, const QRectF& target,
                 const OpzioniEmf& opzioni) {
    // An empty or inverted target draws nothing.
    if (!target.isValid()) return;
    painter.save();
    // The clip keeps the metafile's drawing inside the target, and the save and restore keep these
    // settings from reaching the caller.
    painter.setClipRect(target, Qt::IntersectClip);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    Player(painter, metafile, target, opzioni).play();
    painter.restore();
}

QSizeF dimensione_emf_mm(const platform::emf::Metafile& metafile) {
    const platform::emf::Rect& f = metafile.header().frame;
    if (f.empty()) return {};
    // The header frame is in hundredths of a millimetre, so dividing by 100 gives millimetres; an
    // empty frame gives an empty size.
    return {(static_cast<double>(f.right) - f.left) / 100.0, (static_cast<double>(f.bottom) - f.top) / 100.0};
}

}  // namespace charts
