// Records enhanced metafiles: the state, object, line and text records that
// our drawings need, and whole metafiles played into a rectangle.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/emf/Emf.h"
#include "platform/emf/EmfReader.h"

namespace platform::emf {

class Writer {
public:
    explicit Writer(Device device = referenceDevice());

    // The picture frame in 0.01 mm; without one it follows the drawn bounds.
    void setFrame(const Rect& frame) { frame_ = frame; }
    // Stored as given (a description ends in two NULs).
    void setDescription(std::u16string description) { description_ = std::move(description); }

    void setMapMode(std::uint32_t mode) { value(EMR_SETMAPMODE, mode); }
    void setTextAlign(std::uint32_t align) { value(EMR_SETTEXTALIGN, align); }
    void setBkMode(std::uint32_t mode) { value(EMR_SETBKMODE, mode); }

    // Creates a font in the object table and returns its index.
    std::uint32_t createFont(const LogFont& font);
    // Creates a pen (a style of the PS_* values, a width in logical units, a
    // colour 0x00BBGGRR) and returns its index.
    std::uint32_t createPen(std::uint32_t style, std::int32_t width, std::uint32_t colour);
    // Creates an extended pen; `styleEntries` are the dash and gap lengths of
    // a user style.
    std::uint32_t createExtPen(std::uint32_t style, std::int32_t width, std::uint32_t colour,
                               std::span<const std::uint32_t> styleEntries = {});
    void selectObject(std::uint32_t index) { value(EMR_SELECTOBJECT, index); }
    void deleteObject(std::uint32_t index) { value(EMR_DELETEOBJECT, index); }

    // Lines through the points, in logical units (device units under MM_TEXT).
    void polyline(std::span<const Point> points);

    // Text with its top-left corner at `at` (left/top alignment), each
    // character advancing by its entry of `advances`; `height` is the font's
    // cell height, for the bounds.
    void textOut(Point at, std::u16string_view text, std::span<const std::int32_t> advances, std::int32_t height);

    // Plays every drawing record of `source` into `destination` (logical
    // units): its picture frame maps onto the rectangle. The source's objects
    // get indexes of their own and its state changes end with it.
    void play(const Metafile& source, const Rect& destination);

    std::size_t recordCount() const { return records_ + 2; }  // with header and end-of-file
    // The whole file: header, the records so far, end-of-file.
    std::vector<std::uint8_t> finish() const;

private:
    void value(std::uint32_t type, std::uint32_t v);
    void transform(const Xform& xform);
    void append(std::uint32_t type, const std::vector<std::uint8_t>& payload);
    void appendRaw(std::span<const std::uint8_t> record);
    void include(const Rect& r);

    Device device_;
    std::optional<Rect> frame_;
    std::u16string description_;
    std::vector<std::uint8_t> body_;
    std::uint32_t records_ = 0;
    std::uint32_t nextObject_ = 1;  // index 0 belongs to the metafile itself
    Rect bounds_;
};

}  // namespace platform::emf
