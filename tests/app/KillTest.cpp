// zolt-layout converting a large file is killed (SIGKILL) at moments spread over its run.
// After each kill the name holds the complete old or the complete new file and no temporary
// file is left, and the next run either finishes the conversion or refuses with a message
// that says where the data is.

#include "ProcessSupport.h"
#include "TestSupport.h"

#include <zolt/app/ConversionRun.h>
#include <zolt/layout/Conversion.h>
#include <zolt/layout/LayoutFile.h>
#include <zolt/layout/Sample.h>

#include <chrono>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using apptest::Child;
using apptest::Finish;
using apptest::TempFolder;
using Clock = std::chrono::steady_clock;

// About 21 MB, most of it in the counted lists.
const zolt::ElementCounts kLarge{24000, 24000, 24000, 24000, 80000, 24000, 24000};
constexpr int kKills = 24;

// A kill leaves the system's view of the folder as it was at that moment, on any file system;
// in memory, flushing is free and the kills spread over the run's own work.
std::filesystem::path Base() {
    return apptest::MemoryFolder();
}

Child Start(const std::string& file) {
    return apptest::StartProgram({ZOLT_LAYOUT_PROGRAM, "convert", file});
}

TEST(KillTest, NameAlwaysHoldsACompleteFileWhereverTheRunIsKilled) {
    const auto original = zolt::MakeRandomSample0707(41, kLarge);
    const auto converted = apptest::ConvertInMemory(original);

    // How long a whole run takes here, to spread the kills over it.
    Clock::duration whole{};
    {
        TempFolder folder(Base());
        apptest::WriteBytes(folder.File("Gross.dat"), original);
        const auto start = Clock::now();
        Child child = Start(folder.File("Gross.dat"));
        auto [code, text] = Finish(child);
        whole = Clock::now() - start;
        ASSERT_EQ(code, 0) << text;
        ASSERT_EQ(apptest::ReadBytes(folder.File("Gross.dat")), converted);
    }

    int killedAsOld = 0;
    int killedAsNew = 0;
    for (int k = 0; k < kKills; ++k) {
        TempFolder folder(Base());
        const std::string path = folder.File("Gross.dat");
        apptest::WriteBytes(path, original);
        // Spread over the run, a little beyond its end too.
        const auto delay = whole * (k + 1) / (kKills - 2);
        Child child = Start(path);
        std::this_thread::sleep_for(delay);
        ::kill(child.Pid, SIGKILL);
        auto [code, text] = Finish(child);
        SCOPED_TRACE(
            "killed after " +
            std::to_string(std::chrono::duration_cast<std::chrono::microseconds>(delay).count()) +
            " µs of " +
            std::to_string(std::chrono::duration_cast<std::chrono::microseconds>(whole).count()) +
            " (exit " + std::to_string(code) + ")");

        const auto after = folder.Contents();
        ASSERT_TRUE(after.count("Gross.dat")) << "the name must never be empty";
        const auto& named = after.at("Gross.dat");
        const bool isOld = named == original;
        ASSERT_TRUE(isOld || named == converted) << "the name holds a complete file";
        (isOld ? killedAsOld : killedAsNew)++;
        if (after.count("Gross.old")) {
            EXPECT_EQ(after.at("Gross.old"), original);
        }
        for (const auto& [name, bytes] : after) {
            if (name.ends_with(".tmp")) {
                // Nameless until the last moment: only between naming the finished file and
                // the rename can a temporary file be seen, and then it is complete.
                EXPECT_EQ(bytes, converted) << name << " left behind";
            }
        }

        // The next run finishes the conversion, or refuses the new file saying so.
        Child next = Start(path);
        auto [nextCode, nextText] = Finish(next);
        const auto end = folder.Contents();
        if (isOld) {
            EXPECT_EQ(nextCode, 0) << nextText;
        } else {
            EXPECT_EQ(nextCode, 1) << nextText;
            EXPECT_EQ(nextText, path + ": " + zolt::kWrongVersionText + "\n  " +
                                    zolt::kAlreadyConvertedText + " " + zolt::kUnchangedText +
                                    "\n");
        }
        EXPECT_EQ(end.at("Gross.dat"), converted);
        EXPECT_EQ(end.at("Gross.old"), original);
        EXPECT_EQ(end.size(), 2u) << "nothing else is left";
    }
    // Not asserted (timing decides), but shown: kills hit both sides of the rename.
    std::cout << "killed " << kKills << " runs: " << killedAsOld << " left the old file, "
              << killedAsNew << " the new one\n";
}

} // namespace
