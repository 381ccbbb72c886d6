#include <filesystem>
#include <fstream>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: demo_archive_gen <output folder>\n";
        return 2;
    }
    std::filesystem::create_directories(argv[1]);
    std::ofstream(std::filesystem::path(argv[1]) / "ORV_INI.INI", std::ios::binary);
    return 0;
}
