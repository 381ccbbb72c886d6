// Reads enhanced metafiles. Every record is checked against the bytes left and
// the header's counts before anything uses it; a damaged file is refused with
// a FormatError naming the record and the fault.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/FormatError.h"
#include "platform/emf/Emf.h"

namespace platform::emf {

struct Header {
    Rect bounds;  // device units
    Rect frame;   // 0.01 mm
    std::uint32_t bytes = 0;
    std::uint32_t records = 0;
    std::uint16_t handles = 0;
    std::u16string description;  // as stored, NULs included
    std::uint32_t palEntries = 0;
    Device device;
};

// One record, its 8-byte type and size included.
struct RecordView {
    std::uint32_t type = 0;
    std::span<const std::uint8_t> bytes;
};

class Metafile {
public:
    // Throws FormatError when the bytes are not a sound metafile.
    static Metafile parse(std::vector<std::uint8_t> bytes);
    static Metafile load(const std::string& path);

    const Header& header() const { return header_; }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    std::size_t recordCount() const { return records_.size(); }
    RecordView record(std::size_t index) const;

    // The picture frame in the reference device's units.
    void frameInDeviceUnits(double& left, double& top, double& right, double& bottom) const;

private:
    struct Entry {
        std::uint32_t type;
        std::size_t offset;
        std::size_t size;
    };
    std::vector<std::uint8_t> bytes_;
    Header header_;
    std::vector<Entry> records_;
};

// Decoded records. Each decoder throws FormatError for a record too short for
// what it declares.
struct Poly {  // EMR_POLYLINE, EMR_POLYGON, EMR_POLYBEZIER(TO), EMR_POLYLINETO and their 16-bit forms
    Rect bounds;
    std::vector<Point> points;
};
Poly decodePoly(const RecordView& record);
bool isPoly(std::uint32_t type);

// Records of one 32-bit value: map, background and graphics mode, text
// alignment, object selection and deletion, EMR_RESTOREDC (signed).
std::uint32_t decodeValue(const RecordView& record);

struct FontRecord {
    std::uint32_t index = 0;
    LogFont font;
};
FontRecord decodeFont(const RecordView& record);

struct TextRecord {
    Rect bounds;
    std::uint32_t graphicsMode = GM_COMPATIBLE;
    float exScale = 0;
    float eyScale = 0;
    Point reference;
    std::u16string text;
    std::uint32_t options = 0;
    Rect rectangle;
    std::vector<std::int32_t> dx;  // empty when the record has none
};
TextRecord decodeText(const RecordView& record);

// EMR_SETWORLDTRANSFORM, and EMR_MODIFYWORLDTRANSFORM with its mode.
Xform decodeXform(const RecordView& record);
std::uint32_t decodeModifyMode(const RecordView& record);

}  // namespace platform::emf
