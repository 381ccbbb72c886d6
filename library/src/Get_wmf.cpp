// GET_WMF: a fan's series drawing with the table of its 28 dimensions drawn
// below it, composed into one metafile through three temporary metafiles.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <mutex>

#include "Drawings.h"
#include "Handles.h"
#include "TempFolder.h"
#include "platform/FormatError.h"
#include "platform/ProcessFiles.h"
#include "platform/Win1252.h"
#include "platform/emf/EmfWriter.h"
#include "platform/emf/FontMetrics.h"

namespace orvesta {
namespace {

namespace emf = platform::emf;
namespace fs = std::filesystem;

constexpr std::size_t kDescriptionMax = 256;
constexpr int kFontHeight = 18;
// The font shrinks by 2 while "9999" does not fit a cell; it stops here, and
// a table too narrow even for this height is drawn at it all the same.
constexpr int kSmallestFontHeight = 2;
constexpr int kMarginY = 2;

// A dimension as the table shows it: truncated to a whole number, right-
// justified in four characters; four asterisks when it does not fit there
// (nor in the 2-byte integer the table's values are taken to).
std::string cellValue(float value) {
    if (!std::isfinite(value)) return "****";
    const double whole = std::trunc(static_cast<double>(value));
    if (whole < -32768.0 || whole > 32767.0) return "****";
    const std::string text = std::to_string(static_cast<int>(whole));
    if (text.size() > 4) return "****";
    return std::string(4 - text.size(), ' ') + text;
}

std::u16string toUtf16(std::string_view win1252) {
    std::u16string out;
    for (const char c : win1252) out += static_cast<char16_t>(platform::win1252ToUnicode(static_cast<unsigned char>(c)));
    return out;
}

// Writes a metafile to a temporary file and reads it back, as the drawing
// routines take their parts from files.
emf::Metafile writeAndReopen(const emf::Writer& writer, const fs::path& path) {
    if (!platform::writeNewFile(path.string(), writer.finish()))
        throw platform::FormatError(path.string() + ": cannot write the temporary metafile");
    return emf::Metafile::load(path.string());
}

emf::LogFont tableFont(int height) {
    emf::LogFont font;
    font.height = height;
    font.weight = 800;  // extra bold
    font.charSet = 1;   // default character set
    font.quality = 2;   // proof quality
    font.faceName = u"Arial";
    return font;
}

struct TableText {
    emf::Writer& writer;
    const emf::FontFace& face;
    int height;           // font cell height
    std::int32_t centre;  // width of "9999", the box each text is centred in

    // Text centred in the "9999" box that starts at x.
    void text(std::int32_t x, std::int32_t y, std::string_view win1252) {
        const auto advances = emf::advances(face, win1252, height);
        std::int32_t w = 0;
        for (const std::int32_t a : advances) w += a;
        writer.textOut({x + emf::mulDiv(1, centre - w, 2), y}, toUtf16(win1252), advances, height);
    }
};

// The table of the 28 dimensions: letters in row 1, values in row 2, cells of
// a 28th of the drawing's width each.
void drawTable(emf::Writer& w, const emf::Rect& bounds, const ArchivioRecord& record) {
    w.setMapMode(emf::MM_TEXT);
    w.setTextAlign(emf::TA_LEFT_TOP);
    w.setBkMode(emf::TRANSPARENT);

    const emf::FontFace& face = emf::arialBold();
    const std::int32_t span = bounds.right - bounds.left;
    const std::int32_t cell = span / kDimensionSlots;
    int h = kFontHeight;
    while (emf::textExtent(face, "9999", h).cx > cell - 4 && h > kSmallestFontHeight) h -= 2;
    const std::int32_t nines = emf::textExtent(face, "9999", h).cx;
    w.selectObject(w.createFont(tableFont(h)));

    const std::int32_t mx = emf::mulDiv(1, cell - nines, 2);
    const std::int32_t rowH = h + 2 * kMarginY;
    TableText table{w, face, h, nines};

    const emf::Point left1[] = {{0, 0}, {0, rowH}};
    const emf::Point left2[] = {{0, rowH}, {0, 2 * rowH}};
    w.polyline(left1);
    w.polyline(left2);
    for (int k = 1; k <= kDimensionSlots; ++k) {
        const std::int32_t x = (k - 1) * cell;
        const emf::Point letterCell[] = {{x, 0}, {x + cell, 0}, {x + cell, rowH}, {x, rowH}};
        w.polyline(letterCell);
        table.text(x + mx, kMarginY, kDimensionLabels[static_cast<std::size_t>(k - 1)]);
        const emf::Point valueCell[] = {{x, rowH}, {x + cell, rowH}, {x + cell, 2 * rowH}, {x, 2 * rowH}};
        w.polyline(valueCell);
        table.text(x + mx, rowH + kMarginY, cellValue(dimensionValue(record, k - 1)));
    }
    const std::int32_t rest = span - kDimensionSlots * cell;
    if (rest != 0) {
        const std::int32_t x = kDimensionSlots * cell;
        for (const std::int32_t y : {0, rowH}) {
            const emf::Point closing[] = {{x, y}, {x + rest - 1, y}, {x + rest - 1, y + rowH}, {x, y + rowH}};
            w.polyline(closing);
        }
    }
}

// Where the foot of the table's drawing lands when its frame is played onto
// `place` (device units).
double tableFoot(const emf::Metafile& table, const emf::Rect& place) {
    double left, top, right, bottom;
    table.frameInDeviceUnits(left, top, right, bottom);
    const double scale = bottom != top ? (static_cast<double>(place.bottom) - place.top) / (bottom - top) : 1.0;
    return place.top + (table.header().bounds.bottom - top) * scale;
}

// The temporary names are fixed: one drawing is composed at a time.
std::mutex& temporaryFilesMutex() {
    static std::mutex m;
    return m;
}

std::int32_t composeDrawing(const char* nome_ventola) {
    FoundFan fan;
    if (findFanStandard(nome_ventola, fan) != Lookup::Found) return 0;

    // The three files live in the private folder of the process. Probe and
    // table serve this call only; the result goes with its handle. A file an
    // earlier call left under the same name is replaced.
    const std::lock_guard lock(temporaryFilesMutex());
    const auto probeFile = claimTempFile(platform::kDrawingProbeFile);
    const auto tableFile = claimTempFile(platform::kDrawingTableFile);
    const auto resultFile = claimTempFile(platform::kDrawingResultFile);
    if (!probeFile || !tableFile || !resultFile) return 0;
    const fs::path probePath = probeFile->path();
    const fs::path tablePath = tableFile->path();
    const fs::path resultPath = resultFile->path();

    const auto templatePath = existingSeriesFile(nome_ventola, "emf");
    if (!templatePath) return 0;
    const emf::Metafile drawing = emf::Metafile::load(*templatePath);
    const emf::Header& t = drawing.header();
    std::u16string description = t.description;
    if (description.size() > kDescriptionMax)
        description = description.substr(0, kDescriptionMax - 2) + std::u16string(2, u'\0');

    // The device our metafiles are recorded on, read back from an empty one.
    emf::Writer probe;
    probe.setFrame(t.frame);
    probe.setDescription(description);
    const emf::Device reference = writeAndReopen(probe, probePath).header().device;

    // The template's frame in 0.01 mm of the reference device, so that it
    // covers as many device units there as in the template.
    const emf::Device& own = t.device;
    const auto fx = [&](std::int32_t x) {
        return emf::mulDiv(emf::mulDiv(x, own.pixels.cx, reference.pixels.cx), reference.millimeters.cx,
                           own.millimeters.cx);
    };
    const auto fy = [&](std::int32_t y) {
        return emf::mulDiv(emf::mulDiv(y, own.pixels.cy, reference.pixels.cy), reference.millimeters.cy,
                           own.millimeters.cy);
    };
    const emf::Rect frame{fx(t.frame.left), fy(t.frame.top), fx(t.frame.right), fy(t.frame.bottom)};
    // The table goes below the drawing, as high as the drawing: a template
    // whose frame or bounds would not fit twice is damaged.
    const auto fitsTwice = [](const emf::Rect& r) {
        const std::int64_t below = static_cast<std::int64_t>(r.bottom) + (static_cast<std::int64_t>(r.bottom) - r.top);
        return below >= INT32_MIN && below <= INT32_MAX;
    };
    if (!fitsTwice(frame) || !fitsTwice(t.bounds)) return 0;

    emf::Writer tableWriter;
    tableWriter.setFrame(frame);
    tableWriter.setDescription(description);
    drawTable(tableWriter, t.bounds, fan.record);
    const emf::Metafile table = writeAndReopen(tableWriter, tablePath);

    // The table is played into a rectangle as large as the drawing, but it
    // fills only its top rows: the result's frame ends at the table's foot,
    // so whoever shows the picture shows all of it and no blank below.
    const emf::Rect& b = t.bounds;
    const emf::Rect tablePlace{b.left, b.bottom, b.right, b.bottom + (b.bottom - b.top)};
    const double below = tableFoot(table, tablePlace) - b.bottom;
    const double perUnit = 100.0 * reference.millimeters.cy / reference.pixels.cy;
    emf::Writer result;
    result.setFrame({frame.left, frame.top, frame.right,
                     frame.bottom + static_cast<std::int32_t>(std::lround(below * perUnit))});
    result.setDescription(description);
    result.setMapMode(emf::MM_TEXT);
    result.setBkMode(emf::TRANSPARENT);
    result.play(drawing, b);
    result.play(table, tablePlace);
    emf::Metafile composed = writeAndReopen(result, resultPath);
    return addHandle(MetafileObject{std::move(composed), resultPath.string(), resultFile});
}

}  // namespace
}  // namespace orvesta

extern "C" ORVESTA_API void GET_WMF(const char* nome_ventola, int32_t* metafile) {
    *metafile = 0;
    try {
        *metafile = orvesta::composeDrawing(nome_ventola);
    } catch (const std::exception&) {
        // A damaged template or an unwritable temporary folder gives no drawing.
    }
}
