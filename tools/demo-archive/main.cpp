// Writes the demo archive folder: demo_archive_gen <folder>
#include <algorithm>
#include <exception>
#include <iostream>

#include "DemoWriters.h"

int main(int argc, char** argv) {
    // A wrong argument count exits with 2, distinct from the 1 used for a failed write.
    if (argc != 2) {
        std::cerr << "usage: demo_archive_gen <output folder>\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    try {
        std::filesystem::create_directories(folder);
        auto list = demo::registeredWriters();
        // Writers run in ascending order. Those with equal order keep their existing relative
        // sequence.
        std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.order < b.order; });
        for (const auto& entry : list) entry.writer(folder);
    } catch (const std::exception& e) {
        std::cerr << "demo_archive_gen: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
