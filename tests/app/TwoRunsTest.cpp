#include "TestSupport.h"

#include <zolt/app/ConversionRun.h>
#include <zolt/layout/Sample.h>

#include <gtest/gtest.h>
#include <memory>

namespace {

using apptest::FaultInjectingFiles;
using apptest::TempFolder;
using Contents = std::map<std::string, std::vector<std::byte>>;

struct FileSystem {
    const char* Name;
    apptest::SystemFileOptions Options;
};

#ifdef _WIN32
const FileSystem kFileSystems[] = {{"NoLinks", {.HardLinks = false}}};
#else
const FileSystem kFileSystems[] = {
    {"Links", {}},
    {"NoLinks", {.NamelessTempFiles = false, .HardLinks = false}},
    {"NoLinksNoReplaceFlag",
     {.NamelessTempFiles = false, .HardLinks = false, .RenameNoReplace = false}},
};
#endif

struct Outcome {
    zolt::RunResult Result;
    std::string Text;
};

Outcome Convert(const std::string& path, vcl::FileServices& files) {
    auto old = std::make_unique<zolt::TzoltAllg0>();
    auto neu = std::make_unique<zolt::TzoltAllg>();
    const zolt::ConversionOutcome outcome = zolt::RunConversion(path, files, *old, *neu);
    return {outcome.Result, outcome.FullText()};
}

class TwoRunsTest : public ::testing::TestWithParam<FileSystem> {};

// Run B is held before each of its file operations in turn while run A converts the same
// file from start to end, as when two windows, or a window and a batch job, pick one file.
// Whatever the moment, one of them converts, the other says the file is busy or already
// converted, and the old bytes end up under the backup name.
TEST_P(TwoRunsTest, NoMomentOfASecondRunLosesTheOldBytes) {
    apptest::SystemFileServices system(GetParam().Options);
    const std::vector<std::byte> original = zolt::MakeRandomSample0707(7, {1, 1, 1, 1, 2, 1, 1});
    const Contents done{{"Bahnhof.dat", apptest::ConvertInMemory(original)},
                        {"Bahnhof.old", original}};

    int heldCalls = 0;
    {
        TempFolder folder;
        apptest::WriteBytes(folder.File("Bahnhof.dat"), original);
        FaultInjectingFiles alone(system, 0, {});
        ASSERT_EQ(Convert(folder.File("Bahnhof.dat"), alone).Result, zolt::RunResult::Converted);
        heldCalls = alone.Calls();
    }
    ASSERT_GE(heldCalls, 10);

    for (int n = 1; n <= heldCalls; ++n) {
        TempFolder folder;
        const std::string path = folder.File("Bahnhof.dat");
        apptest::WriteBytes(path, original);
        Outcome a{};
        FaultInjectingFiles held(system, n, [&] { a = Convert(path, system); });
        const Outcome b = Convert(path, held);
        SCOPED_TRACE("B held before operation " + std::to_string(n) +
                     (n <= static_cast<int>(held.Log().size()) ? " (" + held.Log()[n - 1] + ")"
                                                               : std::string()) +
                     "\nA: " + a.Text + "\nB: " + b.Text);

        EXPECT_EQ(folder.Contents(), done);
        const bool aConverted = a.Result == zolt::RunResult::Converted;
        const bool bConverted = b.Result == zolt::RunResult::Converted;
        EXPECT_NE(aConverted, bConverted) << "exactly one run converts";
        for (const Outcome& other : {aConverted ? b : a}) {
            EXPECT_TRUE(other.Result == zolt::RunResult::Busy ||
                        other.Result == zolt::RunResult::AlreadyConverted);
        }
        EXPECT_EQ(a.Text.find("Überbleibsel"), std::string::npos);
        EXPECT_EQ(b.Text.find("Überbleibsel"), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryFileSystem, TwoRunsTest, ::testing::ValuesIn(kFileSystems),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
