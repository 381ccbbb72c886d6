// Demo drawing templates (.EMF), series pictures (.BMP) and dimension orders
// (.SRT), one set per series.
#include <array>
#include <cmath>
#include <fstream>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

#include "DemoWriters.h"
#include "platform/Bitmap.h"
#include "platform/Win1252.h"
#include "platform/emf/EmfWriter.h"
#include "platform/emf/FontMetrics.h"

namespace {

namespace emf = platform::emf;
using std::numbers::pi;

enum class Kind { BeltDriven, DirectDriven, Plug };

struct Series {
    const char* name;
    Kind kind;
    std::uint32_t colour;  // of the picture's impeller
    bool order;            // writes an .SRT file
};

constexpr std::array<Series, 6> kSeries = {{
    {"CBR-S", Kind::BeltDriven, 0xFF1F5FA8, true},
    {"CBR-HT", Kind::BeltDriven, 0xFFB8452A, true},
    {"DDM-S", Kind::DirectDriven, 0xFF2F8A3C, false},
    {"DDM-T", Kind::DirectDriven, 0xFF6A3F9A, false},
    {"DDM-TW", Kind::DirectDriven, 0xFF8A6A1F, false},
    {"PLR-S", Kind::Plug, 0xFF1F8A8A, false},
}};

void save(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

// Drawing in device units of the reference device (0.25 mm each).
class Sketch {
public:
    Sketch() {
        w_.setMapMode(emf::MM_TEXT);
        w_.setTextAlign(emf::TA_LEFT_TOP);
        w_.setBkMode(emf::TRANSPARENT);
        emf::LogFont font;
        font.height = kLetterHeight;
        font.weight = 700;
        font.faceName = u"Arial";
        w_.selectObject(w_.createFont(font));
    }

    void line(std::vector<emf::Point> points) { w_.polyline(points); }
    // Lines in a pen of their own: dash-dot centre lines, dashed hidden edges.
    void styled(std::uint32_t style, std::vector<emf::Point> points) {
        if (!pens_[style]) pens_[style] = w_.createPen(style, 0, 0x000000);
        w_.selectObject(pens_[style]);
        w_.polyline(points);
        w_.selectObject(emf::kStockObject | kBlackPen);
    }
    void centreLines(int cx, int cy, int r) {
        styled(emf::PS_DASHDOT, {{cx - r, cy}, {cx + r, cy}});
        styled(emf::PS_DASHDOT, {{cx, cy - r}, {cx, cy + r}});
    }
    void hiddenBox(int x0, int y0, int x1, int y1) {
        styled(emf::PS_DASH, {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}});
    }
    void box(int x0, int y0, int x1, int y1) { line({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}}); }
    void circle(int cx, int cy, double r) { arc(cx, cy, r, r, 0, 2 * pi); }
    // A curve of radius growing from r0 to r1 between two angles (y down).
    void arc(int cx, int cy, double r0, double r1, double a0, double a1) {
        std::vector<emf::Point> points;
        const int steps = 48;
        for (int i = 0; i <= steps; ++i) {
            const double t = static_cast<double>(i) / steps;
            const double a = a0 + (a1 - a0) * t;
            const double r = r0 + (r1 - r0) * t;
            points.push_back({cx + static_cast<int>(std::lround(r * std::cos(a))),
                              cy - static_cast<int>(std::lround(r * std::sin(a)))});
        }
        line(points);
    }
    // A dimension line with end ticks and its letter centred beside it.
    void horizontal(int x0, int x1, int y, const char* letter) {
        line({{x0, y}, {x1, y}});
        line({{x0, y - 6}, {x0, y + 6}});
        line({{x1, y - 6}, {x1, y + 6}});
        text((x0 + x1) / 2, y - kLetterHeight - 2, letter);
    }
    void vertical(int x, int y0, int y1, const char* letter, bool textLeft = false) {
        line({{x, y0}, {x, y1}});
        line({{x - 6, y0}, {x + 6, y0}});
        line({{x - 6, y1}, {x + 6, y1}});
        const int y = (y0 + y1) / 2 - kLetterHeight / 2;
        if (textLeft) text(x - 12 - width(letter), y, letter, false);
        else text(x + 12, y, letter, false);
    }
    static int width(std::string_view win1252) {
        return emf::textExtent(emf::arialBold(), win1252, kLetterHeight).cx;
    }
    void text(int x, int y, std::string_view win1252, bool centred = true) {
        const auto advances = emf::advances(emf::arialBold(), win1252, kLetterHeight);
        int width = 0;
        for (const int a : advances) width += a;
        std::u16string text;
        for (const char c : win1252) text += static_cast<char16_t>(platform::win1252ToUnicode(static_cast<unsigned char>(c)));
        w_.textOut({centred ? x - width / 2 : x, y}, text, advances, kLetterHeight);
    }
    std::vector<std::uint8_t> finish() { return w_.finish(); }

private:
    static constexpr int kLetterHeight = 16;
    static constexpr std::uint32_t kBlackPen = 7;
    emf::Writer w_;
    std::array<std::uint32_t, 16> pens_{};
};

// Side view on the left, front view on the right, inside a border of
// 600 x 280 units (150 x 70 mm) from the origin: bounds and frame coincide, so
// the dimension table lands right below the border.
std::vector<std::uint8_t> drawing(const Series& s) {
    Sketch k;
    k.box(0, 0, 600, 280);
    k.text(8, 6, s.name, false);
    if (s.kind == Kind::Plug) {
        // Impeller in an open frame; from the side the inlet plate, impeller and motor.
        const int cx = 160, cy = 140;
        k.box(60, 40, 260, 240);
        k.circle(cx, cy, 80);
        k.circle(cx, cy, 18);
        for (int b = 0; b < 7; ++b) {
            const double a = 2 * pi * b / 7;
            k.arc(cx, cy, 20, 78, a, a + 0.6);
        }
        k.box(380, 40, 420, 240);  // inlet plate
        k.box(420, 80, 500, 200);  // impeller
        k.box(500, 110, 540, 170);  // motor
        k.horizontal(60, 260, 262, "A");
        k.vertical(44, 40, 240, "B", true);
        k.horizontal(380, 540, 262, "C");
        k.vertical(556, 110, 170, "\xD8" "d");
        k.centreLines(cx, cy, 92);
        k.hiddenBox(430, cy - 6, 500, cy + 6);  // the motor's shaft inside the impeller
        k.styled(emf::PS_DASHDOT, {{366, cy}, {548, cy}});
        return k.finish();
    }
    // Scroll housing: a spiral growing from the cut-off round to the top,
    // where the outlet leaves to the right.
    const int cx = 140, cy = 150;
    k.arc(cx, cy, 70, 112, pi / 3, pi / 3 - 2 * pi * 330 / 360);
    k.line({{cx, cy - 112}, {250, cy - 112}, {250, cy - 62}, {cx + 35, cy - 62}});
    k.circle(cx, cy, 58);
    k.circle(cx, cy, 14);
    for (int b = 0; b < 10; ++b) {
        const double a = 2 * pi * b / 10;
        k.arc(cx, cy, 18, 56, a, a - 0.5);  // backward-curved blades
    }
    k.box(20, 262, 270, 272);  // base frame and its legs
    k.line({{50, 262}, {90, 236}});
    k.line({{230, 262}, {190, 236}});
    // Front view: housing, inlet cone, shaft and the drive.
    k.box(360, 38, 440, 262);
    k.box(330, cy - 45, 360, cy + 45);
    int shaftEnd;
    if (s.kind == Kind::BeltDriven) {
        k.box(440, cy - 6, 505, cy + 6);    // shaft
        k.box(460, cy - 30, 480, cy + 30);  // bearing
        k.box(505, cy - 45, 525, cy + 45);  // pulley
        shaftEnd = 545;
    } else {
        k.box(440, cy - 40, 540, cy + 40);  // motor on the housing
        k.box(540, cy - 6, 555, cy + 6);    // shaft end
        shaftEnd = 570;
    }
    k.box(340, 262, 560, 272);
    k.horizontal(cx - 112, cx + 112, 250, "A");
    k.horizontal(360, 440, 26, "B");
    k.horizontal(cx, 250, 26, "C");
    k.vertical(290, 38, 272, "H");
    k.vertical(shaftEnd, cy - 6, cy + 6, "\xD8" "d");
    // The impeller and the shaft inside the housing, and the centre lines.
    k.centreLines(cx, cy, 70);
    k.hiddenBox(375, cy - 58, 425, cy + 58);
    k.hiddenBox(390, cy - 6, 440, cy + 6);
    k.styled(emf::PS_DASHDOT, {{320, cy}, {shaftEnd - 8, cy}});
    return k.finish();
}

// A fan symbol: housing ring, curved blades in the series' colour, hub.
platform::Bitmap picture(const Series& s) {
    platform::Bitmap b;
    b.width = 160;
    b.height = 120;
    b.pixels.assign(static_cast<std::size_t>(b.width * b.height), 0xFFFFFFFF);
    const double cx = 80, cy = 60, outer = 52, hub = 12;
    const int blades = s.kind == Kind::Plug ? 7 : 10;
    for (int y = 0; y < b.height; ++y) {
        for (int x = 0; x < b.width; ++x) {
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            const double r = std::hypot(dx, dy);
            std::uint32_t c = 0xFFFFFFFF;
            if (std::abs(r - outer) < 3) {
                c = 0xFF404040;
            } else if (r < hub) {
                c = 0xFF202020;
            } else if (r < outer - 5) {
                // Blades curve back with the radius.
                const double a = std::atan2(dy, dx) + 0.9 * (r - hub) / (outer - hub);
                const double sector = 2 * pi / blades;
                const double within = std::fmod(std::fmod(a, sector) + sector, sector);
                if (within < 0.22) c = s.colour;
            }
            b.pixels[static_cast<std::size_t>(y * b.width + x)] = c;
        }
    }
    return b;
}

// The order of the data sheet: height first, then the main sizes, then the rest.
std::string order() {
    std::vector<int> slots = {6, 0, 1, 2};
    for (int s = 3; s < 28; ++s)
        if (s != 6) slots.push_back(s);
    std::string text;
    for (const int s : slots) {
        if (s < 10) text += ' ';
        text += std::to_string(s);
        text += "\r\n";
    }
    return text;
}

void writeDrawings(const std::filesystem::path& folder) {
    for (const Series& s : kSeries) {
        save(folder / (std::string(s.name) + ".EMF"), drawing(s));
        save(folder / (std::string(s.name) + ".BMP"), platform::writeBmp24(picture(s)));
        if (s.order) {
            const std::string text = order();
            save(folder / (std::string(s.name) + ".SRT"), std::vector<std::uint8_t>(text.begin(), text.end()));
        }
    }
}

const bool registered = demo::registerWriter(40, "drawings and pictures", &writeDrawings);

}  // namespace
