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

TEST(TempPrefix, KeepsTheStartOfLongNamesWithoutSplittingACharacter) {
    const std::string ue = "\xC3\xBC";       // ü, two bytes
    const std::string euro = "\xE2\x82\xAC"; // €, three bytes
    auto times = [](const std::string& s, std::size_t n) {
        std::string out;
        for (std::size_t i = 0; i < n; ++i)
            out += s;
        return out;
    };
    const std::pair<std::string, std::string> cases[] = {
        {"/anlage/Bahnhof.dat", ".Bahnhof.dat."},
        {"Bahnhof.dat", ".Bahnhof.dat."},
        {"/a/" + std::string(32, 'x'), "." + std::string(32, 'x') + "."},
        {"/a/" + std::string(240, 'x'), "." + std::string(32, 'x') + "."},
        {"/a/" + times(ue, 20), "." + times(ue, 16) + "."},
        {"/a/x" + times(ue, 20), ".x" + times(ue, 15) + "."},
        {"/a/" + times(euro, 20), "." + times(euro, 10) + "."},
        {"/a/xx" + times(euro, 20), ".xx" + times(euro, 10) + "."},
    };
    for (const auto& [path, prefix] : cases)
        EXPECT_EQ(zolt::TempPrefix(path), prefix) << path;
}

} // namespace
