// The handle table and the export that frees handles.
#include "Handles.h"

#include <limits>
#include <map>
#include <mutex>
#include <variant>

#include "orvesta.h"

namespace orvesta {
namespace {

using Object = std::variant<std::shared_ptr<const MetafileObject>, std::shared_ptr<const platform::Bitmap>>;

// One process-wide table behind a mutex; next is the first id that add tries.
struct Table {
    std::mutex mutex;
    std::map<std::int32_t, Object> objects;
    std::int32_t next = 1;
};

Table& table() {
    static Table t;
    return t;
}

std::int32_t add(Object object) {
    Table& t = table();
    const std::lock_guard lock(t.mutex);
    // A full table gives 0; an id can never be 0 because after() wraps INT32_MAX to 1, not 0.
    if (t.objects.size() >= kMaxHandles) return 0;
    // Ids count up from 1 and wrap, skipping ids still held, so a freed
    // handle is not handed out again soon.
    const auto after = [](std::int32_t id) { return id == std::numeric_limits<std::int32_t>::max() ? 1 : id + 1; };
    while (t.objects.count(t.next) != 0) t.next = after(t.next);
    const std::int32_t id = t.next;
    t.next = after(id);
    t.objects.emplace(id, std::move(object));
    return id;
}

template <typename T>
std::shared_ptr<const T> find(std::int32_t handle) {
    Table& t = table();
    const std::lock_guard lock(t.mutex);
    const auto it = t.objects.find(handle);
    if (it == t.objects.end()) return nullptr;
    // A handle of the other kind of object gives nullptr, as an unknown one does.
    const auto* held = std::get_if<std::shared_ptr<const T>>(&it->second);
    return held ? *held : nullptr;
}

}  // namespace

std::int32_t addHandle(MetafileObject object) {
    return add(std::make_shared<const MetafileObject>(std::move(object)));
}

std::int32_t addHandle(platform::Bitmap bitmap) {
    return add(std::make_shared<const platform::Bitmap>(std::move(bitmap)));
}

std::shared_ptr<const MetafileObject> metafileOf(std::int32_t handle) { return find<MetafileObject>(handle); }

std::shared_ptr<const platform::Bitmap> bitmapOf(std::int32_t handle) { return find<platform::Bitmap>(handle); }

bool deleteHandle(std::int32_t handle) {
    Table& t = table();
    const std::lock_guard lock(t.mutex);
    // Erasing drops only the table's shared pointer: an object a caller still holds stays alive,
    // with any temporary file it carries.
    return t.objects.erase(handle) > 0;
}

std::size_t handleCount() {
    Table& t = table();
    const std::lock_guard lock(t.mutex);
    return t.objects.size();
}

}  // namespace orvesta

// A handle that names nothing is ignored; the caller gets no result.
extern "C" ORVESTA_API void ORV_DELETE_HANDLE(const int32_t* handle) { orvesta::deleteHandle(*handle); }
