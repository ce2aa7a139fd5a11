#include "app/LayoutCli.h"

#include "TestSupport.h"
#include "app/ConversionRun.h"
#include "layout/LayoutFile.h"
#include "layout/Sample.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>

namespace {

using apptest::ReadBytes;
using apptest::TempFolder;
using apptest::WriteBytes;

const zolt::ElementCounts kCounts{2, 1, 1, 2, 3, 1, 2};

struct CliRun {
    int Code = -1;
    std::string Out;
    std::string Err;
};

class LayoutCliTest : public ::testing::Test {
protected:
    CliRun Run(std::vector<std::string> args, vcl::FileServices* files = nullptr,
               zolt::CliEnvironment environment = {}) {
        std::ostringstream out;
        std::ostringstream err;
        if (files != nullptr)
            environment.Files = files;
        CliRun run;
        run.Code = zolt::RunLayoutCli(args, out, err, environment);
        run.Out = out.str();
        run.Err = err.str();
        return run;
    }

    std::string Put(const std::string& name, const std::vector<std::byte>& bytes) {
        std::string path = folder.File(name);
        WriteBytes(path, bytes);
        return path;
    }

    TempFolder folder;
};

TEST_F(LayoutCliTest, UsageErrorsExitWithTwo) {
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"frobnicate"},
        {"convert"},
        {"check"},
        {"dump"},
        {"sample"},
        {"convert", "--quick", "x.dat"},
        {"dump", "a.dat", "b.dat"},
        {"dump", "a.dat", "--table"},
        {"sample", "x.dat", "--seed", "-1"},
        {"sample", "x.dat", "--seed", "12abc"},
        {"sample", "x.dat", "--counts", "1,2,3"},
        {"sample", "x.dat", "--counts", "1,2,3,4,5,6,7,8"},
        {"sample", "x.dat", "--counts", "1,2,3,4,5,6,2147483648"},
    };
    for (const auto& args : cases) {
        CliRun run = Run(args);
        EXPECT_EQ(run.Code, zolt::kExitFailure) << ::testing::PrintToString(args);
        EXPECT_NE(run.Err.find("Usage"), std::string::npos) << run.Err;
        EXPECT_TRUE(run.Out.empty());
    }
    EXPECT_FALSE(std::filesystem::exists("x.dat"));
}

TEST_F(LayoutCliTest, HelpForTheToolAndEachCommand) {
    const std::vector<std::vector<std::string>> cases = {
        {"--help"},
        {"help"},
        {"help", "dump"},
        {"convert", "--help"},
        {"check", "-h"},
        {"dump", "--help"},
        {"sample", "x.dat", "--help"},
    };
    for (const auto& args : cases) {
        CliRun run = Run(args);
        EXPECT_EQ(run.Code, zolt::kExitOk) << ::testing::PrintToString(args);
        EXPECT_NE(run.Out.find("Usage"), std::string::npos);
    }
    EXPECT_NE(Run({"help", "dump"}).Out.find("--table"), std::string::npos);
}

TEST_F(LayoutCliTest, SampleWritesTheGeneratorsBytesAndRefusesToOverwrite) {
    std::string path = folder.File("Probe.dat");
    CliRun run = Run({"sample", path, "--seed", "5", "--counts", "2,1,1,2,3,1,2"});
    ASSERT_EQ(run.Code, zolt::kExitOk) << run.Err;
    EXPECT_EQ(ReadBytes(path), zolt::MakeSample0707(5, kCounts));
    EXPECT_EQ(ReadBytes(path).size(), zolt::FileSize0707(kCounts));

    CliRun again = Run({"sample", path, "--seed", "6"});
    EXPECT_EQ(again.Code, zolt::kExitRefused);
    EXPECT_EQ(ReadBytes(path), zolt::MakeSample0707(5, kCounts));

    CliRun forced = Run({"sample", path, "--seed", "6", "--force"});
    EXPECT_EQ(forced.Code, zolt::kExitOk) << forced.Err;
    EXPECT_EQ(ReadBytes(path), zolt::MakeSample0707(6, {2, 2, 2, 2, 2, 2, 2}));
    EXPECT_EQ(folder.Contents().size(), 1u);
}

TEST_F(LayoutCliTest, ConvertReportsEachFileAndExitsWithTheWorstOutcome) {
    auto good = zolt::MakeSample0707(1, kCounts);
    std::string a = Put("A.dat", good);
    std::string b = Put("B.dat", zolt::MakeSample0707(2, kCounts));

    CliRun ok = Run({"convert", a, b});
    EXPECT_EQ(ok.Code, zolt::kExitOk) << ok.Err;
    EXPECT_EQ(ok.Out, a + ": " + zolt::kSuccessText + "\n" + b + ": " + zolt::kSuccessText + "\n");
    EXPECT_EQ(ReadBytes(folder.File("A.old")), good);
    EXPECT_TRUE(zolt::HasHeader1009(ReadBytes(a)));

    // A is converted now and B.old exists: both are refused and stay as they are.
    auto aNow = ReadBytes(a);
    std::string c = Put("C.dat", good);
    CliRun mixed = Run({"convert", a, c, folder.File("Fehlt.dat")});
    EXPECT_EQ(mixed.Code, zolt::kExitRefused);
    EXPECT_EQ(mixed.Out, c + ": " + zolt::kSuccessText + "\n");
    EXPECT_NE(mixed.Err.find(a + ": Falsche Dateiversion\n"), std::string::npos) << mixed.Err;
    EXPECT_NE(mixed.Err.find("Fehlt.dat: Falsche Dateiversion ("), std::string::npos);
    EXPECT_EQ(ReadBytes(a), aNow);

    Put("D.old", {});
    std::string d = Put("D.dat", good);
    CliRun backup = Run({"convert", d});
    EXPECT_EQ(backup.Code, zolt::kExitRefused);
    EXPECT_EQ(backup.Err, d + ": Kann Backup Datei nicht erzeugen.\n");
    EXPECT_EQ(ReadBytes(d), good);
}

TEST_F(LayoutCliTest, ConvertExitsWithTwoWhenWritingFails) {
    auto good = zolt::MakeSample0707(1, kCounts);
    std::string path = Put("E.dat", good);
    // read, backup rename, create temporary file, write: the fourth operation fails.
    apptest::FaultInjectingFiles files(vcl::SystemFiles(), 4, false);
    CliRun run = Run({"convert", path}, &files);
    ASSERT_EQ(files.Log().at(3), "WriteAll");
    EXPECT_EQ(run.Code, zolt::kExitFailure);
    EXPECT_NE(run.Err.find("Kann die neue Datei nicht schreiben"), std::string::npos) << run.Err;
    EXPECT_TRUE(run.Out.empty());
    EXPECT_EQ(ReadBytes(path), good);
    EXPECT_EQ(folder.Contents().size(), 1u);
}

TEST_F(LayoutCliTest, ProgressOnlyForLargeFilesOnATerminal) {
    auto sample = zolt::MakeSample0707(1, kCounts);
    zolt::CliEnvironment terminal;
    terminal.ErrIsTerminal = true;
    terminal.ProgressThreshold = sample.size() - 1;
    zolt::CliEnvironment pipe = terminal;
    pipe.ErrIsTerminal = false;
    zolt::CliEnvironment small = terminal;
    small.ProgressThreshold = sample.size();

    std::string path = Put("P.dat", sample);
    CliRun shown = Run({"convert", path}, nullptr, terminal);
    EXPECT_EQ(shown.Code, zolt::kExitOk);
    for (const char* stage : {"prüfen", "Sicherung anlegen", "umsetzen", "schreiben", "fertig"})
        EXPECT_NE(shown.Err.find(path + ": " + stage), std::string::npos) << shown.Err;

    for (const auto& environment : {pipe, small}) {
        std::remove(folder.File("P.old").c_str());
        Put("P.dat", sample);
        CliRun quiet = Run({"convert", path}, nullptr, environment);
        EXPECT_EQ(quiet.Code, zolt::kExitOk);
        EXPECT_EQ(quiet.Err, "");
    }
}

TEST_F(LayoutCliTest, CheckReportsVersionCountsAndVerdictWithoutTouchingFiles) {
    auto old = zolt::MakeSample0707(3, kCounts);
    std::string oldPath = Put("Alt.dat", old);
    std::string newPath = Put("Neu.dat", old);
    ASSERT_EQ(Run({"convert", newPath}).Code, zolt::kExitOk);
    std::remove(folder.File("Neu.old").c_str());
    auto before = folder.Contents();

    CliRun valid = Run({"check", oldPath, newPath});
    EXPECT_EQ(valid.Code, zolt::kExitOk);
    const std::string counts =
        "  Anzahlen: Tab06 2, Tab07 1, Tab08 1, BahnUGTab 2, GleisTab 3, Tab12 1, Tab13 2\n";
    EXPECT_EQ(valid.Out, oldPath + ": Version 07.08.11, " + std::to_string(old.size()) +
                             " Bytes\n" + counts + "  umsetzbar: ja, neue Größe " +
                             std::to_string(zolt::FileSize1009(kCounts)) + " Bytes\n" + newPath +
                             ": Version 10.09.11, " + std::to_string(zolt::FileSize1009(kCounts)) +
                             " Bytes\n" + counts +
                             "  umsetzbar: nein (bereits Version 10.09.11)\n");
    EXPECT_EQ(folder.Contents(), before);

    std::vector<std::byte> truncated(old.begin(), old.end() - 5);
    std::string damaged = Put("Kaputt.dat", truncated);
    std::string unknown = Put("Fremd.dat", std::vector<std::byte>(40, std::byte{'x'}));
    Put("Alt.old", {});
    const std::pair<std::string, std::string> refused[] = {
        {damaged, "Tab16"},
        {unknown, "Version unbekannt"},
        {oldPath, "Alt.old existiert bereits"},
        {folder.File("Fehlt.dat"), "nicht lesbar"},
    };
    for (const auto& [path, reason] : refused) {
        CliRun run = Run({"check", path});
        EXPECT_EQ(run.Code, zolt::kExitRefused) << path;
        EXPECT_NE(run.Out.find(reason), std::string::npos) << run.Out;
        EXPECT_NE(run.Out.find("umsetzbar: nein"), std::string::npos) << run.Out;
    }
    EXPECT_EQ(ReadBytes(damaged), truncated);
}

TEST_F(LayoutCliTest, DumpPrintsEitherVersionAsJson) {
    auto old = zolt::MakeSample0707(4, kCounts);
    std::string oldPath = Put("Alt.dat", old);
    std::string newPath = Put("Neu.dat", old);
    ASSERT_EQ(Run({"convert", newPath}).Code, zolt::kExitOk);

    // The whole dump is large; once is enough to see it is complete, pretty-printed JSON.
    CliRun whole = Run({"dump", newPath});
    ASSERT_EQ(whole.Code, zolt::kExitOk) << whole.Err;
    auto json = nlohmann::ordered_json::parse(whole.Out);
    EXPECT_EQ(json.dump(2) + "\n", whole.Out);

    for (const auto& path : {oldPath, newPath}) {
        CliRun one = Run({"dump", path, "--table", "GleisTab"});
        ASSERT_EQ(one.Code, zolt::kExitOk) << one.Err;
        EXPECT_LT(one.Out.size(), whole.Out.size());
        EXPECT_NE(one.Out.find("Block"), std::string::npos);
    }

    CliRun badTable = Run({"dump", oldPath, "--table", "Tab99"});
    EXPECT_EQ(badTable.Code, zolt::kExitFailure);
    EXPECT_NE(badTable.Err.find("GleisTab"), std::string::npos) << "lists the valid names";

    std::string unknown = Put("Fremd.dat", std::vector<std::byte>(40, std::byte{'x'}));
    EXPECT_EQ(Run({"dump", unknown}).Code, zolt::kExitRefused);
}

} // namespace
