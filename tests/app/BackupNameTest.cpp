/*
 * Checks by a table of paths that the backup name swaps the last extension of the file name for
 * ".old", or appends it where there is none.
 */
#include <zolt/app/ConversionRun.h>

#include <gtest/gtest.h>
#include <string>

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
    for (const auto& c : cases) {
        // The path is printed on failure, since the loop gives no case number.
        EXPECT_EQ(zolt::BackupName(c.Path), c.Backup) << c.Path;
    }
}

} // namespace
