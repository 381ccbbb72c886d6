// The registry of demo archive writers.
#include "DemoWriters.h"

namespace demo {
namespace {

std::vector<Entry>& writers() {
    static std::vector<Entry> list;
    return list;
}

}  // namespace

std::vector<Entry> registeredWriters() { return writers(); }

bool registerWriter(int order, const char* name, Writer writer) {
    writers().push_back({order, name, writer});
    return true;
}

}  // namespace demo
