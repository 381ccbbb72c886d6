// The objects behind the 4-byte metafile and bitmap handles that the drawing
// and picture exports return. The caller owns each handle and frees it with
// ORV_DELETE_HANDLE; like the system's own object quota, the table holds at
// most kMaxHandles objects and a full table gives handle 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/Bitmap.h"
#include "TempFolder.h"
#include "platform/emf/EmfReader.h"

namespace orvesta {

constexpr std::size_t kMaxHandles = 10000;

struct MetafileObject {
    platform::emf::Metafile metafile;
    std::string path;  // the file it was read from or written to
    // Set when that file is a temporary one: it goes with the handle.
    std::shared_ptr<TempFile> temporary;
};

// A new handle (never 0) for the object, or 0 when the table is full.
std::int32_t addHandle(MetafileObject object);
std::int32_t addHandle(platform::Bitmap bitmap);

// The object of a handle; empty for 0, a freed or an unknown handle, or a
// handle of the other kind.
std::shared_ptr<const MetafileObject> metafileOf(std::int32_t handle);
std::shared_ptr<const platform::Bitmap> bitmapOf(std::int32_t handle);

// Frees a handle; false when it names nothing.
bool deleteHandle(std::int32_t handle);
std::size_t handleCount();

}  // namespace orvesta
