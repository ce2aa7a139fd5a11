#include "TestSupport.h"

#include <zolt/app/ConversionRun.h>
#include <zolt/app/LayoutCli.h>
#include <zolt/app/RestoreRun.h>
#include <zolt/layout/Sample.h>

#include <gtest/gtest.h>
#include <sstream>

namespace {

using apptest::Fault;
using apptest::FaultInjectingFiles;
using apptest::TempFolder;
using Contents = std::map<std::string, std::vector<std::byte>>;
using zolt::RestoreResult;

const zolt::ElementCounts kCounts{1, 1, 1, 1, 1, 1, 1};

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
};
#endif

std::vector<std::byte> Text(const std::string& text) {
    const auto bytes = std::as_bytes(std::span(text.data(), text.size()));
    return {bytes.begin(), bytes.end()};
}

// A folder after a conversion: the new file under the name, the old one as the backup.
struct Converted {
    Converted()
        : Original(zolt::MakeRandomSample0707(5, kCounts)),
          New(apptest::ConvertInMemory(Original)) {}
    void Put(TempFolder& folder) const {
        apptest::WriteBytes(folder.File("a.dat"), New);
        apptest::WriteBytes(folder.File("a.old"), Original);
    }
    Contents Restored() const { return {{"a.dat", Original}, {"a.neu", New}}; }

    std::vector<std::byte> Original;
    std::vector<std::byte> New;
};

class RestoreTest : public ::testing::TestWithParam<FileSystem> {};

TEST_P(RestoreTest, PutsTheBackupUnderTheNameAndKeepsTheConvertedFile) {
    apptest::SystemFileServices files(GetParam().Options);
    const Converted layout;
    TempFolder folder;
    layout.Put(folder);
    const zolt::RestoreOutcome outcome = zolt::RunRestore(folder.File("a.dat"), files);
    EXPECT_EQ(outcome.Result, RestoreResult::Restored) << outcome.Message;
    EXPECT_EQ(outcome.Message, "Die Sicherung ist wieder die Datei " + folder.File("a.dat") +
                                   "; die umgesetzte Datei heißt nun " + folder.File("a.neu") +
                                   ".");
    EXPECT_EQ(folder.Contents(), layout.Restored());
}

// Every file operation of a restore fails in turn, once, from then on, or as the process
// dies: the name holds a complete file (or, only without second names, is missing with the
// message saying where both are), and neither file's bytes are ever lost.
TEST_P(RestoreTest, EveryFailingOperationKeepsBothFiles) {
    apptest::SystemFileServices system(GetParam().Options);
    const Converted layout;
    int cleanCalls = 0;
    {
        TempFolder folder;
        layout.Put(folder);
        FaultInjectingFiles clean(system, 0, Fault::Once);
        ASSERT_EQ(zolt::RunRestore(folder.File("a.dat"), clean).Result, RestoreResult::Restored);
        cleanCalls = clean.Calls();
    }
    const Contents before{{"a.dat", layout.New}, {"a.old", layout.Original}};
    const Contents renamedAway{{"a.neu", layout.New}, {"a.old", layout.Original}};
    // Stopped between making the second name and the rename.
    Contents linked = before;
    linked["a.neu"] = layout.New;
    for (const Fault fault : {Fault::Once, Fault::Persistent, Fault::Crash}) {
        for (int n = 1; n <= cleanCalls; ++n) {
            TempFolder folder;
            layout.Put(folder);
            FaultInjectingFiles files(system, n, fault);
            const zolt::RestoreOutcome outcome = zolt::RunRestore(folder.File("a.dat"), files);
            SCOPED_TRACE("fault " + std::to_string(static_cast<int>(fault)) + " at operation " +
                         std::to_string(n) + " (" + files.Log()[n - 1] + "): " + outcome.Message);
            const Contents after = folder.Contents();
            if (fault == Fault::Crash) {
                const bool links = GetParam().Options.HardLinks;
                EXPECT_TRUE(after == before || after == layout.Restored() ||
                            (links && after == linked) || (!links && after == renamedAway));
                // The next restore does the work that was left.
                if (after == before || after == linked) {
                    const zolt::RestoreOutcome next =
                        zolt::RunRestore(folder.File("a.dat"), system);
                    EXPECT_EQ(next.Result, RestoreResult::Restored) << next.Message;
                    EXPECT_EQ(folder.Contents(), layout.Restored());
                }
                continue;
            }
            switch (outcome.Result) {
            case RestoreResult::Restored:
            case RestoreResult::RestoredUnconfirmed:
                EXPECT_EQ(after, layout.Restored());
                break;
            case RestoreResult::NameMissing:
                EXPECT_FALSE(GetParam().Options.HardLinks);
                EXPECT_EQ(after, renamedAway);
                EXPECT_NE(outcome.Message.find(folder.File("a.neu")), std::string::npos);
                EXPECT_NE(outcome.Message.find(folder.File("a.old")), std::string::npos);
                break;
            default:
                // A second name left behind is said; the name holds what it held.
                if (after == linked) {
                    EXPECT_NE(outcome.Message.find("a.neu ist als zweiter Name geblieben"),
                              std::string::npos);
                } else {
                    EXPECT_EQ(after, before);
                    EXPECT_TRUE(outcome.Message.ends_with(zolt::kUnchangedText));
                }
            }
        }
    }
}

// A run stopped between the two renames of a conversion without second names left only the
// backup: restore gives it the name back.
TEST_P(RestoreTest, AMissingNameGetsTheBackup) {
    apptest::SystemFileServices files(GetParam().Options);
    const Converted layout;
    TempFolder folder;
    apptest::WriteBytes(folder.File("a.old"), layout.Original);
    const zolt::RestoreOutcome outcome = zolt::RunRestore(folder.File("a.dat"), files);
    EXPECT_EQ(outcome.Result, RestoreResult::Restored) << outcome.Message;
    EXPECT_EQ(folder.Contents(), (Contents{{"a.dat", layout.Original}}));
}

INSTANTIATE_TEST_SUITE_P(EveryFileSystem, RestoreTest, ::testing::ValuesIn(kFileSystems),
                         [](const auto& info) { return std::string(info.param.Name); });

// What restore refuses, and the folder stays as it was.
TEST(Restore, RefusesWhatItCannotDoSafelyAndChangesNothing) {
    const Converted layout;
    const struct {
        const char* Name;
        Contents Files;
        const char* Argument;
        const char* Says;
    } cases[] = {
        {"NoBackup", {{"a.dat", layout.New}}, "a.dat", "Es gibt keine Sicherung "},
        {"KeptNameTaken",
         {{"a.dat", layout.New}, {"a.old", layout.Original}, {"a.neu", Text("x")}},
         "a.dat",
         "a.neu gibt es schon"},
        {"BackupOfAnotherVersion",
         {{"a.dat", layout.New}, {"a.old", layout.New}},
         "a.dat",
         "beginnt nicht mit der Kennung der Version 1.2 vom 07.08.11"},
        {"BackupItself", {{"a.old", layout.Original}}, "a.old", "ist selbst die Sicherung"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TempFolder folder;
        for (const auto& [name, bytes] : c.Files) {
            apptest::WriteBytes(folder.File(name), bytes);
        }
        const zolt::RestoreOutcome outcome =
            zolt::RunRestore(folder.File(c.Argument), vcl::SystemFiles());
        EXPECT_EQ(outcome.Result, RestoreResult::Refused);
        EXPECT_NE(outcome.Message.find(c.Says), std::string::npos) << outcome.Message;
        EXPECT_TRUE(outcome.Message.ends_with(zolt::kUnchangedText)) << outcome.Message;
        EXPECT_EQ(folder.Contents(), c.Files);
    }
}

// While a conversion run holds the backup (without second names it is the old file renamed
// away), restore waits its turn rather than move the file under it.
// A backup that cannot be read is reported with the read error, as convert reports it, not
// as a file of another version.
TEST(Restore, ABackupThatCannotBeReadSaysWhy) {
    const Converted layout;
    TempFolder folder;
    layout.Put(folder);
    FaultInjectingFiles files(vcl::SystemFiles(), "ReadAt");
    const zolt::RestoreOutcome outcome = zolt::RunRestore(folder.File("a.dat"), files);
    EXPECT_EQ(outcome.Result, RestoreResult::Failed) << outcome.Message;
    EXPECT_NE(outcome.Message.find("Lesen von " + folder.File("a.old") + ": Ein-/Ausgabefehler"),
              std::string::npos)
        << outcome.Message;
    EXPECT_EQ(outcome.Message.find("Kennung"), std::string::npos) << outcome.Message;
    EXPECT_EQ(folder.Contents(), (Contents{{"a.dat", layout.New}, {"a.old", layout.Original}}));
}

TEST(Restore, ABackupHeldByAnotherRunIsBusy) {
    const Converted layout;
    TempFolder folder;
    layout.Put(folder);
    vcl::FileServices& files = vcl::SystemFiles();
    vcl::FileHandle handle = vcl::kNoFile;
    vcl::FileInfo info;
    ASSERT_TRUE(files.OpenForReading(folder.File("a.old"), handle, info).Ok());
    ASSERT_TRUE(files.LockForConversion(handle).Ok());
    const zolt::RestoreOutcome outcome = zolt::RunRestore(folder.File("a.dat"), files);
    files.Close(handle);
    EXPECT_EQ(outcome.Result, RestoreResult::Busy) << outcome.Message;
    EXPECT_EQ(folder.Contents(), (Contents{{"a.dat", layout.New}, {"a.old", layout.Original}}));
}

// convert, then restore, then convert again: the command line round trip with its statuses.
TEST(Restore, CommandLineRoundTrip) {
    const Converted layout;
    TempFolder folder;
    apptest::WriteBytes(folder.File("a.dat"), layout.Original);
    const auto run = [](const std::vector<std::string>& args, std::string& out) {
        std::ostringstream o;
        std::ostringstream e;
        const int code = zolt::RunLayoutCli(args, o, e);
        out = o.str() + e.str();
        return code;
    };
    std::string text;
    ASSERT_EQ(run({"convert", folder.File("a.dat")}, text), 0) << text;
    ASSERT_EQ(run({"restore", folder.File("a.dat")}, text), 0) << text;
    EXPECT_EQ(text, folder.File("a.dat") + ": Die Sicherung ist wieder die Datei " +
                        folder.File("a.dat") + "; die umgesetzte Datei heißt nun " +
                        folder.File("a.neu") + ".\n");
    EXPECT_EQ(folder.Contents(), layout.Restored());
    EXPECT_EQ(run({"restore", folder.File("a.dat")}, text), 1) << text;
    EXPECT_EQ(run({"restore"}, text), 2) << text;
    EXPECT_NE(text.find("restore braucht mindestens eine DATEI"), std::string::npos) << text;
}

} // namespace
