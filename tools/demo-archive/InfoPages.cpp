// Writes the licence text eula.txt and the local information pages of Info/.
#include <filesystem>
#include <fstream>

#include "DemoWriters.h"

namespace {

void writeFile(const std::filesystem::path& path, const char* text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

void writeInfo(const std::filesystem::path& folder) {
    writeFile(folder / "eula.txt",
              "ORVESTA Morsland - Soffil\r\n"
              "END-USER LICENCE AGREEMENT (demonstration archive)\r\n"
              "\r\n"
              "1. The program and its archives are licensed, not sold, to the user named in the\r\n"
              "   user data of the program, for the selection of ORVESTA Morsland fans only.\r\n"
              "2. The fan data of this demonstration archive are invented; they describe no\r\n"
              "   product that can be ordered.\r\n"
              "3. The archives may be copied only together with the program.\r\n"
              "4. Performance data are given at the reference air density of 1.2 kg/m\xB3;\r\n"
              "   the maker accepts no liability for a selection made without checking them.\r\n");
    const auto info = folder / "Info";
    std::filesystem::create_directories(info);
    writeFile(info / "index.html",
              "<html><head><title>ORVESTA Morsland</title></head><body>\n"
              "<h1>ORVESTA Morsland</h1>\n"
              "<p>Fans for industry and building services: centrifugal fans with backward-curved "
              "blades, double-inlet fans and direct-driven plug fans.</p>\n"
              "<ul>\n"
              "<li><a href=\"ranges.html\">Our ranges</a></li>\n"
              "<li><a href=\"contacts.html\">Contacts</a></li>\n"
              "</ul>\n"
              "<p>This information page belongs to the demonstration archive.</p>\n"
              "</body></html>\n");
    writeFile(info / "ranges.html",
              "<html><body><h1>Our ranges</h1>\n"
              "<p>CBR: backward-curved centrifugal fans. DDM: double-inlet fans. PLR: plug fans.</p>\n"
              "<p><a href=\"index.html\">Back to the start page</a></p></body></html>\n");
    writeFile(info / "contacts.html",
              "<html><body><h1>Contacts</h1>\n"
              "<p>ORVESTA Morsland S.r.l., Via dei Ventilatori 12, 20100 Milano (MI), Italy</p>\n"
              "<p><a href=\"https://www.example.com/\">www.example.com</a></p>\n"
              "<p><a href=\"index.html\">Back to the start page</a></p></body></html>\n");
}

const bool registered = demo::registerWriter(50, "licence text and information pages", &writeInfo);

}  // namespace
