#include "app/ConversionRun.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>

namespace {

struct NameCase {
    const char* Path;
    const char* Backup;
};

TEST(BackupName, ReplacesTheExtensionOfTheFileNameOnly) {
    const NameCase cases[] = {
        {"/anlage/Bahnhof.dat", "/anlage/Bahnhof.old"},
        {"/anlage/Bahnhof", "/anlage/Bahnhof.old"},
        {"/an.lage/Bahnhof", "/an.lage/Bahnhof.old"},
        {"/anlage/Bahn.hof.dat", "/anlage/Bahn.hof.old"},
        {"/anlage/Bahnhof.", "/anlage/Bahnhof.old"},
        {"Bahnhof.dat", "Bahnhof.old"},
        {"Bahnhof", "Bahnhof.old"},
        {"./x/Bahnhof.DAT", "./x/Bahnhof.old"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(zolt::BackupName(c.Path), c.Backup) << c.Path;
}

TEST(TempPrefix, KeepsTheStartOfLongNamesWithoutSplittingACharacterAndAddsAHash) {
    const std::string ue = "\xC3\xBC";       // ü, two bytes
    const std::string euro = "\xE2\x82\xAC"; // €, three bytes
    auto times = [](const std::string& s, std::size_t n) {
        std::string out;
        for (std::size_t i = 0; i < n; ++i)
            out += s;
        return out;
    };
    // The start of the prefix of a long name, up to the hash.
    const std::pair<std::string, std::string> cases[] = {
        {"/a/" + std::string(240, 'x'), "." + std::string(32, 'x') + "~"},
        {"/a/" + times(ue, 20), "." + times(ue, 16) + "~"},
        {"/a/x" + times(ue, 20), ".x" + times(ue, 15) + "~"},
        {"/a/" + times(euro, 20), "." + times(euro, 10) + "~"},
        {"/a/xx" + times(euro, 20), ".xx" + times(euro, 10) + "~"},
    };
    for (const auto& [path, start] : cases) {
        const std::string prefix = zolt::TempPrefix(path);
        EXPECT_EQ(prefix.substr(0, start.size()), start) << path;
        EXPECT_EQ(prefix.size(), start.size() + 9) << "8 hex digits and a dot: " << prefix;
    }
    EXPECT_EQ(zolt::TempPrefix("/anlage/Bahnhof.dat"), ".Bahnhof.dat.");
    EXPECT_EQ(zolt::TempPrefix("Bahnhof.dat"), ".Bahnhof.dat.");
    EXPECT_EQ(zolt::TempPrefix("/a/" + std::string(32, 'x')), "." + std::string(32, 'x') + ".");
    // Two long names with the same start get prefixes of their own.
    EXPECT_NE(zolt::TempPrefix("/a/" + std::string(40, 'x') + "1.dat"),
              zolt::TempPrefix("/a/" + std::string(40, 'x') + "2.dat"));
}

TEST(TempPrefix, RecognisesOnlyTheTemporaryFilesOfTheSameFile) {
    const std::string path = "/anlage/Bahnhof.dat";
    EXPECT_TRUE(zolt::IsTempFileOf(path, ".Bahnhof.dat.4711-0-123456.tmp"));
    EXPECT_FALSE(zolt::IsTempFileOf(path, ".Bahnhof.dat.4711-0-123456.tmp.bak"));
    EXPECT_FALSE(zolt::IsTempFileOf(path, ".Bahnhof.dat.meine.tmp"));
    EXPECT_FALSE(zolt::IsTempFileOf(path, ".Bahnhof.dat..tmp"));
    EXPECT_FALSE(zolt::IsTempFileOf(path, ".Bahnhof2.dat.4711-0-1.tmp"));
    EXPECT_FALSE(zolt::IsTempFileOf(path, "Bahnhof.dat"));
    const std::string longName = std::string(40, 'L') + ".dat";
    EXPECT_TRUE(zolt::IsTempFileOf("/a/" + longName, zolt::TempPrefix(longName) + "1-2-3.tmp"));
    EXPECT_FALSE(
        zolt::IsTempFileOf("/a/" + longName, zolt::TempPrefix(longName + "x") + "1-2-3.tmp"));
}

} // namespace
