// The tests' screens: a case made for a screen that its own process cannot
// make fails, and the files that describe the screens to the platform go
// once the application has made its screens from them.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QByteArray>
#include <QGuiApplication>
#include <QScreen>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "AppQt.h"
#include "SchermiProva.h"

namespace {

// No screen CTest's platform makes, nor the test programs' first; and one
// more, where this process's is the first.
const fixture::Schermo kAltro{"640x480", 640, 480};
const fixture::Schermo kAncora{"720x400", 720, 400};
const fixture::Schermo* altro = &kAltro;

// The files of the tests' folder that name this process.
std::vector<std::string> file_di_questo_processo() {
    std::vector<std::string> trovati;
    const std::string suo = "_" + std::to_string(::getpid()) + ".json";
    std::error_code e;
    for (const auto& f : std::filesystem::directory_iterator(SOFFIL_TEST_TMP, e)) {
        const std::string nome = f.path().filename().string();
        if (nome.size() > suo.size() && nome.compare(nome.size() - suo.size(), suo.size(), suo) == 0)
            trovati.push_back(nome);
    }
    return trovati;
}

// The process started to run this case alone on its screen finds the
// application made on another one (made before the case, as a suite's set-up
// makes it): the case fails there, and so in the process that started it.
TEST(SchermiProva, ACaseWhoseOwnProcessCannotMakeItsScreenFails) {
    fixture::appQt();
    if (QGuiApplication::primaryScreen()->size() == QSize(kAltro.larghezza, kAltro.altezza)) altro = &kAncora;
    const QByteArray prima = qgetenv("SOFFIL_CASO_PER_SCHERMO");
    qputenv("SOFFIL_CASO_PER_SCHERMO", "SchermiProva.ACaseWhoseOwnProcessCannotMakeItsScreenFails");
    EXPECT_FATAL_FAILURE(fixture::in_un_processo_proprio(*altro), "this process was started to run this case alone");
    if (prima.isNull()) qunsetenv("SOFFIL_CASO_PER_SCHERMO");
    else qputenv("SOFFIL_CASO_PER_SCHERMO", prima);
}

// The file of the screen goes as the application is made; none of this
// process's is left in the tests' folder.
TEST(SchermiProva, TheScreensFileGoesOnceTheApplicationHasMadeTheScreens) {
    if (!fixture::schermo_di_prova(kAltro)) return fixture::in_un_processo_proprio(kAltro);
    EXPECT_FALSE(file_di_questo_processo().empty()) << "no file of the screen written";
    fixture::appQt();
    ASSERT_EQ(QGuiApplication::primaryScreen()->size(), QSize(kAltro.larghezza, kAltro.altezza));
    EXPECT_EQ(file_di_questo_processo(), std::vector<std::string>{});
}

}  // namespace
