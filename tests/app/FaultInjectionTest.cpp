#include "TestSupport.h"
#include "app/ConversionRun.h"
#include "app/DatUms.h"
#include "layout/Conversion.h"
#include "layout/LayoutFile.h"
#include "layout/Sample.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using apptest::FaultInjectingFiles;
using apptest::ScriptedUserInterface;
using apptest::TempFolder;
using Contents = std::map<std::string, std::vector<std::byte>>;

const zolt::ElementCounts kCounts{1, 1, 1, 1, 2, 1, 1};

bool IsTemporary(const std::string& name) {
    return name.ends_with(".tmp");
}

struct RunRecord {
    Contents Before;
    Contents After;
    std::vector<ScriptedUserInterface::Box> Boxes;
    int Calls = 0;
    int Failures = 0;
    bool RemoveFailed = false;
};

// One click on the window's button with every file operation going through `files`.
RunRecord ClickThrough(FaultInjectingFiles& files, const std::vector<std::byte>& original) {
    TempFolder folder;
    apptest::WriteBytes(folder.File("Bahnhof.dat"), original);
    ScriptedUserInterface ui;
    vcl::ScopedUserInterface installed(ui);
    zolt::TForm1 form(nullptr);
    form.Files = &files;
    form.DoCreate();
    ui.OpenDialogAnswers.push_back(folder.File("Bahnhof.dat"));
    RunRecord record;
    record.Before = folder.Contents();
    vcl::Application.Guard([&] { form.BitBtn1->Click(); });
    record.After = folder.Contents();
    record.Boxes = ui.Boxes;
    record.Calls = files.Calls();
    record.Failures = files.Failures();
    record.RemoveFailed = files.FailedAny("Remove");
    return record;
}

class FaultInjectionTest : public ::testing::TestWithParam<bool> {};

// Every file operation of a run fails in turn, once or from then on; whatever fails, the
// old data is never lost, success is never claimed, and no temporary file stays behind.
TEST_P(FaultInjectionTest, EveryFailingOperationLeavesTheOldDataSafe) {
    const bool persistent = GetParam();
    const auto original = zolt::MakeSample0707(21, kCounts);
    const auto converted = [&] {
        auto old = std::make_unique<zolt::TzoltAllg0>();
        auto neu = std::make_unique<zolt::TzoltAllg>();
        zolt::ReadLayout0707(original, *old, *neu);
        zolt::ConvertLayout(*old, *neu);
        return zolt::WriteLayout1009(*neu);
    }();

    FaultInjectingFiles clean(vcl::SystemFiles(), 0, false);
    const int cleanCalls = ClickThrough(clean, original).Calls;
    ASSERT_GE(cleanCalls, 8) << "read, backup, create, write, sync, close, rename, sync folder";

    for (int n = 1; n <= cleanCalls; ++n) {
        FaultInjectingFiles files(vcl::SystemFiles(), n, persistent);
        RunRecord run = ClickThrough(files, original);
        SCOPED_TRACE("operation " + std::to_string(n) + " (" + files.Log()[n - 1] + ")");
        ASSERT_GE(run.Failures, 1);
        ASSERT_EQ(run.Boxes.size(), 1u);
        const auto& box = run.Boxes[0];
        EXPECT_NE(box.Text, zolt::kSuccessText);

        Contents kept;
        for (const auto& [name, bytes] : run.After) {
            if (!IsTemporary(name))
                kept[name] = bytes;
            else
                EXPECT_TRUE(run.RemoveFailed) << "temporary file " << name << " left behind";
        }

        if (kept == run.Before)
            continue;
        // Only when moving the backup back was refused too may the folder differ, and then
        // the old bytes are under the backup name and the message says so.
        ASSERT_TRUE(persistent) << box.Text;
        ASSERT_TRUE(kept.count("Bahnhof.old")) << box.Text;
        EXPECT_EQ(kept["Bahnhof.old"], original);
        if (kept.count("Bahnhof.dat")) {
            EXPECT_EQ(kept["Bahnhof.dat"], converted);
        }
        EXPECT_TRUE(box.Error);
        EXPECT_NE(box.Text.find("Bahnhof.old"), std::string::npos) << box.Text;
    }

    FaultInjectingFiles beyond(vcl::SystemFiles(), cleanCalls + 1, persistent);
    RunRecord run = ClickThrough(beyond, original);
    EXPECT_EQ(run.Failures, 0);
    EXPECT_EQ(run.After, (Contents{{"Bahnhof.dat", converted}, {"Bahnhof.old", original}}));
}

INSTANTIATE_TEST_SUITE_P(OnceAndFromThenOn, FaultInjectionTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Persistent" : "Once"; });

TEST(FaultInjection, WriteFailureIsReportedWithItsReasonAndTheFileIsRestored) {
    const auto original = zolt::MakeSample0707(22, kCounts);
    FaultInjectingFiles clean(vcl::SystemFiles(), 0, false);
    ClickThrough(clean, original);
    int writeCall = 0;
    for (std::size_t i = 0; i < clean.Log().size(); ++i)
        if (clean.Log()[i] == "WriteAll")
            writeCall = static_cast<int>(i) + 1;
    ASSERT_GT(writeCall, 0);

    FaultInjectingFiles full(vcl::SystemFiles(), writeCall, false, ENOSPC);
    RunRecord run = ClickThrough(full, original);
    ASSERT_EQ(run.Boxes.size(), 1u);
    EXPECT_TRUE(run.Boxes[0].Error);
    EXPECT_EQ(run.Boxes[0].Text, "Kann die neue Datei nicht schreiben: Schreiben: Kein "
                                 "Speicherplatz mehr auf dem Datenträger. Die Datei wurde "
                                 "nicht verändert.");
    EXPECT_EQ(run.After, run.Before);
}

TEST(FaultInjection, BackupExistsBeforeTheNewContentTakesTheName) {
    FaultInjectingFiles clean(vcl::SystemFiles(), 0, false);
    ClickThrough(clean, zolt::MakeSample0707(23, kCounts));
    const auto& log = clean.Log();
    auto backup = std::find(log.begin(), log.end(), "RenameNoReplace");
    auto create = std::find(log.begin(), log.end(), "CreateTempFile");
    ASSERT_NE(backup, log.end());
    ASSERT_NE(create, log.end());
    EXPECT_LT(backup, create);
}

} // namespace
