// The shared library loaded by name, as the program binds it.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstring>

#include "ArchiveFixture.h"

namespace {

// Test fixture that opens the library freshly for each test and closes it afterwards, so no state
// set through one test's calls carries into the next.
class SharedLibrary : public ::testing::Test {
protected:
    void SetUp() override {
        // RTLD_NOW resolves every symbol at load time, so a missing dependency fails here in SetUp
        // rather than at a later call.
        handle = dlopen(SOFFIL_BIN_DIR "/libOrvesta.so", RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle, nullptr) << dlerror();
    }
    void TearDown() override {
        if (handle) dlclose(handle);
    }
    // dlsym returns null for a name the library does not export, so each caller checks the
    // pointers before calling through them.
    template <typename F>
    F bind(const char* name) {
        return reinterpret_cast<F>(dlsym(handle, name));
    }
    void* handle = nullptr;
};

TEST_F(SharedLibrary, ExportsItsRoutinesByUpperCaseName) {
    for (const char* name : {"SETDLLPATH", "GET_INI_CONFIG", "GET_STANDARDS_FANALONE", "GET_GRAPH_ETA", "GET_GRAPH_K",
                             "GET_GRAPH_POWER", "GET_GRAPH_RPM", "GET_GRAPH_SOUND", "GET_CERT_DATA", "GET_ACCESSORY",
                             "GET_ARC_VERSION", "GET_PRODUCTS"})
        EXPECT_NE(dlsym(handle, name), nullptr) << name;
}

TEST_F(SharedLibrary, ReadsAnArchiveFolderThroughItsExports) {
    fixture::TempFolder tmp;
    fixture::writeText(tmp.archive() / "ORV_INI.INI", "ZZ\r\n");
    auto fan = fixture::fanRecord("ZZ 100");
    fan.valori_standard[2] = 2900.0f;
    // The series file holds two records; the lookup below must pick the second by name, not take
    // the first.
    fixture::writeRecords(tmp.archive() / "ZZ.DAT", std::vector<ArchivioRecord>{fixture::fanRecord("V1"), fan});

    auto setDllPath = bind<void (*)(char*)>("SETDLLPATH");
    auto getIni = bind<void (*)(int32_t*, char*)>("GET_INI_CONFIG");
    auto getStandards = bind<void (*)(const char*, void*, void*, double*)>("GET_STANDARDS_FANALONE");
    ASSERT_TRUE(setDllPath && getIni && getStandards);

    // The buffer is space-padded and then terminated right after the path, so the path must be
    // shorter than ORV_PATH_LEN.
    char folder[ORV_PATH_LEN];
    std::memset(folder, ' ', sizeof folder);
    const std::string base = tmp.path().string();
    std::memcpy(folder, base.data(), base.size());
    folder[base.size()] = '\0';
    setDllPath(folder);

    int32_t n = 0;
    char names[ORV_MAX_ARCHIVES * ORV_SERIES_NAME_LEN];
    getIni(&n, names);
    ASSERT_EQ(n, 1);
    // Series names come back in fixed ten-character slots padded with spaces.
    EXPECT_EQ(std::string(names, 10), "ZZ        ");

    double standard[ORV_STANDARD_VALUES] = {};
    int32_t dummy = 0;
    // The name is given in lower case, so a match on "ZZ 100" shows the lookup ignores case; the
    // value stored at index 2 is expected back at index 4.
    getStandards(fixture::Name("zz 100"), &dummy, &dummy, standard);
    EXPECT_EQ(standard[0], 0.0);
    EXPECT_EQ(standard[4], 2900.0);
}

}  // namespace

namespace {

TEST_F(SharedLibrary, ReportsTheVersionsOfTheDemoArchive) {
    auto setDllPath = bind<void (*)(char*)>("SETDLLPATH");
    auto getVersions = bind<void (*)(const int16_t*, char*)>("GET_ARC_VERSION");
    ASSERT_TRUE(setDllPath && getVersions);
    char folder[ORV_PATH_LEN];
    std::memset(folder, ' ', sizeof folder);
    std::memcpy(folder, SOFFIL_BIN_DIR, std::strlen(SOFFIL_BIN_DIR));
    folder[std::strlen(SOFFIL_BIN_DIR)] = '\0';
    setDllPath(folder);

    static char text[ORV_TEXT_LEN];
    for (int16_t language = 1; language <= 5; ++language) {
        getVersions(&language, text);
        const std::string all(text, sizeof text);
        // rfind with position 0 only matches at the start, so this checks a prefix.
        EXPECT_EQ(all.rfind("ORVESTA v. 2.5.7\r\n", 0), 0u);
        EXPECT_EQ(all.find("unknown"), std::string::npos) << all.substr(0, 600);
        EXPECT_EQ(all.find("empty"), std::string::npos);
        EXPECT_NE(all.find("\r\nPLR-S, PRD "), std::string::npos);
    }
}

}  // namespace
