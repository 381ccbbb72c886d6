// Writes the licence text eula.txt and the local information pages of Info/.
#include <filesystem>
#include <fstream>
#include <string>

#include "DemoWriters.h"
#include "Sedi.h"

namespace {

// Binary mode writes the text's \r\n line ends unchanged.
void writeFile(const std::filesystem::path& path, const char* text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// Only &, <, > and " are replaced. For example, "A&B" becomes "A&amp;B".
std::string escapeHtml(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if (c == '"') out += "&quot;";
        else out += c;
    }
    return out;
}

// The head office as the program gives it (About box, page headers, offer
// request): its name, then each line of its address; the web address links.
std::string contactsPage() {
    using soffil::testi_dati::indirizzi_sedi_dati;
    using soffil::testi_dati::nomi_sedi_dati;
    // Only the first entry of the office names and addresses is used for the page.
    std::string page =
        "<html><head><meta charset=\"utf-8\"></head><body><h1>Contacts</h1>\n<p>" + escapeHtml(nomi_sedi_dati[0]);
    const std::string address = indirizzi_sedi_dati[0];
    // The address is split on "\r\n". The test start <= size lets a trailing empty segment be
    // visited. After the last segment, start becomes size + 2 and the loop stops. For "a\r\nb" the
    // lines are "a" and "b".
    for (std::size_t start = 0; start <= address.size();) {
        std::size_t end = address.find("\r\n", start);
        if (end == std::string::npos) end = address.size();
        const std::string line = escapeHtml(address.substr(start, end - start));
        if (line.rfind("www.", 0) == 0)
            page += "<br>\n<a href=\"https://" + line + "/\">" + line + "</a>";
        else if (!line.empty())
            page += "<br>\n" + line;
        start = end + 2;
    }
    page += "</p>\n<p><a href=\"index.html\">Back to the start page</a></p></body></html>\n";
    return page;
}

// Writes eula.txt into the folder itself. It then creates Info/ before writing into it;
// create_directories does nothing if the folder already exists.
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
    // Only the contacts page is built from the office data; the other pages are fixed text.
    writeFile(info / "contacts.html", contactsPage().c_str());
}

// The call runs when this variable is initialized at program start. The variable exists only so
// that the registration is made.
const bool registered = demo::registerWriter(50, "licence text and information pages", &writeInfo);

}  // namespace
