// The registry of demo archive writers.
#include "DemoWriters.h"

#include <fstream>

#include "platform/Win1252.h"

namespace demo {
namespace {

// A function-local static is built on first call, so writers registering from namespace-scope
// initialisers in other files find the list ready whatever order those files are initialised in.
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

void writeText1252(const std::filesystem::path& path, const std::string& utf8) {
    std::string text;
    for (const char c : utf8) {
        if (c == '\n') text += "\r\n";
        else text += c;
    }
    // Input lines are only separated by "\n", so the last line gets its CR LF here.
    text += "\r\n";
    const std::string bytes = platform::utf8ToWin1252(text);
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace demo
