#include "TestSupport.h"

#include <zolt/app/ConversionRun.h>
#include <zolt/app/DatUms.h>
#include <zolt/layout/Conversion.h>
#include <zolt/layout/LayoutFile.h>
#include <zolt/layout/Sample.h>

#include <gtest/gtest.h>
#include <memory>

namespace {

using apptest::Fault;
using apptest::FaultInjectingFiles;
using apptest::ScriptedUserInterface;
using apptest::TempFolder;
using Contents = std::map<std::string, std::vector<std::byte>>;

const zolt::ElementCounts kCounts{1, 1, 1, 1, 2, 1, 1};

bool IsTemporary(const std::string& name) {
    return name.ends_with(".tmp");
}

// The file systems a run meets: with or without nameless temporary files and hard links.
struct FileSystem {
    const char* Name;
    apptest::SystemFileOptions Options;

#ifdef _WIN32
    // Windows names every temporary file from the start.
    bool NamelessTempFiles() const {
        return false;
    }
#else
    bool NamelessTempFiles() const {
        return Options.NamelessTempFiles;
    }
#endif
    bool HardLinks() const {
        return Options.HardLinks;
    }

    friend void PrintTo(const FileSystem& f, std::ostream* os) {
        *os << f.Name;
    }
};

#ifdef _WIN32
// The order with second names needs a file system that replaces open files (NTFS on
// Windows 10); the tests run on every file system, under wine too, so they take the other.
const FileSystem kFileSystems[] = {
    {"NoLinks", {.HardLinks = false}},
};
#else
const FileSystem kFileSystems[] = {
    {"NamelessTempAndLinks", {}},
    {"NamedTempAndLinks", {.NamelessTempFiles = false}},
    {"NoLinks", {.NamelessTempFiles = false, .HardLinks = false}},
};
#endif

struct RunRecord {
    Contents Before;
    Contents After;
    std::vector<ScriptedUserInterface::Box> Boxes;
    int Calls = 0;
    int Failures = 0;
    bool RemoveFailed = false;
};

// One click on the window's button that picks Bahnhof.dat in `folder`; what it showed.
std::vector<ScriptedUserInterface::Box> Click(TempFolder& folder, vcl::FileServices& files) {
    ScriptedUserInterface ui;
    vcl::ScopedUserInterface installed(ui);
    zolt::TForm1 form(nullptr);
    form.Files = &files;
    form.DoCreate();
    ui.OpenDialogAnswers.push_back(folder.File("Bahnhof.dat"));
    vcl::Application.Guard([&] { form.BitBtn1->Click(); });
    return ui.Boxes;
}

// One click with every file operation going through `files`, on a fresh copy of `original`.
RunRecord ClickThrough(TempFolder& folder, FaultInjectingFiles& files,
                       const std::vector<std::byte>& original) {
    apptest::WriteBytes(folder.File("Bahnhof.dat"), original);
    RunRecord record;
    record.Before = folder.Contents();
    record.Boxes = Click(folder, files);
    record.After = folder.Contents();
    record.Calls = files.Calls();
    record.Failures = files.Failures();
    record.RemoveFailed = files.FailedAny("Remove");
    return record;
}

RunRecord ClickThrough(FaultInjectingFiles& files, const std::vector<std::byte>& original) {
    TempFolder folder;
    return ClickThrough(folder, files, original);
}

// A sample file, its conversion, the folder after a successful run, and how many file
// operations a clean run on `system` makes.
struct Scenario {
    Scenario(vcl::FileServices& system, std::uint64_t seed)
        : Original(zolt::MakeRandomSample0707(seed, kCounts)),
          Converted(apptest::ConvertInMemory(Original)), Done{{"Bahnhof.dat", Converted},
                                                              {"Bahnhof.old", Original}},
          Clean(system, 0, Fault::Once), CleanCalls(ClickThrough(Clean, Original).Calls) {}

    std::vector<std::byte> Original;
    std::vector<std::byte> Converted;
    Contents Done;
    FaultInjectingFiles Clean;
    int CleanCalls;
};

class FaultInjectionTest : public ::testing::TestWithParam<std::tuple<Fault, FileSystem>> {};

// Every file operation of a run fails in turn, once or from then on; whatever fails, the
// old data is never lost, success is claimed only for a complete conversion, and no
// temporary file stays behind unless removing it failed.
TEST_P(FaultInjectionTest, EveryFailingOperationLeavesTheOldDataSafe) {
    const auto [fault, fileSystem] = GetParam();
    apptest::SystemFileServices system(fileSystem.Options);
    const Scenario scenario(system, 21);
    const auto& [original, converted, done, clean, cleanCalls] = scenario;
    ASSERT_GE(cleanCalls, 12) << "open, read, list, create, write, sync, link, rename, ...";

    for (int n = 1; n <= cleanCalls; ++n) {
        FaultInjectingFiles files(system, n, fault);
        RunRecord run = ClickThrough(files, original);
        SCOPED_TRACE("operation " + std::to_string(n) + " (" + files.Log()[n - 1] + ")");
        ASSERT_GE(run.Failures, 1);
        ASSERT_EQ(run.Boxes.size(), 1u);
        const auto& box = run.Boxes[0];

        Contents kept;
        Contents temps;
        for (const auto& [name, bytes] : run.After) {
            (IsTemporary(name) ? temps : kept)[name] = bytes;
        }
        const auto expectNoTemporaryFile = [&] {
            if (!run.RemoveFailed) {
                EXPECT_TRUE(temps.empty()) << "left behind: " << temps.begin()->first;
            }
        };

        if (kept == run.Before) {
            EXPECT_NE(box.Text, zolt::kSuccessText);
            expectNoTemporaryFile();
            continue;
        }
        // Some failures need not stop the run (closing the file that was read, listing the
        // folder); then it converts completely.
        if (box.Text.starts_with(zolt::kSuccessText)) {
            EXPECT_EQ(kept, done);
            expectNoTemporaryFile();
            continue;
        }
        // Only when undoing failed too may the folder differ, and then the old bytes are
        // under the backup name and the message says where each file is.
        ASSERT_EQ(fault, Fault::Persistent) << box.Text;
        EXPECT_TRUE(box.Error);
        ASSERT_TRUE(kept.count("Bahnhof.old")) << box.Text;
        EXPECT_EQ(kept["Bahnhof.old"], original);
        EXPECT_NE(box.Text.find("Bahnhof.old"), std::string::npos) << box.Text;
        if (kept.count("Bahnhof.dat")) {
            EXPECT_TRUE(kept["Bahnhof.dat"] == converted || kept["Bahnhof.dat"] == original);
        } else {
            // Renamed away and not back: the complete new file waits under its temporary name.
            ASSERT_EQ(temps.size(), 1u) << box.Text;
            EXPECT_EQ(temps.begin()->second, converted);
            EXPECT_NE(box.Text.find(temps.begin()->first), std::string::npos) << box.Text;
        }
    }

    FaultInjectingFiles beyond(system, cleanCalls + 1, fault);
    RunRecord run = ClickThrough(beyond, original);
    EXPECT_EQ(run.Failures, 0);
    EXPECT_EQ(run.After, done);
}

INSTANTIATE_TEST_SUITE_P(OnceAndFromThenOn, FaultInjectionTest,
                         ::testing::Combine(::testing::Values(Fault::Once, Fault::Persistent),
                                            ::testing::ValuesIn(kFileSystems)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param) == Fault::Once
                                                    ? "Once"
                                                    : "Persistent") +
                                    std::get<1>(info.param).Name;
                         });

class CrashTest : public ::testing::TestWithParam<FileSystem> {};

// The run stops dead before each file operation in turn, as a killed process or a power cut
// stops it. The name then holds the complete old or the complete new file (or, where the
// old file had to be renamed away, the backup holds it), and the next run finishes the
// conversion or refuses with a message that says where the data is.
TEST_P(CrashTest, NameAlwaysHoldsACompleteFileAndTheNextRunCopes) {
    const FileSystem& fileSystem = GetParam();
    apptest::SystemFileServices system(fileSystem.Options);
    const Scenario scenario(system, 24);
    const auto& [original, converted, done, clean, cleanCalls] = scenario;
    for (int n = 1; n <= cleanCalls + 1; ++n) {
        TempFolder folder;
        FaultInjectingFiles files(system, n, Fault::Crash);
        ClickThrough(folder, files, original);
        SCOPED_TRACE("stopped before operation " + std::to_string(n) + " (" +
                     (n <= cleanCalls ? clean.Log()[n - 1] : "none") + ")");

        Contents kept;
        for (const auto& [name, bytes] : folder.Contents()) {
            if (!IsTemporary(name)) {
                kept[name] = bytes;
            } else if (fileSystem.NamelessTempFiles()) {
                EXPECT_EQ(bytes, converted) << "only a complete, named new file may be left";
            }
        }
        if (kept.count("Bahnhof.dat")) {
            EXPECT_TRUE(kept["Bahnhof.dat"] == original || kept["Bahnhof.dat"] == converted);
        } else {
            ASSERT_FALSE(fileSystem.HardLinks()) << "the name was empty";
            ASSERT_EQ(kept["Bahnhof.old"], original);
        }
        if (kept.count("Bahnhof.old")) {
            EXPECT_EQ(kept["Bahnhof.old"], original);
        }

        // The next run, with nothing failing.
        const auto boxes = Click(folder, system);
        ASSERT_EQ(boxes.size(), 1u);
        const std::string& text = boxes[0].Text;
        const Contents after = folder.Contents();
        if (text.starts_with(zolt::kSuccessText)) {
            EXPECT_EQ(after, done) << text << "\nleftovers are removed";
        } else if (kept.count("Bahnhof.dat")) {
            // Converted before the stop: the next run refuses the new file and leaves it.
            EXPECT_EQ(kept["Bahnhof.dat"], converted) << text;
            EXPECT_EQ(text, std::string(zolt::kWrongVersionText) + "\n" +
                                zolt::kAlreadyConvertedText + " " + zolt::kUnchangedText);
            EXPECT_EQ(after, done);
        } else {
            EXPECT_NE(text.find("Die Daten liegen unter " + folder.File("Bahnhof.old")),
                      std::string::npos)
                << text;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryFileSystem, CrashTest, ::testing::ValuesIn(kFileSystems),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(FaultInjection, WriteFailureIsReportedWithItsReasonAndTheFileIsRestored) {
    const auto original = zolt::MakeRandomSample0707(22, kCounts);
    FaultInjectingFiles clean(vcl::SystemFiles(), 0, Fault::Once);
    ClickThrough(clean, original);
    const int writeCall = clean.FirstCall("WriteAll");
    ASSERT_GT(writeCall, 0);

    FaultInjectingFiles full(vcl::SystemFiles(), writeCall, Fault::Once, ENOSPC);
    RunRecord run = ClickThrough(full, original);
    ASSERT_EQ(run.Boxes.size(), 1u);
    EXPECT_TRUE(run.Boxes[0].Error);
    EXPECT_EQ(run.Boxes[0].Text, "Kann die neue Datei nicht schreiben: Schreiben: Kein "
                                 "Speicherplatz mehr auf dem Datenträger. Die Datei wurde "
                                 "nicht verändert.");
    EXPECT_EQ(run.After, run.Before);
}

#ifndef _WIN32
// The new file is complete and flushed before the backup name exists, and the backup exists
// before the new file takes the name.
TEST(FaultInjection, NewFileIsCompleteBeforeTheBackupAndTheBackupBeforeTheRename) {
    FaultInjectingFiles clean(vcl::SystemFiles(), 0, Fault::Once);
    ClickThrough(clean, zolt::MakeRandomSample0707(23, kCounts));
    const int write = clean.LastCall("WriteAll");
    const int sync = clean.LastCall("Sync");
    const int link = clean.FirstCall("Link");
    const int rename = clean.FirstCall("RenameReplace");
    const int syncFolder = clean.FirstCall("SyncFolder");
    ASSERT_GT(write, 0);
    EXPECT_LT(write, sync);
    EXPECT_LT(sync, link);
    EXPECT_LT(link, rename);
    EXPECT_LT(rename, syncFolder);
    EXPECT_EQ(clean.FirstCall("RenameNoReplace"), 0) << "the old file is never renamed away";
}
#endif

// Without second names the old file moves to the backup name only once the new file is
// complete and flushed, and the new file takes the name right after.
TEST(FaultInjection, WithoutSecondNamesTheOldFileMovesOnlyWhenTheNewOneIsComplete) {
    apptest::SystemFileServices system({.HardLinks = false});
    FaultInjectingFiles clean(system, 0, Fault::Once);
    ClickThrough(clean, zolt::MakeSample0707(25, kCounts));
    const int sync = clean.LastCall("Sync");
    const int backup = clean.FirstCall("RenameNoReplace");
    const int rename = clean.LastCall("RenameNoReplace");
    ASSERT_GT(sync, 0);
    EXPECT_LT(sync, backup);
    EXPECT_EQ(rename, backup + 1);
    EXPECT_LT(rename, clean.FirstCall("SyncFolder"));
    EXPECT_EQ(clean.FirstCall("RenameReplace"), 0) << "no name is ever replaced";
}

} // namespace
