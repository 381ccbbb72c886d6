// The axis painters of the family chart, read back from a recording surface:
// tick positions and lengths, labels, grid lines, unit and multiplier texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Assi2.h"
#include "RecordingCanvas.h"

using charts::CanvasOp;
using charts::RecordingCanvas;

namespace {

constexpr double kEps = 1e-9;

// A tick's position along the axis and its length outwards from it.
struct Tick {
    double pos, length;
};
// A text and the logical point it starts at.
struct Label {
    std::string text;
    double x, y;
};

// What a painter drew along one axis through (ox, oy), ticks pointing outwards.
struct Drawn {
    std::vector<Tick> ticks;
    std::vector<std::pair<double, double>> grid;    // position, end
    std::vector<std::pair<double, double>> pieces;  // axis line, along the axis
    std::vector<Label> texts;
    // Every line seen, whatever kind it turned out to be.
    std::size_t lines = 0;
};

// Sorts the recorded lines by geometry across the axis: grey lines are grid lines, which must run
// across the axis from it; other lines starting on the axis and ending on the outward side are
// ticks; lines lying on the axis are axis pieces; anything else fails the test. Texts keep drawing
// order.
Drawn read(const RecordingCanvas& c, bool vertical, double ox, double oy) {
    Drawn d;
    const QColor grey(192, 192, 192);
    for (const CanvasOp& op : c.ops()) {
        if (op.kind == CanvasOp::Kind::Text) {
            d.texts.push_back({op.text.toStdString(), op.from.x(), op.from.y()});
            continue;
        }
        if (op.kind != CanvasOp::Kind::Line) continue;
        ++d.lines;
        // Along and across the axis.
        const double a1 = vertical ? op.from.y() : op.from.x(), a2 = vertical ? op.to.y() : op.to.x();
        const double c1 = vertical ? op.from.x() : op.from.y(), c2 = vertical ? op.to.x() : op.to.y();
        const double origin = vertical ? ox : oy;
        if (op.colour == grey) {
            EXPECT_EQ(a1, a2);
            EXPECT_EQ(c1, origin);
            d.grid.push_back({a1, c2});
        } else if (a1 == a2 && c1 == origin && c2 < origin) {
            // Length measured from the axis outwards, so it is positive.
            d.ticks.push_back({a1, origin - c2});
        } else if (c1 == origin && c2 == origin) {
            d.pieces.push_back({a1, a2});
        } else {
            ADD_FAILURE() << "unexpected line";
        }
    }
    return d;
}

// A large picture with the family chart's margins around the data area
// x0..x1, y0..y1: room for every label, as on a chart.
constexpr QSizeF kLarge(2400, 1600);
// Sets the logical scale with margins of w / 8 left and right and h / 8.5 above and below, the top
// edge passed as the higher y value: x from 0 to 800 spans -100 to 900.
void frame(RecordingCanvas& c, double x0, double x1, double y0, double y1) {
    const double w = x1 - x0, h = y1 - y0;
    c.setScale(x0 - w / 8, y1 + h / 8.5, x1 + w / 8, y0 - h / 8.5);
}

// Texts from index skip on, which drops the unit and multiplier texts drawn before the tick
// labels.
std::vector<std::string> labels(const Drawn& d, std::size_t skip) {
    std::vector<std::string> out;
    for (std::size_t i = skip; i < d.texts.size(); ++i) out.push_back(d.texts[i].text);
    return out;
}

// The family chart's horizontal log axis over a range, the other axis from
// 40 to 3000 Pa.
charts::AsseLog logX(double vmin, double vmax, int schema, int divisor, int decimals) {
    // modo_griglia -1 is the setting under which the tests below expect grey grid lines, ending at
    // fine_griglia.
    charts::AsseLog a;
    a.origine_x = std::log10(vmin);
    a.origine_y = std::log10(40.0);
    a.valore_min = vmin;
    a.valore_max = vmax;
    a.tacca = 2;
    a.ampiezza_altro = std::log10(3000.0 / 40.0);
    a.modo_griglia = -1;
    a.schema = schema;
    a.scala_decade = 1;
    a.colore = 0;
    a.testo_unita = QStringLiteral("[u]");
    a.divisore = divisor;
    a.decimali = decimals;
    a.fine_griglia = std::log10(3000.0);
    return a;
}

}  // namespace

// Each row gives the range, the expected tick values, the ticks drawn long, and the labels, values
// divided by divisore with decimali decimals: with divisore 1000, the tick 200 prints " .2".
TEST(AsseLog, TicksLabelsAndTextsOnATableOfRanges) {
    const struct {
        double vmin, vmax;
        int schema, divisor, decimals;
        std::vector<double> ticks;
        std::vector<double> decadeTicks;
        std::vector<std::string> labels;
    } cases[] = {
        {150, 12000, 1, 1000, 1,
         {200, 400, 600, 800, 1000, 2000, 4000, 6000, 8000, 10000}, {1000, 10000},
         {" .2", " .4", " .6", " .8", " 1", " 2", " 4", " 6", " 8", " 10"}},
        {200, 800, 1, 1, 0, {200, 400, 600, 800}, {}, {" 200", " 400", " 600", " 800"}},
        {0.5, 3, 0, 1, 1, {0.5, 0.6, 0.7, 0.8, 0.9, 1, 2, 3}, {1},
         {" .5", " .6", " .7", " .8", " .9", " 1", " 2", " 3"}},
        {100, 12000, 4, 1, 0, {100, 1000, 10000}, {100, 1000, 10000}, {" 100", " 1000", " 10000"}},
        {3, 700, 2, 1, 0, {3, 5, 7, 10, 30, 50, 70, 100, 300, 500, 700}, {10, 100},
         {" 3", " 5", " 7", " 10", " 30", " 50", " 70", " 100", " 300", " 500", " 700"}},
        {1, 100000, 3, 1000, 0, {1, 5, 10, 50, 100, 500, 1000, 5000, 10000, 50000, 100000},
         {1, 10, 100, 1000, 10000, 100000},
         {" .001", " .005", " .01", " .05", " .1", " .5", " 1", " 5", " 10", " 50", " 100"}},
        // Ticks below the label decimals keep their value instead of showing 0.
        {15, 1200, 1, 1000, 1, {20, 40, 60, 80, 100, 200, 400, 600, 800, 1000}, {100, 1000},
         {" .02", " .04", " .06", " .08", " .1", " .2", " .4", " .6", " .8", " 1"}},
        {0.004, 0.5, 1, 1, 2, {0.004, 0.006, 0.008, 0.01, 0.02, 0.04, 0.06, 0.08, 0.1, 0.2, 0.4}, {0.01, 0.1},
         {" .004", " .006", " .008", " .01", " .02", " .04", " .06", " .08", " .1", " .2", " .4"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.vmin << ".." << c.vmax << " pattern " << c.schema);
        RecordingCanvas canvas(kLarge);
        const charts::AsseLog a = logX(c.vmin, c.vmax, c.schema, c.divisor, c.decimals);
        // The data area is in log units, so a value v stands at x = log10(v).
        frame(canvas, a.origine_x, std::log10(c.vmax), a.origine_y, a.fine_griglia);
        charts::asse_x_log(canvas, a);
        const Drawn d = read(canvas, false, a.origine_x, a.origine_y);
        const double span = std::log10(c.vmax / c.vmin);
        // Labels sit below the axis by (tacca + 1.2) percent of ampiezza_altro, here tacca 2.
        const double row = a.origine_y - a.ampiezza_altro * (2 + 1.2) / 100;

        ASSERT_EQ(d.ticks.size(), c.ticks.size());
        ASSERT_EQ(d.grid.size(), c.ticks.size());
        for (std::size_t i = 0; i < c.ticks.size(); ++i) {
            const double v = c.ticks[i];
            EXPECT_NEAR(d.ticks[i].pos, std::log10(v), kEps) << v;
            const bool decade = std::count(c.decadeTicks.begin(), c.decadeTicks.end(), v) > 0;
            // Long ticks are 2 * tacca percent of ampiezza_altro, the others tacca percent: 0.04
            // and 0.02 times it.
            EXPECT_NEAR(d.ticks[i].length, (decade ? 0.04 : 0.02) * a.ampiezza_altro, kEps) << v;
            EXPECT_NEAR(d.grid[i].first, std::log10(v), kEps);
            EXPECT_EQ(d.grid[i].second, a.fine_griglia);
        }
        // Unit text at the range's right end, multiplier left of the start, then one label per tick.
        const std::size_t head = c.divisor > 1 ? 2 : 1;
        ASSERT_EQ(d.texts.size(), head + c.ticks.size());
        EXPECT_EQ(d.texts[0].text, "[u]");
        EXPECT_NEAR(d.texts[0].x, a.origine_x + span, kEps);
        EXPECT_NEAR(d.texts[0].y, row, kEps);
        if (c.divisor > 1) {
            EXPECT_EQ(d.texts[1].text, "x" + std::to_string(c.divisor));
            EXPECT_NEAR(d.texts[1].x, a.origine_x - 0.12 * span, kEps);
            EXPECT_NEAR(d.texts[1].y, row, kEps);
        }
        EXPECT_EQ(labels(d, head), c.labels);
        for (std::size_t i = 0; i < c.ticks.size(); ++i) {
            // Each label starts 2 percent of the range's log span left of its tick.
            EXPECT_NEAR(d.texts[head + i].x, std::log10(c.ticks[i]) - 0.02 * span, kEps);
            EXPECT_NEAR(d.texts[head + i].y, row, kEps);
        }
        // The painter must leave the surface's drawing colour black.
        EXPECT_EQ(canvas.foreColour(), QColor(0, 0, 0));
    }
}

// With tacca 1, labels stand in a column instead of a row, and divisore 1000 turns the tick 60
// into " .06".
TEST(AsseLog, VerticalAxisLabelsInAColumnWithoutMultiplier) {
    charts::AsseLog a;
    a.origine_x = std::log10(150.0);
    a.origine_y = std::log10(50.0);
    a.valore_min = 50;
    a.valore_max = 3000;
    a.tacca = 1;
    a.ampiezza_altro = std::log10(12000.0 / 150.0);
    a.colore = 9;
    a.divisore = 1000;  // divides the labels, prints no multiplier
    a.decimali = 0;
    a.fine_griglia = std::log10(12000.0);
    RecordingCanvas canvas(kLarge);
    frame(canvas, a.origine_x, a.fine_griglia, a.origine_y, std::log10(3000.0));
    charts::asse_y_log(canvas, a);
    const Drawn d = read(canvas, true, a.origine_x, a.origine_y);
    const double span = std::log10(3000.0 / 50.0);
    // The column stands (tacca + 10) percent of ampiezza_altro left of the axis.
    const double column = a.origine_x - a.ampiezza_altro * 11 / 100;

    const std::vector<double> ticks = {60, 80, 100, 200, 400, 600, 800, 1000, 2000};
    ASSERT_EQ(d.ticks.size(), ticks.size());
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        const double p = std::log10(ticks[i]);
        EXPECT_NEAR(d.ticks[i].pos, p, kEps);
        EXPECT_NEAR(d.grid[i].first, p, kEps);
        EXPECT_EQ(d.grid[i].second, a.fine_griglia);
        EXPECT_NEAR(d.texts[1 + i].x, column, kEps);
        // Each label is raised by 4 percent of the log span above its tick.
        EXPECT_NEAR(d.texts[1 + i].y, p + 0.04 * span, kEps);
    }
    // testo_unita is not set here; the unit text is still drawn first, as an empty string, at 1.09
    // times the span above origine_y.
    EXPECT_EQ(d.texts[0].text, "");
    EXPECT_NEAR(d.texts[0].x, column, kEps);
    EXPECT_NEAR(d.texts[0].y, a.origine_y + 1.09 * span, kEps);
    EXPECT_EQ(labels(d, 1), (std::vector<std::string>{" .06", " .08", " .1", " .2", " .4", " .6", " .8", " 1", " 2"}));
    // Every non-grey line must take the colour set by colore 9, expected to be pure blue.
    for (const CanvasOp& op : canvas.ops(CanvasOp::Kind::Line))
        if (op.colour != QColor(192, 192, 192)) {
            EXPECT_EQ(op.colour, QColor(0, 0, 255));
        }
}

// With modo_griglia 0 or 1 no grey grid line is drawn: each of the 4 ticks, 200 to 800, draws two
// lines, 8 in all.
TEST(AsseLog, TickModesAcrossAndInwards) {
    for (int mode : {0, 1}) {
        RecordingCanvas canvas;
        charts::AsseLog a = logX(200, 800, 1, 1, 0);
        a.modo_griglia = mode;
        charts::asse_x_log(canvas, a);
        const auto lines = canvas.ops(CanvasOp::Kind::Line);
        ASSERT_EQ(lines.size(), 8u) << mode;  // two per tick, none grey
        const double h = 0.02 * a.ampiezza_altro;
        // Mode 0 starts the tick h below the axis, so it crosses it; mode 1 starts on the axis;
        // both end h above it.
        EXPECT_NEAR(lines[0].from.y(), mode == 0 ? a.origine_y - h : a.origine_y, kEps);
        EXPECT_NEAR(lines[0].to.y(), a.origine_y + h, kEps);
        EXPECT_NEAR(lines[1].to.y(), a.origine_y + 80, kEps);
        for (const CanvasOp& op : lines) EXPECT_EQ(op.colour, QColor(0, 0, 0));
    }
}

// Zero, negative, reversed or non-finite ends give no usable logarithm, and neither painter may
// record any op.
TEST(AsseLog, RangesWithoutLogarithmDrawNothing) {
    const struct {
        double vmin, vmax;
    } cases[] = {{0, 100}, {-5, 100}, {100, 50}, {NAN, 10}, {10, INFINITY}, {10, -10}};
    for (const auto& c : cases) {
        for (bool vertical : {false, true}) {
            RecordingCanvas canvas;
            charts::AsseLog a = logX(1, 10, 1, 1000, 1);
            a.valore_min = c.vmin;
            a.valore_max = c.vmax;
            vertical ? charts::asse_y_log(canvas, a) : charts::asse_x_log(canvas, a);
            EXPECT_TRUE(canvas.ops().empty()) << c.vmin << ".." << c.vmax;
        }
    }
    // A divisor below 1 counts as 1: no multiplier, labels undivided.
    RecordingCanvas canvas(kLarge);
    // divisore 0 is passed here; the labels must come out as the plain values, with a single unit
    // text in front.
    frame(canvas, std::log10(200.0), std::log10(800.0), std::log10(40.0), std::log10(3000.0));
    charts::asse_x_log(canvas, logX(200, 800, 1, 0, 0));
    const Drawn d = read(canvas, false, std::log10(200.0), std::log10(40.0));
    EXPECT_EQ(labels(d, 1), (std::vector<std::string>{" 200", " 400", " 600", " 800"}));
}

// ---- linear axes ---------------------------------------------------------------

TEST(PassoLineare, StepRuleOnATableOfRanges) {
    // Each row: range, then passo, primo, n_prima, ogni, n_passi and resto. In the first row ticks
    // run every 1000 from 2000; a major every 10 steps falls 8 steps after 2000, at 10000; 2000 to
    // 15000 is 13 steps; with 15500 the 500 past the last step is resto.
    const struct {
        double vmin, vmax;
        double step, first;
        int before, every, steps;
        double rest;
    } cases[] = {
        {1200, 15000, 1000, 2000, 8, 10, 13, 0},
        {2000, 15000, 1000, 3000, 7, 10, 12, 0},
        {1200, 15500, 1000, 2000, 8, 10, 13, 500},
        {80, 2400, 100, 100, 4, 5, 23, 0},
        {50, 15000, 1000, 1000, 4, 5, 14, 0},
        {0, 80, 1, 1, 9, 10, 79, 0},
        {0.2, 8, 0.1, 0.3, 7, 10, 77, 0},
        // One decade: tenths of it, majors every half decade or every decade.
        {1000, 1500, 100, 100, 4, 5, 14, 0},
        {200, 800, 10, 10, 9, 10, 79, 0},
        {-50, 800, 10, 10, 4, 5, 79, 0},  // a negative start counts as 0
    };
    for (const auto& c : cases) {
        charts::PassoLineare p;
        ASSERT_TRUE(charts::passo_lineare(c.vmin, c.vmax, p)) << c.vmin;
        EXPECT_NEAR(p.passo, c.step, kEps) << c.vmin << ".." << c.vmax;
        EXPECT_NEAR(p.primo, c.first, kEps) << c.vmin << ".." << c.vmax;
        EXPECT_EQ(p.n_prima, c.before) << c.vmin << ".." << c.vmax;
        EXPECT_EQ(p.ogni, c.every) << c.vmin << ".." << c.vmax;
        EXPECT_EQ(p.n_passi, c.steps) << c.vmin << ".." << c.vmax;
        EXPECT_NEAR(p.resto, c.rest, 1e-9) << c.vmin << ".." << c.vmax;
    }
    charts::PassoLineare p;
    // Ranges with no positive finite end are refused.
    for (double vmax : {0.0, -10.0, double(NAN), double(INFINITY)}) EXPECT_FALSE(charts::passo_lineare(0, vmax, p));
    // A range of a few denormals: its step underflows to 0, no axis (never an
    // infinite count of steps).
    for (double vmax : {5e-324, 1e-323}) EXPECT_FALSE(charts::passo_lineare(0, vmax, p)) << vmax;
}

namespace {

// modo_griglia -1 draws grid lines, and fine_griglia 999 gives every grid line the end the test
// checks for.
charts::AsseLin linear(double vmin, double vmax, int tacca, double other, int divisor, int decimals) {
    charts::AsseLin a;
    a.valore_min = vmin;
    a.valore_max = vmax;
    a.tacca = tacca;
    a.ampiezza_altro = other;
    a.modo_griglia = -1;
    a.testo_unita = QStringLiteral("[u]");
    a.divisore = divisor;
    a.decimali = decimals;
    a.fine_griglia = 999;
    return a;
}

}  // namespace

// Checks the axis line, the ticks, the majors with their grid lines and labels, and the unit and
// multiplier texts, on both orientations.
TEST(AsseLin, TicksLabelsAndAxisLineOnATableOfRanges) {
    const struct {
        bool vertical;
        double vmin, vmax;
        int divisor, decimals;
        double step, first;
        std::vector<double> majors;
        std::vector<std::string> labels;
    } cases[] = {
        {false, 1200, 15000, 1000, 0, 1000, 2000, {10000}, {" 10"}},
        {false, 2000, 15000, 1000, 0, 1000, 3000, {10000}, {" 10"}},
        {false, 1200, 15500, 1000, 0, 1000, 2000, {10000}, {" 10"}},
        {true, 80, 2400, 1, 0, 100, 100, {500, 1000, 1500, 2000}, {" 500", " 1000", " 1500", " 2000"}},
        {false, 50, 15000, 1000, 0, 1000, 1000, {5000, 10000, 15000}, {" 5", " 10", " 15"}},
        {true, 50, 15000, 1, 0, 1000, 1000, {5000, 10000, 15000}, {" 5000", " 10000", " 15000"}},
        {false, 0, 80, 1, 0, 1, 1, {10, 20, 30, 40, 50, 60, 70, 80},
         {" 10", " 20", " 30", " 40", " 50", " 60", " 70", " 80"}},
        {true, 1000, 1500, 1, 0, 100, 100, {500, 1000, 1500}, {" 500", " 1000", " 1500"}},
        // Labels keep the decimals their values need: .5, not 1.
        {false, 80, 1500, 1000, 0, 100, 100, {500, 1000, 1500}, {" .5", " 1", " 1.5"}},
        {true, 0.2, 8, 1, 0, 0.1, 0.3, {1, 2, 3, 4, 5, 6, 7, 8}, {" 1", " 2", " 3", " 4", " 5", " 6", " 7", " 8"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.vertical ? "y " : "x ") << c.vmin << ".." << c.vmax);
        // tacca and ampiezza_altro differ by orientation, so the row, column and tick-length
        // formulas are checked with both.
        const int tacca = c.vertical ? 1 : 2;
        const double other = c.vertical ? 13800 : 2320;
        const charts::AsseLin a = linear(c.vmin, c.vmax, tacca, other, c.divisor, c.decimals);
        RecordingCanvas canvas(kLarge);
        // The frame's other axis runs to ampiezza_altro so the labels outside the data area stay
        // on the surface.
        if (c.vertical) frame(canvas, 0, other, 0, c.vmax);
        else frame(canvas, 0, c.vmax, 0, other);
        c.vertical ? charts::asse_y_lin(canvas, a) : charts::asse_x_lin(canvas, a);
        const Drawn d = read(canvas, c.vertical, 0, 0);

        // The axis line: contiguous pieces from the origin to the range's end.
        ASSERT_FALSE(d.pieces.empty());
        EXPECT_EQ(d.pieces.front().first, 0.0);
        for (std::size_t i = 1; i < d.pieces.size(); ++i)
            EXPECT_NEAR(d.pieces[i].first, d.pieces[i - 1].second, kEps);
        EXPECT_NEAR(d.pieces.back().second, c.vmax, 1e-9 * c.vmax);

        // A tick at every step from the first to the end; majors twice as long.
        ASSERT_FALSE(d.ticks.empty());
        // The first tick stands at primo, as in the step-rule table for the same range.
        EXPECT_NEAR(d.ticks.front().pos, c.first, 1e-9 * c.vmax);
        std::vector<double> majors;
        for (std::size_t i = 0; i < d.ticks.size(); ++i) {
            if (i > 0) {
                EXPECT_NEAR(d.ticks[i].pos - d.ticks[i - 1].pos, c.step, 1e-9 * c.vmax);
            }
            EXPECT_LE(d.ticks[i].pos, c.vmax * (1 + 1e-12));
            // Minor ticks are tacca percent of ampiezza_altro: 2 / 100 * 2320 = 46.4 horizontally,
            // majors 92.8.
            const double minor = tacca / 100.0 * other;
            if (std::fabs(d.ticks[i].length - 2 * minor) < kEps) majors.push_back(d.ticks[i].pos);
            else EXPECT_NEAR(d.ticks[i].length, minor, kEps);
        }
        // The last tick lies at or before vmax and less than one step short of it.
        EXPECT_GT(c.vmax - d.ticks.back().pos, -kEps);
        EXPECT_LT(c.vmax - d.ticks.back().pos, c.step + kEps);
        ASSERT_EQ(majors.size(), c.majors.size());
        for (std::size_t i = 0; i < majors.size(); ++i) EXPECT_NEAR(majors[i], c.majors[i], 1e-9 * c.vmax);

        // A label and a grid line at each major tick.
        ASSERT_EQ(d.grid.size(), c.majors.size());
        for (std::size_t i = 0; i < d.grid.size(); ++i) {
            EXPECT_NEAR(d.grid[i].first, c.majors[i], 1e-9 * c.vmax);
            EXPECT_EQ(d.grid[i].second, 999.0);
        }
        // The multiplier is drawn only by the horizontal painter, and only when divisore exceeds
        // 1.
        const std::size_t head = (!c.vertical && c.divisor > 1) ? 2 : 1;
        EXPECT_EQ(labels(d, head), c.labels);
        // Horizontal labels sit -2320 * 3.2 / 100 = -74.24 below the axis; vertical labels stand
        // at -13800 * 11 / 100 = -1518.
        const double row = -other * (1.2 + tacca) / 100, column = -other * (tacca + 10.0) / 100;
        // Also bounded by the text count, because a wrong label count fails only an EXPECT and the
        // loop must not index past the vector.
        for (std::size_t i = 0; i < c.majors.size() && head + i < d.texts.size(); ++i) {
            const Label& l = d.texts[head + i];
            EXPECT_NEAR(l.x, c.vertical ? column : c.majors[i] - 0.02 * c.vmax, 1e-9 * c.vmax);
            EXPECT_NEAR(l.y, c.vertical ? c.majors[i] + 0.04 * c.vmax : row, 1e-9 * c.vmax);
        }
        // Unit text; the multiplier on the horizontal axis only.
        EXPECT_EQ(d.texts[0].text, "[u]");
        EXPECT_NEAR(d.texts[0].x, c.vertical ? column : c.vmax, kEps);
        EXPECT_NEAR(d.texts[0].y, c.vertical ? 1.09 * c.vmax : row, 1e-9 * c.vmax);
        if (head == 2) {
            EXPECT_EQ(d.texts[1].text, "x1000");
            // The multiplier starts left of the origin by a tenth of vmax.
            EXPECT_NEAR(d.texts[1].x, -0.1 * c.vmax, kEps);
        }
    }
}

// Edge cases: small values with half-decade majors, ticks too long for the other axis, and ranges
// without a positive end.
TEST(AsseLin, SpecialCases) {
    // Half-decade steps below 1 on the vertical axis.
    {
        RecordingCanvas canvas(kLarge);
        frame(canvas, 0, 100, 0, 1.5);
        charts::asse_y_lin(canvas, linear(0.01, 1.5, 1, 100, 1, 0));
        const Drawn d = read(canvas, true, 0, 0);
        EXPECT_EQ(labels(d, 1), (std::vector<std::string>{" .5", " 1", " 1.5"}));
    }
    // A major tick whose doubled length passes the other axis is not labelled.
    {
        RecordingCanvas canvas;
        // tacca 60 over an ampiezza_altro of 100 gives minor ticks of 60 and majors of 120, longer
        // than the other axis, so no grid line and no label, only the unit text.
        charts::asse_x_lin(canvas, linear(1200, 15000, 60, 100, 1, 0));
        const Drawn d = read(canvas, false, 0, 0);
        EXPECT_TRUE(d.grid.empty());
        EXPECT_EQ(d.texts.size(), 1u);
    }
    // Ranges without positive end draw nothing.
    for (double vmax : {0.0, -100.0, double(NAN)}) {
        RecordingCanvas canvas;
        charts::asse_x_lin(canvas, linear(0, vmax, 2, 100, 1000, 0));
        // Both painters draw on one surface and neither may record an op.
        charts::asse_y_lin(canvas, linear(0, vmax, 1, 100, 1, 0));
        EXPECT_TRUE(canvas.ops().empty()) << vmax;
    }
}

// Labels round half up to decimali, yet keep more decimals where the value needs them: 0.02 with 1
// decimal stays 0.02, and 1.23456789 with 0 gives 1.234568.
TEST(ValoreEtichetta, RoundsHalfUpAndKeepsNeededDecimals) {
    const struct {
        double v;
        int decimals;
        double label;
    } cases[] = {{0.2 + 1e-16, 1, 0.2}, {12.25, 1, 12.25}, {0.02, 1, 0.02}, {0.30000000000000004, 0, 0.3},
                 {7, 2, 7},             {-0.5, 0, -0.5},   {1.23456789, 0, 1.234568}, {2.0000004, 6, 2.0}};
    for (const auto& c : cases) EXPECT_NEAR(charts::valore_etichetta(c.v, c.decimals), c.label, 1e-12) << c.v;
}
