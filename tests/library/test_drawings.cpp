// The drawing and picture exports on small fixture folders: dimension lists
// in slot and .SRT order, the composed drawing with its dimension table, the
// series picture, unsafe names and the handles the caller frees.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>

#include "Get_ini.h"
#include "Handles.h"
#include "TempFolder.h"
#include "orvesta.h"
#include "platform/Bitmap.h"
#include "platform/emf/EmfReader.h"
#include "platform/emf/EmfWriter.h"

namespace fs = std::filesystem;
namespace emf = platform::emf;
using ::testing::ElementsAre;

namespace {

// Labels of the 28 slots as the table of dimension letters gives them.
const std::string kSlotLabels = std::string("A B C E F G H L M P Q R S V K X1X2X3X4t t1w z ") + "\xD8" + "dU S     ";

struct Name {
    char buffer[ORV_NAME_LEN];
    explicit Name(std::string_view text) {
        std::memset(buffer, ' ', sizeof buffer);
        std::memcpy(buffer, text.data(), text.size());
        buffer[text.size()] = '\0';
    }
};

ArchivioRecord record(std::string_view name) {
    ArchivioRecord r{};
    std::memset(r.nome, ' ', sizeof r.nome);
    std::memcpy(r.nome, name.data(), name.size());
    return r;
}

void writeFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void writeText(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

std::vector<std::uint8_t> readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A drawing template: a rectangle from (0, 0) to (width, height) on a device.
std::vector<std::uint8_t> templateDrawing(std::int32_t width, std::int32_t height,
                                          emf::Device device = emf::referenceDevice()) {
    emf::Writer w(device);
    const emf::Point outline[] = {{0, 0}, {width, 0}, {width, height}, {0, height}, {0, 0}};
    w.polyline(outline);
    return w.finish();
}

class DrawingExports : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = fs::path(SOFFIL_TEST_TMP) / "drawings" / info->name();
        fs::remove_all(root_);
        fs::create_directories(folder());
        fs::create_directories(temp());
        ::setenv("TMPDIR", temp().c_str(), 1);
        orvesta::setDataFolder(root_.string());

        // Series CBR: fans "CBR 400" and "CBR 500"; dimension slot s of CBR 400 is 100 + s + 0.25.
        ArchivioRecord fan400 = record("CBR 400");
        for (int s = 0; s < ORV_DIMENSIONS; ++s) fan400.parametri_archivio[33 + s] = 100.25f + static_cast<float>(s);
        fan_ = fan400;
        writeArchive("CBR.DAT", {record("CBR V1"), record("CBR 500"), fan400});
        writeFile(folder() / "CBR.EMF", templateDrawing(1000, 400));
    }
    void TearDown() override { orvesta::resetDataFolder(); }

    fs::path folder() const { return root_ / "Orvesta_it"; }
    fs::path temp() const { return root_ / "tmp"; }

    void writeArchive(const std::string& file, const std::vector<ArchivioRecord>& records) {
        std::ofstream out(folder() / file, std::ios::binary | std::ios::trunc);
        for (const auto& r : records) out.write(reinterpret_cast<const char*>(&r), sizeof r);
    }

    fs::path root_;
    ArchivioRecord fan_{};
};

struct DimensionList {
    std::int32_t metafile = -1;
    char path[ORV_FILE_PATH_LEN];
    char labels[2 * ORV_DIMENSIONS];
    double values[ORV_DIMENSIONS];

    DimensionList() {
        std::memset(path, '#', sizeof path);
        std::memset(labels, '#', sizeof labels);
        std::fill(std::begin(values), std::end(values), -1.0);
    }
    void call(std::string_view fan, std::int16_t order) {
        Name name(fan);
        GET_WMF_DIM_LIST(name.buffer, &metafile, path, &order, labels, values);
    }
    std::string pathText() const { return std::string(path, sizeof path); }
    std::string labelText() const { return std::string(labels, sizeof labels); }
};

std::string padded(const std::string& text, std::size_t n) { return text + std::string(n - text.size(), ' '); }

}  // namespace

TEST_F(DrawingExports, DimensionListInSlotOrder) {
    const std::size_t before = orvesta::handleCount();
    DimensionList list;
    list.call("CBR 400", 0);
    ASSERT_NE(list.metafile, 0);
    EXPECT_EQ(list.labelText(), kSlotLabels);
    for (int p = 0; p < ORV_DIMENSIONS; ++p) EXPECT_EQ(list.values[p], 100.25 + p) << p;
    // The path of the drawing as it lies in the folder, blank-padded, no NUL.
    EXPECT_EQ(list.pathText(), padded((folder() / "CBR.EMF").string(), ORV_FILE_PATH_LEN));
    const auto drawing = orvesta::metafileOf(list.metafile);
    ASSERT_TRUE(drawing);
    EXPECT_EQ(drawing->metafile.bytes(), readFile(folder() / "CBR.EMF"));
    EXPECT_EQ(orvesta::handleCount(), before + 1);
    ORV_DELETE_HANDLE(&list.metafile);
    EXPECT_EQ(orvesta::handleCount(), before);
    EXPECT_FALSE(orvesta::metafileOf(list.metafile));
}

TEST_F(DrawingExports, DimensionListInTheOrderOfTheSrtFile) {
    // Position 0 shows slot 5 (G), 1 slot 27 (blank), 2 slot 0 (A), 3 slot 1
    // written left-justified; the rest their own slots. CR LF line ends.
    std::string order = " 5\r\n27\r\n 0\r\n1 \r\n+4\r\n";
    for (int p = 5; p < ORV_DIMENSIONS; ++p) order += (p < 10 ? " " : "") + std::to_string(p) + "\r\n";
    writeText(folder() / "cbr.srt", order);
    DimensionList list;
    list.call("CBR 400", 1);
    ASSERT_NE(list.metafile, 0);
    EXPECT_EQ(list.labelText().substr(0, 8), "G   A B ");
    EXPECT_EQ(list.values[0], 100.25 + 5);  // parameter 38
    EXPECT_EQ(list.values[1], 100.25 + 27);
    EXPECT_EQ(list.values[2], 100.25);
    EXPECT_EQ(list.values[3], 101.25);
    EXPECT_EQ(list.labelText().substr(8), kSlotLabels.substr(8));
    ORV_DELETE_HANDLE(&list.metafile);
}

TEST_F(DrawingExports, DimensionListFailuresGiveNoHandle) {
    std::string full;
    for (int p = 0; p < ORV_DIMENSIONS; ++p) full += std::to_string(p) + "\n";
    const std::string first27 = full.substr(0, full.rfind("27"));
    const fs::path f = folder();
    struct Case {
        const char* name;
        std::function<void()> damage;
        const char* fan;
        std::int16_t order;
        int labelsWritten;  // positions filled before the failure
        bool pathWritten;
    };
    const Case cases[] = {
        {"27 lines", [&] { writeText(f / "CBR.SRT", first27); }, "CBR 400", 1, 27, true},
        {"slot outside 0..27", [&] { writeText(f / "CBR.SRT", "0\n28\n" + full); }, "CBR 400", 1, 1, true},
        {"negative slot", [&] { writeText(f / "CBR.SRT", "-1\n" + full); }, "CBR 400", 1, 0, true},
        {"not a number", [&] { writeText(f / "CBR.SRT", "1\n2\nx3\n" + full); }, "CBR 400", 1, 2, true},
        {"a sign alone", [&] { writeText(f / "CBR.SRT", " -\n" + full); }, "CBR 400", 1, 0, true},
        {"no order file", [] {}, "CBR 400", 1, 0, true},
        {"no drawing", [&] { fs::remove(f / "CBR.EMF"); }, "CBR 400", 0, 0, true},
        {"fan not in the archive", [] {}, "CBR 450", 0, 0, false},
        {"no archive", [&] { fs::remove(f / "CBR.DAT"); }, "CBR 400", 0, 0, false},
    };
    for (const Case& c : cases) {
        SetUp();
        c.damage();
        const std::size_t before = orvesta::handleCount();
        DimensionList list;
        list.call(c.fan, c.order);
        EXPECT_EQ(list.metafile, 0) << c.name;
        EXPECT_EQ(orvesta::handleCount(), before) << c.name;  // nothing left behind
        const std::size_t filled = 2 * static_cast<std::size_t>(c.labelsWritten);
        EXPECT_EQ(list.labelText().substr(filled), std::string(2 * ORV_DIMENSIONS - filled, '#')) << c.name;
        if (c.pathWritten)
            EXPECT_EQ(list.pathText(), padded((folder() / "CBR.EMF").string(), ORV_FILE_PATH_LEN)) << c.name;
        else
            EXPECT_EQ(list.pathText(), std::string(ORV_FILE_PATH_LEN, '#')) << c.name;
    }
}

TEST_F(DrawingExports, DamagedDrawingGivesNoMetafileButTheDimensions) {
    auto bytes = readFile(folder() / "CBR.EMF");
    bytes.resize(bytes.size() - 8);
    writeFile(folder() / "CBR.EMF", bytes);
    DimensionList list;
    list.call("CBR 400", 0);
    EXPECT_EQ(list.metafile, 0);
    EXPECT_EQ(list.labelText(), kSlotLabels);
    EXPECT_EQ(list.values[27], 127.25);
}

TEST_F(DrawingExports, NameInLowerCaseWithLeadingBlanksFindsTheFan) {
    DimensionList list;
    list.call("  cbr 400", 0);
    EXPECT_NE(list.metafile, 0);
    EXPECT_EQ(list.values[0], 100.25);
    ORV_DELETE_HANDLE(&list.metafile);
}

// Names that would lead out of the data folder are refused by every export,
// even where a file of that name exists outside it.
TEST_F(DrawingExports, UnsafeNamesAreRefused) {
    fs::copy_file(folder() / "CBR.DAT", root_ / "CBR.DAT");
    fs::copy_file(folder() / "CBR.EMF", root_ / "CBR.EMF");
    platform::Bitmap dot;
    dot.width = dot.height = 1;
    dot.pixels = {0xFF000000};
    writeFile(root_ / "CBR.BMP", platform::writeBmp24(dot));
    for (const char* unsafe : {"../CBR 400", "..\\CBR 400", "x/../CBR 400", "/CBR 400"}) {
        DimensionList list;
        list.call(unsafe, 0);
        EXPECT_EQ(list.metafile, 0) << unsafe;
        Name name(unsafe);
        std::int32_t handle = -1;
        GET_WMF(name.buffer, &handle);
        EXPECT_EQ(handle, 0) << unsafe;
        GET_PICTURE(name.buffer, &handle);
        EXPECT_EQ(handle, 0) << unsafe;
        char path[ORV_FILE_PATH_LEN];
        GET_PICTURE_NAME(name.buffer, path);
        EXPECT_EQ(std::string(path, sizeof path), std::string(ORV_FILE_PATH_LEN, ' ')) << unsafe;
    }
}

TEST_F(DrawingExports, SeriesPicture) {
    platform::Bitmap picture;
    picture.width = 2;
    picture.height = 3;
    picture.pixels = {0xFF102030, 0xFF405060, 0xFF708090, 0xFFA0B0C0, 0xFFFFFFFF, 0xFF000000};
    writeFile(folder() / "cbr.bmp", platform::writeBmp24(picture));  // found ignoring letter case
    Name name("CBR 400");

    char path[ORV_FILE_PATH_LEN];
    GET_PICTURE_NAME(name.buffer, path);
    const std::string expected = (folder() / "cbr.bmp").string();
    EXPECT_EQ(std::string(path, expected.size()), expected);
    EXPECT_EQ(path[expected.size()], '\0');
    EXPECT_EQ(std::string(path + expected.size() + 1, ORV_FILE_PATH_LEN - expected.size() - 1),
              std::string(ORV_FILE_PATH_LEN - expected.size() - 1, ' '));

    std::int32_t bitmap = 0;
    GET_PICTURE(name.buffer, &bitmap);
    ASSERT_NE(bitmap, 0);
    const auto loaded = orvesta::bitmapOf(bitmap);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->pixels, picture.pixels);
    EXPECT_FALSE(orvesta::metafileOf(bitmap));  // a bitmap handle is no metafile
    ORV_DELETE_HANDLE(&bitmap);
    EXPECT_FALSE(orvesta::bitmapOf(bitmap));

    // Damaged and missing pictures.
    auto bytes = readFile(folder() / "cbr.bmp");
    bytes.resize(60);
    writeFile(folder() / "cbr.bmp", bytes);
    GET_PICTURE(name.buffer, &bitmap);
    EXPECT_EQ(bitmap, 0);
    fs::remove(folder() / "cbr.bmp");
    GET_PICTURE(name.buffer, &bitmap);
    EXPECT_EQ(bitmap, 0);
    GET_PICTURE_NAME(name.buffer, path);
    EXPECT_EQ(std::string(path, sizeof path), std::string(ORV_FILE_PATH_LEN, ' '));
}

TEST(Handles, FreeingReuseAndAFullTable) {
    const std::size_t start = orvesta::handleCount();
    platform::Bitmap tiny;
    tiny.width = tiny.height = 1;
    tiny.pixels = {0xFF000000};
    const std::int32_t a = orvesta::addHandle(tiny);
    const std::int32_t b = orvesta::addHandle(tiny);
    EXPECT_NE(a, 0);
    EXPECT_NE(b, 0);
    EXPECT_NE(a, b);
    ORV_DELETE_HANDLE(&a);
    EXPECT_FALSE(orvesta::bitmapOf(a));
    EXPECT_TRUE(orvesta::bitmapOf(b));
    const std::int32_t c = orvesta::addHandle(tiny);
    EXPECT_NE(c, a);  // a freed handle is not handed out again at once
    const std::int32_t zero = 0, unknown = 987654321;
    ORV_DELETE_HANDLE(&zero);
    ORV_DELETE_HANDLE(&unknown);
    ORV_DELETE_HANDLE(&a);  // twice: ignored
    EXPECT_EQ(orvesta::handleCount(), start + 2);

    std::vector<std::int32_t> held;
    while (orvesta::handleCount() < orvesta::kMaxHandles) held.push_back(orvesta::addHandle(tiny));
    EXPECT_EQ(orvesta::addHandle(tiny), 0);
    for (const std::int32_t h : held) orvesta::deleteHandle(h);
    EXPECT_NE(orvesta::addHandle(tiny), 0);
}

namespace {

struct Drawn {
    std::vector<emf::Poly> lines;
    std::vector<emf::TextRecord> texts;
    std::vector<emf::FontRecord> fonts;
    std::vector<emf::Xform> transforms;
};

Drawn drawnIn(const emf::Metafile& m) {
    Drawn d;
    for (std::size_t i = 0; i < m.recordCount(); ++i) {
        const emf::RecordView r = m.record(i);
        if (emf::isPoly(r.type)) d.lines.push_back(emf::decodePoly(r));
        if (r.type == emf::EMR_EXTTEXTOUTW) d.texts.push_back(emf::decodeText(r));
        if (r.type == emf::EMR_EXTCREATEFONTINDIRECTW) d.fonts.push_back(emf::decodeFont(r));
        if (r.type == emf::EMR_SETWORLDTRANSFORM) d.transforms.push_back(emf::decodeXform(r));
    }
    return d;
}

std::int32_t callGetWmf(std::string_view fan) {
    Name name(fan);
    std::int32_t handle = -1;
    GET_WMF(name.buffer, &handle);
    return handle;
}

}  // namespace

// The template is 1000 units wide: cells of 1000 / 28 = 35 units and a closing
// cell of 20 units in each row.
//
// Font height, from Arial Bold's '9' of 1139 units (2048 an em, cell 2288):
//   18 px: em 16.1 -> 16, '9' 8.9 -> 9 px, "9999" 36 > 35 - 4;
//   16 px: em 14.3 -> 14, '9' 7.8 -> 8 px, 32 > 31;
//   14 px: em 12.5 -> 13, '9' 7.2 -> 7 px, 28 fits. Row height 14 + 2 x 2 = 18.
// Margin mx = MulDiv(1, 35 - 28, 2) = 4 (3.5 rounded away from zero).
// "A " at 13 px em: 'A' 1479 -> 9.4 -> 9, ' ' 569 -> 3.6 -> 4: 13 px, so it
// starts at 4 + MulDiv(1, 28 - 13, 2) = 4 + 8 = 12.
// "  -3": ' ' 4, ' ' 4, '-' 682 -> 4.3 -> 4, '3' 7: 19 px, at 4 + MulDiv(1, 9, 2) = 9.
TEST_F(DrawingExports, DrawingWithItsDimensionTable) {
    ArchivioRecord fan = fan_;
    const float values[] = {-3.7f, 12345.0f, -1000.0f, -999.0f, 9999.0f, 40000.0f,
                            std::numeric_limits<float>::quiet_NaN(), 0.9f};
    for (std::size_t i = 0; i < std::size(values); ++i) fan.parametri_archivio[33 + i] = values[i];
    writeArchive("CBR.DAT", {record("CBR V1"), fan});

    const std::int32_t handle = callGetWmf("CBR 400");
    ASSERT_NE(handle, 0);
    const auto result = orvesta::metafileOf(handle);
    ASSERT_TRUE(result);

    // The table as played into the result, after the template's one outline.
    Drawn t = drawnIn(result->metafile);
    ASSERT_FALSE(t.lines.empty());
    t.lines.erase(t.lines.begin());
    ASSERT_EQ(t.fonts.size(), 1u);
    EXPECT_EQ(t.fonts[0].font.height, 14);
    EXPECT_EQ(t.fonts[0].font.weight, 800);
    EXPECT_EQ(t.fonts[0].font.faceName, u"Arial");
    constexpr std::int32_t H = 18;
    ASSERT_EQ(t.lines.size(), 2u + 2 * 28 + 2);
    EXPECT_EQ(t.lines[0].points, (std::vector<emf::Point>{{0, 0}, {0, H}}));
    EXPECT_EQ(t.lines[1].points, (std::vector<emf::Point>{{0, H}, {0, 2 * H}}));
    for (int k = 1; k <= 28; ++k) {
        const std::int32_t x = 35 * (k - 1);
        EXPECT_EQ(t.lines[2 * k].points, (std::vector<emf::Point>{{x, 0}, {x + 35, 0}, {x + 35, H}, {x, H}})) << k;
        EXPECT_EQ(t.lines[2 * k + 1].points,
                  (std::vector<emf::Point>{{x, H}, {x + 35, H}, {x + 35, 2 * H}, {x, 2 * H}}))
            << k;
    }
    EXPECT_EQ(t.lines[58].points, (std::vector<emf::Point>{{980, 0}, {999, 0}, {999, H}, {980, H}}));
    EXPECT_EQ(t.lines[59].points, (std::vector<emf::Point>{{980, H}, {999, H}, {999, 2 * H}, {980, 2 * H}}));

    ASSERT_EQ(t.texts.size(), 56u);
    EXPECT_EQ(t.texts[0].text, u"A ");
    EXPECT_EQ(t.texts[0].reference, (emf::Point{12, 2}));
    EXPECT_EQ(t.texts[0].dx, (std::vector<std::int32_t>{9, 4}));
    EXPECT_EQ(t.texts[1].text, u"  -3");
    EXPECT_EQ(t.texts[1].reference, (emf::Point{9, H + 2}));
    std::vector<std::u16string> shown;
    for (std::size_t i = 1; i < 16; i += 2) shown.push_back(t.texts[i].text);
    EXPECT_THAT(shown, ElementsAre(u"  -3", u"****", u"****", u"-999", u"9999", u"****", u"****", u"   0"));
    EXPECT_EQ(t.texts[46].text, u"\u00D8d");  // slot 23
    EXPECT_EQ(t.texts[47].text, u" 123");      // 123.25 truncated

    // The result: the template at its own place, the table right below it,
    // and a frame that holds both.
    EXPECT_EQ(result->metafile.bytes(), readFile(result->path));
    const emf::Header& h = result->metafile.header();
    // The frame ends at the table's foot (units of 0.25 mm): the template's
    // 0..1000 x 0..400 units and the two rows below, no blank drawing height.
    EXPECT_EQ(h.frame, (emf::Rect{0, 0, 25000, (400 + 2 * H) * 25}));
    EXPECT_EQ(h.bounds, (emf::Rect{0, 0, 1000, 400 + 2 * H}));
    const Drawn r = drawnIn(result->metafile);
    EXPECT_THAT(r.transforms, ElementsAre(emf::Xform{1, 0, 0, 1, 0, 0}, emf::Xform{1, 0, 0, 1, 0, 400}));
    EXPECT_EQ(h.handles, 2);  // the table's font
    ORV_DELETE_HANDLE(&handle);
}

// The temporary metafiles live in a folder of the process's own under the
// temporary folder (mode 0700). Probe and table are gone when the call
// returns; the result goes with its handle, and a later drawing replaces it.
TEST_F(DrawingExports, TemporaryFilesInAPrivateFolder) {
    const std::int32_t first = callGetWmf("CBR 400");
    ASSERT_NE(first, 0);
    const fs::path own = orvesta::tempFolder();
    ASSERT_FALSE(own.empty());
    EXPECT_EQ(own.filename().string().rfind("Orvesta-", 0), 0u);
    EXPECT_NE(own, temp());
    EXPECT_EQ(fs::status(own).permissions(), fs::perms::owner_all);
    const auto firstFile = orvesta::metafileOf(first)->path;
    EXPECT_EQ(firstFile, (own / "Orvtemp2.emf").string());
    auto names = [&] {
        std::vector<std::string> n;
        for (const auto& e : fs::directory_iterator(own)) n.push_back(e.path().filename().string());
        return n;
    };
    EXPECT_THAT(names(), ElementsAre("Orvtemp2.emf"));
    std::vector<std::string> shared;  // nothing of ours in the shared folder itself
    for (const auto& e : fs::directory_iterator(temp()))
        if (e.path() != own) shared.push_back(e.path().filename().string());
    EXPECT_TRUE(shared.empty());

    // A second drawing replaces the file; freeing the first handle then
    // leaves the second's file alone, freeing the second removes it.
    const std::int32_t second = callGetWmf("CBR 400");
    ASSERT_NE(second, 0);
    EXPECT_NE(second, first);
    EXPECT_EQ(orvesta::tempFolder(), own.string());
    EXPECT_EQ(orvesta::metafileOf(second)->metafile.bytes(), readFile(own / "Orvtemp2.emf"));
    ORV_DELETE_HANDLE(&first);
    EXPECT_THAT(names(), ElementsAre("Orvtemp2.emf"));
    ORV_DELETE_HANDLE(&second);
    EXPECT_TRUE(names().empty());

    // A failed call leaves nothing behind either.
    fs::remove(folder() / "CBR.EMF");
    EXPECT_EQ(callGetWmf("CBR 400"), 0);
    EXPECT_TRUE(names().empty());
}

// The private folder and what is left in it go when the process ends; a
// forked process makes a folder of its own and never removes its parent's.
TEST_F(DrawingExports, PrivateFolderRemovedAtExit) {
    std::int32_t kept = callGetWmf("CBR 400");
    ASSERT_NE(kept, 0);
    const fs::path parentFolder = orvesta::tempFolder();
    const fs::path childTemp = root_ / "child-tmp";
    fs::create_directories(childTemp);
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        ::setenv("TMPDIR", childTemp.c_str(), 1);
        const std::int32_t handle = callGetWmf("CBR 400");  // held until the end
        const bool own = handle != 0 && fs::path(orvesta::tempFolder()).parent_path() == childTemp &&
                         fs::exists(fs::path(orvesta::tempFolder()) / "Orvtemp2.emf");
        std::exit(own ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(fs::is_empty(childTemp));
    EXPECT_TRUE(fs::exists(parentFolder / "Orvtemp2.emf"));
    ORV_DELETE_HANDLE(&kept);
}

// A private folder that was removed and made again by someone else (another
// user, or open to all) is not used: a fresh one is made and the impostor's
// folder is left as it is.
TEST_F(DrawingExports, PrivateFolderRecreatedBySomeoneElseIsNotUsed) {
    struct Case {
        const char* name;
        fs::perms perms;
        bool otherOwner;
    };
    const Case cases[] = {{"open to all", fs::perms::all, false}, {"another user's", fs::perms::owner_all, true}};
    for (const Case& c : cases) {
        if (c.otherOwner && ::geteuid() != 0) continue;  // only root can give a folder away
        SCOPED_TRACE(c.name);
        std::int32_t handle = callGetWmf("CBR 400");
        ASSERT_NE(handle, 0);
        const fs::path own = orvesta::tempFolder();
        ORV_DELETE_HANDLE(&handle);
        fs::remove_all(own);
        fs::create_directory(own);
        fs::permissions(own, c.perms);
        if (c.otherOwner) {
            ASSERT_EQ(::chown(own.c_str(), 65534, 65534), 0);
        }

        handle = callGetWmf("CBR 400");
        ASSERT_NE(handle, 0);
        const fs::path fresh = orvesta::tempFolder();
        EXPECT_NE(fresh, own);
        EXPECT_EQ(fs::status(fresh).permissions(), fs::perms::owner_all);
        EXPECT_EQ(orvesta::metafileOf(handle)->path, (fresh / "Orvtemp2.emf").string());
        EXPECT_TRUE(fs::is_empty(own));
        ORV_DELETE_HANDLE(&handle);
        fs::remove_all(own);
    }
}

// A process killed while it held a drawing leaves its folder behind; the next
// process of the same user removes it. Folders of live processes, of other
// users and of other programs stay.
TEST_F(DrawingExports, FoldersOfDeadProcessesAreRemoved) {
    const fs::path shared = root_ / "shared-tmp";
    fs::create_directories(shared);
    const auto runChild = [&](bool crash) {
        const pid_t child = ::fork();
        if (child == 0) {
            ::setenv("TMPDIR", shared.c_str(), 1);
            const std::int32_t handle = callGetWmf("CBR 400");
            if (crash) ::kill(::getpid(), SIGKILL);
            std::exit(handle != 0 ? 0 : 1);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return std::pair{child, status};
    };
    const auto [dead, status] = runChild(true);
    ASSERT_TRUE(WIFSIGNALED(status));
    std::vector<fs::path> left;
    for (const auto& e : fs::directory_iterator(shared)) left.push_back(e.path());
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].filename().string().rfind("Orvesta-" + std::to_string(dead) + "-", 0), 0u);
    EXPECT_TRUE(fs::exists(left[0] / "Orvtemp2.emf"));

    const fs::path live = shared / ("Orvesta-" + std::to_string(::getpid()) + "-live00");
    const fs::path other = shared / "Orvesta-other";
    fs::create_directories(live);
    fs::create_directories(other);
    fs::path foreign;
    if (::geteuid() == 0) {
        foreign = shared / ("Orvesta-" + std::to_string(dead) + "-other0");
        fs::create_directories(foreign);
        ASSERT_EQ(::chown(foreign.c_str(), 65534, 65534), 0);
    }

    const auto [next, nextStatus] = runChild(false);
    ASSERT_TRUE(WIFEXITED(nextStatus));
    EXPECT_EQ(WEXITSTATUS(nextStatus), 0);
    EXPECT_FALSE(fs::exists(left[0]));
    EXPECT_TRUE(fs::exists(live));
    EXPECT_TRUE(fs::exists(other));
    if (!foreign.empty()) {
        EXPECT_TRUE(fs::exists(foreign));
    }
}

namespace {

// A run of the library in a child of its own whose TMPDIR is shared: it
// draws once, so its drawing folder is made, and lives on until fine() ends
// it, when the library's end runs. Its folder is empty where it did not start.
class RunViva {
public:
    explicit RunViva(const fs::path& shared) {
        int ready[2];
        if (::pipe(ready) != 0) return;
        if (::pipe(go_) != 0) {
            ::close(ready[0]);
            ::close(ready[1]);
            return;
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            ::setenv("TMPDIR", shared.c_str(), 1);
            const std::int32_t handle = callGetWmf("CBR 400");
            const std::string made = orvesta::tempFolder();
            if (::write(ready[1], made.data(), made.size()) != static_cast<ssize_t>(made.size())) std::_Exit(2);
            ::close(ready[1]);
            char x = 0;
            if (::read(go_[0], &x, 1) != 1) std::_Exit(3);
            std::exit(handle != 0 ? 0 : 1);  // the library's end runs
        }
        ::close(ready[1]);
        ::close(go_[0]);
        if (pid_ < 0) {
            ::close(ready[0]);
            return;
        }
        std::string made(4096, '\0');
        const ssize_t n = ::read(ready[0], made.data(), made.size());
        ::close(ready[0]);
        if (n > 0) folder_ = made.substr(0, static_cast<std::size_t>(n));
    }
    ~RunViva() {
        if (pid_ > 0) fine();
    }
    const std::string& folder() const { return folder_; }
    // Ends the run; its wait status.
    int fine() {
        int status = -1;
        if (go_[1] >= 0) {
            (void)::write(go_[1], "x", 1);
            ::close(go_[1]);
            go_[1] = -1;
        }
        if (pid_ > 0 && ::waitpid(pid_, &status, 0) == pid_) pid_ = -1;
        return status;
    }

private:
    pid_t pid_ = -1;
    int go_[2] = {-1, -1};
    std::string folder_;
};

}  // namespace

// At its end a run removes its own drawing folder, never one put in its
// place: in a temporary folder that everyone may write, without the sticky
// bit, another user renames the run's folder away and a private folder of
// the same user into its name, one that looks as the library makes them
// (0700, a drawing file's name in it, with a letter of his or with nothing
// else, as an ended run leaves it). That folder stays whole when the run
// ends. (Where the test may not act as another user, the user himself
// renames: the run must tell the folders apart all the same.)
TEST_F(DrawingExports, ARunsEndLeavesAFolderRenamedIntoItsPlace) {
    struct Case {
        const char* what;
        std::vector<std::string> names;  // besides the drawing file
    };
    const Case cases[] = {{"a drawing file and a letter", {"letter.txt"}}, {"nothing but a drawing file", {}}};
    const fs::path shared = root_ / "shared-tmp";
    fs::create_directories(shared);
    ASSERT_EQ(::chmod(shared.c_str(), 0777), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path mine = shared / "mine";
        fs::create_directories(mine);
        ASSERT_EQ(::chmod(mine.c_str(), 0700), 0);
        writeText(mine / "Orvtemp2.emf", "his own drawing");
        for (const std::string& n : c.names) writeText(mine / n, "his " + n);
        struct stat own {};
        ASSERT_EQ(::lstat(mine.c_str(), &own), 0);

        RunViva run(shared);
        const std::string made = run.folder();
        ASSERT_FALSE(made.empty());
        ASSERT_EQ(fs::path(made).parent_path(), shared);

        const pid_t renamer = ::fork();
        if (renamer == 0) {
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) std::_Exit(10);
            if (::rename(made.c_str(), (shared / "moved").c_str()) != 0) std::_Exit(11);
            std::_Exit(::rename(mine.c_str(), made.c_str()) == 0 ? 0 : 12);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(renamer, &status, 0), renamer);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        status = run.fine();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

        struct stat now {};
        ASSERT_EQ(::lstat(made.c_str(), &now), 0) << "his folder was removed";
        EXPECT_EQ(now.st_ino, own.st_ino);
        EXPECT_EQ((now.st_mode & 07777), 0700u);
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(made)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        std::vector<std::string> expected = c.names;
        expected.push_back("Orvtemp2.emf");
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(names, expected);
        const auto text = [](const fs::path& p) {
            const auto b = readFile(p);
            return std::string(b.begin(), b.end());
        };
        EXPECT_EQ(text(fs::path(made) / "Orvtemp2.emf"), "his own drawing");
        for (const std::string& name : c.names) EXPECT_EQ(text(fs::path(made) / name), "his " + name);
        fs::remove_all(made);
        fs::remove_all(shared / "moved");
    }
}

// The clean-up at a run's start removes only folders of runs that have
// ended, whatever their names say: in a temporary folder that everyone may
// write, without the sticky bit, another user renames a live run's drawing
// folder to the name of a run that has ended (the one folder in the shape
// of an ended run's that the library made), and a run that starts then
// leaves it whole; the folder that the ended run really left goes.
TEST_F(DrawingExports, AStartsCleanUpLeavesALiveRunsFolderRenamedToAnEndedRunsName) {
    const fs::path shared = root_ / "shared-tmp";
    fs::create_directories(shared);
    ASSERT_EQ(::chmod(shared.c_str(), 0777), 0);
    // A run that was killed: its folder, named after it, stays behind.
    const pid_t dead = ::fork();
    if (dead == 0) {
        ::setenv("TMPDIR", shared.c_str(), 1);
        if (callGetWmf("CBR 400") != 0) ::kill(::getpid(), SIGKILL);
        std::_Exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(dead, &status, 0), dead);
    ASSERT_TRUE(WIFSIGNALED(status));
    std::vector<fs::path> left;
    for (const auto& e : fs::directory_iterator(shared)) left.push_back(e.path());
    ASSERT_EQ(left.size(), 1u);

    // A run that lives on, holding its drawing.
    RunViva live(shared);
    const std::string made = live.folder();
    ASSERT_FALSE(made.empty());
    const std::vector<std::uint8_t> drawing = readFile(fs::path(made) / "Orvtemp2.emf");
    ASSERT_FALSE(drawing.empty());

    const fs::path renamed = shared / ("Orvesta-" + std::to_string(dead) + "-Zz99Yy");
    const pid_t renamer = ::fork();
    if (renamer == 0) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) std::_Exit(10);
        std::_Exit(::rename(made.c_str(), renamed.c_str()) == 0 ? 0 : 11);
    }
    ASSERT_EQ(::waitpid(renamer, &status, 0), renamer);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    // Another run starts and makes its own drawing folder.
    const pid_t next = ::fork();
    if (next == 0) {
        ::setenv("TMPDIR", shared.c_str(), 1);
        std::exit(callGetWmf("CBR 400") != 0 ? 0 : 1);
    }
    ASSERT_EQ(::waitpid(next, &status, 0), next);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    EXPECT_FALSE(fs::exists(left[0])) << "the ended run's folder stayed";
    EXPECT_TRUE(fs::exists(renamed / "Orvtemp2.emf")) << "the live run's drawing was removed";
    if (fs::exists(renamed / "Orvtemp2.emf")) {
        EXPECT_EQ(readFile(renamed / "Orvtemp2.emf"), drawing);
    }
    status = live.fine();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// A description longer than the 256 characters kept is cut and ends as a
// description does, in two NULs.
TEST_F(DrawingExports, LongTemplateDescriptionIsCut) {
    emf::Writer w;
    w.setDescription(std::u16string(300, u'd'));
    const emf::Point outline[] = {{0, 0}, {280, 100}};
    w.polyline(outline);
    writeFile(folder() / "CBR.EMF", w.finish());
    std::int32_t handle = callGetWmf("CBR 400");
    ASSERT_NE(handle, 0);
    EXPECT_EQ(orvesta::metafileOf(handle)->metafile.header().description,
              std::u16string(254, u'd') + std::u16string(2, u'\0'));
    ORV_DELETE_HANDLE(&handle);
}

// A template recorded on another device (800 x 600 pixels on 400 x 300 mm):
// its frame of 200 x 150 mm covers 400 x 300 of its pixels; on our device
// (1920 x 1080 on 480 x 270 mm) the same pixels are 100 x 75 mm:
//   x: MulDiv(20000, 800, 1920) = 8333, MulDiv(8333, 480, 400) = 10000 (9999.6);
//   y: MulDiv(15000, 600, 1080) = 8333, MulDiv(8333, 270, 300) = 7500 (7499.7).
TEST_F(DrawingExports, FrameOfATemplateFromAnotherDevice) {
    emf::Writer w({{800, 600}, {400, 300}});
    w.setFrame({0, 0, 20000, 15000});
    const emf::Point outline[] = {{0, 0}, {400, 300}};
    w.polyline(outline);
    writeFile(folder() / "CBR.EMF", w.finish());
    std::int32_t handle = callGetWmf("CBR 400");
    ASSERT_NE(handle, 0);
    // The result's frame: the template's, rescaled, down to the foot of the
    // table's two rows of font height + 4 units (0.25 mm each) below it.
    const emf::Metafile& result = orvesta::metafileOf(handle)->metafile;
    const Drawn d = drawnIn(result);
    ASSERT_EQ(d.fonts.size(), 1u);
    const std::int32_t rows = 2 * (d.fonts[0].font.height + 4);
    EXPECT_EQ(result.header().frame, (emf::Rect{0, 0, 10000, 7500 + rows * 25}));
    EXPECT_EQ(result.header().bounds.bottom, 300 + rows);
    ORV_DELETE_HANDLE(&handle);
}

TEST_F(DrawingExports, NarrowTemplateStopsShrinkingTheFont) {
    writeFile(folder() / "CBR.EMF", templateDrawing(56, 40));  // cells of 2 units
    std::int32_t handle = callGetWmf("CBR 400");
    ASSERT_NE(handle, 0);
    const Drawn t = drawnIn(orvesta::metafileOf(handle)->metafile);
    ASSERT_EQ(t.fonts.size(), 1u);
    EXPECT_EQ(t.fonts[0].font.height, 2);
    ORV_DELETE_HANDLE(&handle);
}

TEST_F(DrawingExports, DrawingFailures) {
    struct Case {
        const char* name;
        std::function<void()> damage;
        const char* fan;
    };
    const fs::path f = folder();
    const Case cases[] = {
        {"fan not in the archive", [] {}, "CBR 450"},
        {"no archive", [&] { fs::remove(f / "CBR.DAT"); }, "CBR 400"},
        {"no template", [&] { fs::remove(f / "CBR.EMF"); }, "CBR 400"},
        {"damaged template", [&] { writeText(f / "CBR.EMF", std::string(200, 'x')); }, "CBR 400"},
        {"template too high to put the table below",
         [&] {
             emf::Writer w;
             w.setFrame({0, 0, 1000, 1500000000});
             const emf::Point outline[] = {{0, 0}, {10, 1500000000}};
             w.polyline(outline);
             writeFile(f / "CBR.EMF", w.finish());
         },
         "CBR 400"},
    };
    for (const Case& c : cases) {
        SetUp();
        c.damage();
        const std::size_t before = orvesta::handleCount();
        EXPECT_EQ(callGetWmf(c.fan), 0) << c.name;
        EXPECT_EQ(orvesta::handleCount(), before) << c.name;
    }
}

// Links planted under the temporary names in the shared temporary folder are
// neither used nor touched; one left in the private folder is replaced, never
// written through.
TEST_F(DrawingExports, TemporaryFilesNeverWriteThroughLinks) {
    const fs::path victim = root_ / "victim.txt";
    writeText(victim, "keep");
    for (const char* name : {"Orvtemp1.emf", "Orvtemp2.emf", "Orvtemp3.emf"})
        fs::create_symlink(victim, temp() / name);
    std::int32_t handle = callGetWmf("CBR 400");
    ASSERT_NE(handle, 0);
    for (const char* name : {"Orvtemp1.emf", "Orvtemp2.emf", "Orvtemp3.emf"})
        EXPECT_TRUE(fs::is_symlink(temp() / name)) << name;
    const fs::path own = orvesta::tempFolder();
    ORV_DELETE_HANDLE(&handle);
    for (const char* name : {"Orvtemp1.emf", "Orvtemp2.emf", "Orvtemp3.emf"})
        fs::create_symlink(victim, own / name);
    handle = callGetWmf("CBR 400");
    ASSERT_NE(handle, 0);
    EXPECT_FALSE(fs::is_symlink(own / "Orvtemp2.emf"));
    EXPECT_FALSE(fs::exists(own / "Orvtemp1.emf"));
    EXPECT_EQ(readFile(victim), (std::vector<std::uint8_t>{'k', 'e', 'e', 'p'}));
    ORV_DELETE_HANDLE(&handle);
}

// The demo archive's drawing templates, pictures and dimension orders are
// sound files of their kinds.
TEST(DemoArchive, DrawingsPicturesAndOrdersReadBack) {
    const fs::path folder = fs::path(SOFFIL_BIN_DIR) / "Orvesta_it";
    for (const char* series : {"CBR-S", "CBR-HT", "DDM-S", "DDM-T", "DDM-TW", "PLR-S"}) {
        const std::string base = (folder / series).string();
        const emf::Metafile drawing = emf::Metafile::load(base + ".EMF");
        // Frame and bounds start at the origin and cover the same units, so
        // the dimension table of GET_WMF lands right below the drawing.
        const emf::Rect& b = drawing.header().bounds;
        EXPECT_EQ(b.left, 0) << series;
        EXPECT_EQ(b.top, 0) << series;
        EXPECT_EQ(drawing.header().frame, (emf::Rect{0, 0, b.right * 25, b.bottom * 25})) << series;
        const Drawn d = drawnIn(drawing);
        EXPECT_GT(d.lines.size(), 10u) << series;
        EXPECT_FALSE(d.texts.empty()) << series;

        const platform::Bitmap picture = platform::loadBmp(base + ".BMP");
        EXPECT_EQ(picture.width, 160) << series;
        EXPECT_EQ(picture.height, 120) << series;
    }
    for (const char* series : {"CBR-S", "CBR-HT"}) {
        std::ifstream in(folder / (std::string(series) + ".SRT"));
        std::vector<int> slots;
        for (std::string line; std::getline(in, line);) slots.push_back(std::stoi(line.substr(0, 2)));
        ASSERT_EQ(slots.size(), 28u) << series;
        std::vector<int> sorted = slots;
        std::sort(sorted.begin(), sorted.end());
        for (int s = 0; s < 28; ++s) EXPECT_EQ(sorted[static_cast<std::size_t>(s)], s) << series;
        EXPECT_EQ(slots[0], 6) << series;  // H first
    }
}

namespace {

// A dimension as the table writes it: truncated, right-justified in four
// characters, four asterisks when it needs more.
std::u16string cellText(float value) {
    const double whole = std::trunc(static_cast<double>(value));
    if (!(whole >= -999.0 && whole <= 9999.0)) return u"****";
    const std::string text = std::to_string(static_cast<int>(whole));
    const std::string cell = std::string(4 - text.size(), ' ') + text;
    return {cell.begin(), cell.end()};
}

std::u16string slotLabel(int slot) {
    std::u16string label;
    for (const char c : kSlotLabels.substr(2 * static_cast<std::size_t>(slot), 2))
        label += static_cast<char16_t>(static_cast<unsigned char>(c));  // Latin-1 and Windows-1252 agree on these
    return label;
}

}  // namespace

// A fan's drawing composed from the demo archive and read back from its file:
// the series drawing, then the table of the 28 labels and the 28 values of the
// fan's record (read here straight from the archive), right below it; and the
// dimension list in the series' .SRT order.
TEST(DemoArchive, DrawingOfAFanReadsBackWithItsDimensionTable) {
    const fs::path tmp = fs::path(SOFFIL_TEST_TMP) / "drawings" / "demo-tmp";
    fs::remove_all(tmp);
    fs::create_directories(tmp);
    ::setenv("TMPDIR", tmp.c_str(), 1);
    orvesta::setDataFolder(SOFFIL_BIN_DIR);
    const fs::path folder = fs::path(SOFFIL_BIN_DIR) / "Orvesta_it";

    std::ifstream archive(folder / "CBR-S.DAT", std::ios::binary);
    ArchivioRecord fan{};
    bool found = false;
    for (ArchivioRecord r; !found && archive.read(reinterpret_cast<char*>(&r), sizeof r);) {
        found = std::string(r.nome, sizeof r.nome) == padded("CBR 400 S", sizeof r.nome);
        if (found) fan = r;
    }
    ASSERT_TRUE(found);
    std::vector<float> values;
    for (int s = 0; s < ORV_DIMENSIONS; ++s) values.push_back(fan.parametri_archivio[33 + s]);

    std::int32_t handle = callGetWmf("CBR 400 S");
    ASSERT_NE(handle, 0);
    const emf::Metafile composed = emf::Metafile::load(orvesta::metafileOf(handle)->path);
    const emf::Metafile drawing = emf::Metafile::load((folder / "CBR-S.EMF").string());
    const std::size_t own = drawnIn(drawing).texts.size();
    const Drawn d = drawnIn(composed);
    ASSERT_EQ(d.texts.size(), own + 2 * ORV_DIMENSIONS);
    for (int s = 0; s < ORV_DIMENSIONS; ++s) {
        const std::size_t at = own + 2 * static_cast<std::size_t>(s);
        EXPECT_EQ(d.texts[at].text, slotLabel(s)) << s;
        EXPECT_EQ(d.texts[at + 1].text, cellText(values[static_cast<std::size_t>(s)])) << s;
    }
    ASSERT_FALSE(d.transforms.empty());
    EXPECT_EQ(d.transforms.back(), (emf::Xform{1, 0, 0, 1, 0, float(drawing.header().bounds.bottom)}));
    ORV_DELETE_HANDLE(&handle);

    std::ifstream order(folder / "CBR-S.SRT");
    std::vector<int> slots;
    for (std::string line; std::getline(order, line);) slots.push_back(std::stoi(line.substr(0, 2)));
    ASSERT_EQ(slots.size(), static_cast<std::size_t>(ORV_DIMENSIONS));
    DimensionList list;
    list.call("CBR 400 S", 1);
    ASSERT_NE(list.metafile, 0);
    for (int p = 0; p < ORV_DIMENSIONS; ++p) {
        const int s = slots[static_cast<std::size_t>(p)];
        EXPECT_EQ(list.labelText().substr(2 * static_cast<std::size_t>(p), 2),
                  kSlotLabels.substr(2 * static_cast<std::size_t>(s), 2))
            << p;
        EXPECT_EQ(list.values[p], values[static_cast<std::size_t>(s)]) << p;
    }
    ORV_DELETE_HANDLE(&list.metafile);
    orvesta::resetDataFolder();
}

// Every demo fan: where its drawing's dimension table and its standard data
// name the same quantity they give the same value: the shaft "Ød" and the
// standard data's shaft diameter; the overall width, height and depth and the
// slots that show them (A, H, B on a housing; A, B, C on a plug fan's frame).
TEST(DemoArchive, DrawingDimensionsAreTheStandardData) {
    orvesta::setDataFolder(SOFFIL_BIN_DIR);
    const fs::path folder = fs::path(SOFFIL_BIN_DIR) / "Orvesta_it";
    int fans = 0;
    for (const char* series : {"CBR-S", "CBR-HT", "DDM-S", "DDM-T", "DDM-TW", "PLR-S"}) {
        const bool plug = std::string(series) == "PLR-S";
        std::ifstream archive(folder / (std::string(series) + ".DAT"), std::ios::binary);
        ArchivioRecord r;
        archive.read(reinterpret_cast<char*>(&r), sizeof r);  // the header
        while (archive.read(reinterpret_cast<char*>(&r), sizeof r)) {
            const std::string fan(r.nome, strnlen(r.nome, sizeof r.nome));
            SCOPED_TRACE(fan);
            DimensionList list;
            list.call(fan.substr(0, fan.find_last_not_of(' ') + 1), 0);
            ASSERT_NE(list.metafile, 0);
            ORV_DELETE_HANDLE(&list.metafile);
            auto slot = [&](std::string_view label) {
                for (int s = 0; s < ORV_DIMENSIONS; ++s)
                    if (std::string_view(list.labels + 2 * s, 2) == label) return list.values[s];
                ADD_FAILURE() << label;
                return -1.0;
            };
            double standard[14];
            const Name name(fan.substr(0, fan.find_last_not_of(' ') + 1));
            GET_STANDARDS_FANALONE(name.buffer, nullptr, nullptr, standard);
            EXPECT_EQ(standard[2 + 10], slot("\xD8" "d"));  // shaft diameter
            EXPECT_EQ(standard[2 + 7], slot("A "));         // width
            EXPECT_EQ(standard[2 + 8], slot(plug ? "B " : "H "));  // height
            EXPECT_EQ(standard[2 + 9], slot(plug ? "C " : "B "));  // depth
            EXPECT_GT(standard[2 + 10], 10.0);
            ++fans;
        }
    }
    EXPECT_EQ(fans, 29);
    orvesta::resetDataFolder();
}
