// The screen sizes the program meets, for the offscreen platform, and the
// check that every button of a window can be reached on one of them.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace fixture {

struct Schermo {
    const char* nome;
    int larghezza, altezza;
};

inline constexpr Schermo kSchermi[] = {{"800x600", 800, 600}, {"1024x768", 1024, 768}, {"1280x1024", 1280, 1024}};

inline std::string PrintToString(const Schermo& s) { return s.nome; }
struct NomeSchermo {
    std::string operator()(const testing::TestParamInfo<Schermo>& i) const { return std::string("s") + i.param.nome; }
};

// The file of screens written for the platform of this process (its id in
// the name): the harness's own, gone once the application has made its
// screens from it, as the application's making calls the routines added
// before it (qAddPreRoutine); else at the process's end.
struct FileSchermi {
    std::filesystem::path percorso;
    void togli() {
        std::error_code e;
        if (!percorso.empty()) std::filesystem::remove(percorso, e);
        percorso.clear();
    }
    ~FileSchermi() { togli(); }
};
inline FileSchermi& file_schermi() {
    static FileSchermi f;
    return f;
}
inline std::filesystem::path nuovo_file_schermi(const std::string& nome) {
    const std::filesystem::path file =
        std::filesystem::path(SOFFIL_TEST_TMP) / (nome + "_" + std::to_string(::getpid()) + ".json");
    std::filesystem::create_directories(file.parent_path());
    file_schermi().togli();
    file_schermi().percorso = file;
    static const bool dopo = (qAddPreRoutine([] {
                                  if (!QGuiApplication::platformName().isEmpty()) file_schermi().togli();
                              }),
                              true);
    Q_UNUSED(dopo);
    return file;
}

// The offscreen platform reads its screen from a file named before the
// application exists, so a test process has one screen: the first test that
// makes the application chooses it. CTest runs each test in a process of its
// own; in a run of several tests in one process a test made for another
// screen finds this false and runs in a process of its own
// (in_un_processo_proprio).
inline bool schermo_di_prova(const Schermo& s) {
    if (!QCoreApplication::instance()) {
        const std::filesystem::path file = nuovo_file_schermi("schermo_" + std::string(s.nome));
        std::ofstream(file) << R"({"screens": [{"name": ")" << s.nome << R"(", "x": 0, "y": 0, "width": )"
                            << s.larghezza << R"(, "height": )" << s.altezza
                            << R"(, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + QByteArray::fromStdString(file.string()));
        return true;
    }
    // The same size on the tests' window system is another screen: its
    // manager frames the windows and gives the focus as it chooses.
    const QScreen* q = QGuiApplication::primaryScreen();
    return QGuiApplication::platformName() == QLatin1String("offscreen") && q &&
           q->size() == QSize(s.larghezza, s.altezza);
}

// Several screens at once, laid out as a desktop lays them out (side by
// side, one above the other, the first one the primary), each with the free
// area that a panel along its bottom leaves; shown through the tests' window
// system (tests/windows/piattaforma), whose window manager frames every
// window with a title bar of titolo pixels and borders of bordo.
struct SchermoDisposto {
    const char* nome;
    int x, y, larghezza, altezza;
    int pannello = 0;  // the panel's height along the screen's bottom
    QRect geometria() const { return QRect(x, y, larghezza, altezza); }
    QRect libera() const { return geometria().adjusted(0, 0, 0, -pannello); }
};
struct Disposizione {
    const char* nome;
    std::vector<SchermoDisposto> schermi;
    int titolo = 28, bordo = 4;
};

inline std::string PrintToString(const Disposizione& d) { return d.nome; }
struct NomeDisposizione {
    std::string operator()(const testing::TestParamInfo<Disposizione>& i) const { return i.param.nome; }
};

// The layout for the tests' window system, written before the application
// exists: true where this process shows it.
inline bool schermo_di_prova(const Disposizione& d) {
    if (!QCoreApplication::instance()) {
        const std::filesystem::path file = nuovo_file_schermi("schermi_" + std::string(d.nome));
        std::ofstream f(file);
        f << R"({"cornice": [)" << d.bordo << ", " << d.titolo << ", " << d.bordo << ", " << d.bordo
          << R"(], "screens": [)";
        for (std::size_t i = 0; i < d.schermi.size(); ++i) {
            const SchermoDisposto& s = d.schermi[i];
            const QRect l = s.libera();
            f << (i ? ", " : "") << R"({"name": ")" << s.nome << R"(", "x": )" << s.x << R"(, "y": )" << s.y
              << R"(, "width": )" << s.larghezza << R"(, "height": )" << s.altezza << R"(, "libera": [)" << l.x()
              << ", " << l.y() << ", " << l.width() << ", " << l.height() << "]}";
        }
        f << "]}";
        f.close();
        qputenv("QT_QPA_PLATFORM", QByteArray("schermiprova:configfile=") + QByteArray::fromStdString(file.string()));
        return true;
    }
    // A bare screen of the same size frames no window: not this layout.
    if (QGuiApplication::platformName() != QLatin1String("schermiprova")) return false;
    const QList<QScreen*> schermi = QGuiApplication::screens();
    if (schermi.size() != static_cast<qsizetype>(d.schermi.size())) return false;
    for (std::size_t i = 0; i < d.schermi.size(); ++i)
        if (schermi[static_cast<qsizetype>(i)]->geometry() != d.schermi[i].geometria() ||
            schermi[static_cast<qsizetype>(i)]->availableGeometry() != d.schermi[i].libera())
            return false;
    return true;
}

// A case made for screen s in a process whose screen is another's (the test
// program run whole, as a developer runs it): the case runs in a process of
// its own, the same test program on this case alone, whose first case makes
// its screen s, as CTest runs every case. Its outcome is this case's: its
// failures fail it, its skip skips it; that process failing to make its
// screen s fails it too. Called as the case's first step:
//     if (!sullo_schermo) return fixture::in_un_processo_proprio(GetParam());
template <typename S>
inline void in_un_processo_proprio(const S& s) {
    const testing::TestInfo* caso = testing::UnitTest::GetInstance()->current_test_info();
    const QString nome = QString::fromStdString(std::string(caso->test_suite_name()) + "." + caso->name());
    constexpr const char* kSoloQuesto = "SOFFIL_CASO_PER_SCHERMO";
    if (qEnvironmentVariable(kSoloQuesto) == nome) {
        const QScreen* q = QGuiApplication::primaryScreen();
        GTEST_FAIL() << "this process was started to run this case alone on a " << s.nome
                     << " screen, yet its screen is " << (q ? q->size().width() : 0) << "x"
                     << (q ? q->size().height() : 0) << " of " << QGuiApplication::screens().size();
    }
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    // The platform as CTest sets it: the screen is the new process's own.
    ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    ambiente.insert(QString::fromLatin1(kSoloQuesto), nome);
    // This case alone, whatever filter, sharding or report this run has.
    for (const char* v : {"GTEST_FILTER", "GTEST_OUTPUT", "GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX",
                          "GTEST_SHARD_STATUS_FILE", "GTEST_REPEAT", "GTEST_ALSO_RUN_DISABLED_TESTS"})
        ambiente.remove(QString::fromLatin1(v));
    QProcess processo;
    processo.setProcessEnvironment(ambiente);
    processo.setProcessChannelMode(QProcess::MergedChannels);
    processo.start(QCoreApplication::applicationFilePath(),
                   {QStringLiteral("--gtest_filter=") + nome, QStringLiteral("--gtest_color=no")});
    ASSERT_TRUE(processo.waitForStarted(-1)) << "the case could not run in a process of its own: "
                                             << processo.errorString().toStdString();
    processo.waitForFinished(-1);
    const QString uscita = QString::fromLocal8Bit(processo.readAll());
    std::cout << "[ screen   ] " << nome.toStdString() << " ran in a process of its own on a " << s.nome
              << " screen\n";
    if (processo.exitStatus() == QProcess::NormalExit && processo.exitCode() == 0 &&
        uscita.contains(QStringLiteral("[  SKIPPED ] ") + nome)) {
        GTEST_SKIP() << "in a process of its own on a " << s.nome << " screen:\n" << uscita.toStdString();
    }
    EXPECT_TRUE(processo.exitStatus() == QProcess::NormalExit && processo.exitCode() == 0 &&
                uscita.contains(QStringLiteral("[       OK ] ") + nome))
        << "in a process of its own on a " << s.nome << " screen:\n" << uscita.toStdString();
}

// b's rectangle in the coordinates of ancestor a.
inline QRect in(const QWidget* b, const QWidget* a) { return QRect(b->mapTo(a, QPoint(0, 0)), b->size()); }

// Every button of w that is meant to show can be seen whole: inside every
// widget it lies in up to w's window, once the scroll areas of the window
// that hold it have scrolled to it. Scroll areas of the program's own
// windows that are no part of w (the main window's area of child windows)
// do not scroll: w must lie inside their view as it is.
inline void pulsanti_raggiungibili(QWidget* w) {
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
        if (!b->isVisibleTo(w) || b->size().isEmpty()) continue;
        SCOPED_TRACE(testing::Message() << "button " << b->objectName().toStdString() << " \""
                                        << b->text().toStdString() << "\"");
        // Buttons of a scroll area's own bars, or of a spin box, are the
        // controls of their owner, not of the window.
        if (qobject_cast<QAbstractScrollArea*>(b->parentWidget())) continue;
        for (QWidget* a = b->parentWidget(); a && a != w; a = a->parentWidget())
            if (auto* s = qobject_cast<QScrollArea*>(a)) s->ensureWidgetVisible(b, 0, 0);
        for (QWidget* a = b->parentWidget(); a; a = a->parentWidget()) {
            EXPECT_TRUE(a->rect().contains(in(b, a)))
                << "outside " << a->metaObject()->className() << " " << a->objectName().toStdString() << ": "
                << in(b, a).x() << "," << in(b, a).y() << " " << b->width() << "x" << b->height() << " in "
                << a->width() << "x" << a->height();
            if (a->isWindow()) break;
        }
    }
}

}  // namespace fixture
