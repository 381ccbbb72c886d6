// The demo archive is written by independent writers, one per file format,
// run in ascending order. Later writers may read what earlier ones wrote
// (for example the fan archives, through the library's readers).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace demo {

using Writer = void (*)(const std::filesystem::path& folder);

// Registers a writer; call it from a namespace-scope initialiser:
//   static const bool registered = demo::registerWriter(20, "noise archives", &writeNoise);
bool registerWriter(int order, const char* name, Writer writer);

struct Entry {
    int order;
    std::string name;
    Writer writer;
};
// The writers registered so far, in registration order.
std::vector<Entry> registeredWriters();

// A text file in Windows-1252 from UTF-8 lines separated by "\n", each line
// ended by CR LF.
void writeText1252(const std::filesystem::path& path, const std::string& utf8);

}  // namespace demo
