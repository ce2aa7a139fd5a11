// One durability policy for every command that gives a file its name: work that is done stays
// done when only the folder's flush fails (status 3, "not confirmed on disk"); a failing file
// flush or rename leaves everything as it was (status 2). The same situation gets the same
// answer from convert, restore, sample, zolt-panel render and its --ops.

#include "TestSupport.h"

#include <zolt/app/LayoutCli.h>
#include <zolt/layout/LayoutFile.h>
#include <zolt/layout/Sample.h>
#include <zolt/panel/qt/Cli.h>
#include <zolt/platform/CommandLine.h>

#include <gtest/gtest.h>
#include <sstream>

namespace {

using apptest::FaultInjectingFiles;
using apptest::TempFolder;
using vcl::ExitStatus;

// The smallest useful scene, with a single element; the tests need a rendering that succeeds, not
// a particular picture.
const char* const kScene =
    R"({"size": [120, 90], "elements": [{"class": "TGleis", "Left": 10, "Top": 8}]})";
const char* const kUnconfirmed = "Nicht auf dem Datenträger bestätigt";

std::vector<std::byte> Text(const std::string& text) {
    const auto bytes = std::as_bytes(std::span(text.data(), text.size()));
    return {bytes.begin(), bytes.end()};
}

// Runs the layout command on the given file services and joins both output streams, so a message
// is found whichever stream it was written to.
int RunLayout(const std::vector<std::string>& args, vcl::FileServices& files, std::string& text) {
    std::ostringstream out;
    std::ostringstream err;
    zolt::CliEnvironment environment;
    environment.Files = &files;
    const int code = zolt::RunLayoutCli(args, out, err, environment);
    text = out.str() + err.str();
    return code;
}

int RunPanel(const std::vector<std::string>& args, vcl::FileServices& files, std::string& text) {
    std::ostringstream out;
    std::ostringstream err;
    const int code = zolt::RunPanelCli(args, out, err, false, files);
    // Only the error stream is kept: with "-o -" the picture itself goes to the output stream.
    text = err.str();
    return code;
}

// One command: how to prepare the folder, how to run it, and whether its work is done, or
// everything is as it was.
struct Command {
    // Each command gets a fresh folder. Prepare fills it, Run returns the exit code and the
    // messages, and the two predicates then look only at the folder. They must not both hold for
    // the same folder, or a test could not tell finished work from undone work.
    const char* Name;
    std::function<void(TempFolder&)> Prepare;
    std::function<int(TempFolder&, vcl::FileServices&, std::string&)> Run;
    std::function<bool(TempFolder&)> Done;
    std::function<bool(TempFolder&)> AsBefore;
};

// Called anew for the preparation and for each comparison, which works because the same seed and
// counts give the same bytes every time.
std::vector<std::byte> Original() {
    return zolt::MakeSample0707(3, {1, 1, 1, 1, 2, 1, 1});
}

// A missing file counts as not holding the bytes, so a failed command gives a failed expectation
// and not an exception.
bool Holds(TempFolder& folder, const std::string& name, const std::vector<std::byte>& bytes) {
    const auto contents = folder.Contents();
    const auto found = contents.find(name);
    return found != contents.end() && found->second == bytes;
}

bool HoldsConverted(TempFolder& folder, const std::string& name) {
    const auto contents = folder.Contents();
    // Looks at the header alone, which tells a converted file from an old one; the converted
    // tables are not compared here.
    return contents.count(name) != 0 && zolt::HasHeader1009(contents.at(name));
}

const Command kCommands[] = {
    {"convert",
     [](TempFolder& folder) { apptest::WriteBytes(folder.File("Bahnhof.dat"), Original()); },
     [](TempFolder& folder, vcl::FileServices& files, std::string& text) {
         return RunLayout({"convert", folder.File("Bahnhof.dat")}, files, text);
     },
     [](TempFolder& folder) {
         return HoldsConverted(folder, "Bahnhof.dat") && Holds(folder, "Bahnhof.old", Original());
     },
     [](TempFolder& folder) {
         // Comparing the whole folder also rejects a backup or temporary file left by the failed
         // run.
         return folder.Contents() ==
                std::map<std::string, std::vector<std::byte>>{{"Bahnhof.dat", Original()}};
     }},
    {"restore",
     [](TempFolder& folder) {
         apptest::WriteBytes(folder.File("Bahnhof.dat"), apptest::ConvertInMemory(Original()));
         apptest::WriteBytes(folder.File("Bahnhof.old"), Original());
     },
     [](TempFolder& folder, vcl::FileServices& files, std::string& text) {
         return RunLayout({"restore", folder.File("Bahnhof.dat")}, files, text);
     },
     [](TempFolder& folder) {
         // Restoring moves names: the backup becomes the layout again and the converted file is
         // kept as ".neu". The count of two shows that the ".old" name is gone.
         return Holds(folder, "Bahnhof.dat", Original()) && HoldsConverted(folder, "Bahnhof.neu") &&
                folder.Contents().size() == 2;
     },
     [](TempFolder& folder) {
         return HoldsConverted(folder, "Bahnhof.dat") && Holds(folder, "Bahnhof.old", Original()) &&
                folder.Contents().size() == 2;
     }},
    {"sample", [](TempFolder&) {},
     [](TempFolder& folder, vcl::FileServices& files, std::string& text) {
         return RunLayout({"sample", folder.File("Probe.dat")}, files, text);
     },
     [](TempFolder& folder) {
         // Without further arguments the command writes the sample of seed 1 with two of each
         // element.
         return Holds(folder, "Probe.dat", zolt::MakeSample0707(1, {2, 2, 2, 2, 2, 2, 2}));
     },
     [](TempFolder& folder) { return folder.Contents().empty(); }},
    {"render",
     [](TempFolder& folder) {
         apptest::WriteBytes(folder.File("szene.json"), Text(kScene));
         // An existing output file makes the failing cases meaningful: the old picture has to
         // survive them.
         apptest::WriteBytes(folder.File("bild.png"), Text("alt"));
     },
     [](TempFolder& folder, vcl::FileServices& files, std::string& text) {
         return RunPanel({"render", folder.File("szene.json"), "-o", folder.File("bild.png")},
                         files, text);
     },
     [](TempFolder& folder) {
         // A PNG signature alone takes 8 bytes and the old content 3, so a larger file is a new
         // picture with data after its signature.
         return folder.Contents().at("bild.png").size() > 8 && folder.Contents().size() == 2;
     },
     [](TempFolder& folder) {
         return Holds(folder, "bild.png", Text("alt")) && folder.Contents().size() == 2;
     }},
    {"render --ops",
     [](TempFolder& folder) {
         apptest::WriteBytes(folder.File("szene.json"), Text(kScene));
         apptest::WriteBytes(folder.File("ops.jsonl"), Text("alt"));
     },
     [](TempFolder& folder, vcl::FileServices& files, std::string& text) {
         // Sends the picture to the output stream, so the operations file is the only file this
         // command has to write.
         return RunPanel(
             {"render", folder.File("szene.json"), "-o", "-", "--ops", folder.File("ops.jsonl")},
             files, text);
     },
     [](TempFolder& folder) {
         // Any content other than the old text counts as done; the count of two excludes
         // leftovers.
         return !Holds(folder, "ops.jsonl", Text("alt")) && folder.Contents().size() == 2;
     },
     [](TempFolder& folder) {
         return Holds(folder, "ops.jsonl", Text("alt")) && folder.Contents().size() == 2;
     }},
};

// What fails, and what every command must then say and leave.
struct Situation {
    const char* Name;
    // The name of the file service that is made to fail, spelled as the fault-injecting wrapper
    // expects it.
    const char* Operation;
    ExitStatus Status;
    bool WorkDone;
};

const Situation kSituations[] = {
    {"FolderFlushFails", "SyncFolder", ExitStatus::Unconfirmed, true},
    {"FileFlushFails", "Sync", ExitStatus::Failure, false},
    {"RenameFails", "Rename", ExitStatus::Failure, false},
};

// Five commands and three situations combine to fifteen tests.
class Durability : public ::testing::TestWithParam<std::tuple<Command, Situation>> {};

TEST_P(Durability, TheSameSituationGetsTheSameAnswerFromEveryCommand) {
    const auto& [command, situation] = GetParam();
    TempFolder folder;
    command.Prepare(folder);
    FaultInjectingFiles files(vcl::SystemFiles(), situation.Operation);
    std::string text;
    const int code = command.Run(folder, files, text);

    // Restore writes no bytes, it only moves names: there is no file to flush.
    if (std::string_view(command.Name) == "restore" &&
        std::string_view(situation.Operation) == "Sync") {
        // Confirms the exception instead of assuming it: the fault was armed but never met, so the
        // command has to succeed in full.
        EXPECT_FALSE(files.FailedAny("Sync"));
        EXPECT_EQ(code, vcl::ExitCode(ExitStatus::Ok)) << text;
        EXPECT_TRUE(command.Done(folder)) << text;
        return;
    }
    // Shows that the fault was really met, and only once. Without this check, a command that never
    // flushes the folder could not be told from one that hides the failure.
    ASSERT_EQ(files.Failures(), 1) << text;
    EXPECT_EQ(code, vcl::ExitCode(situation.Status)) << text;
    if (situation.WorkDone) {
        EXPECT_TRUE(command.Done(folder)) << text;
        EXPECT_NE(text.find(kUnconfirmed), std::string::npos) << text;
    } else {
        EXPECT_TRUE(command.AsBefore(folder)) << text;
        // An undone command must not claim to be merely unconfirmed, as the user would then
        // believe the work was done.
        EXPECT_EQ(text.find(kUnconfirmed), std::string::npos) << text;
        EXPECT_NE(text.find("Ein-/Ausgabefehler"), std::string::npos) << text;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryCommand, Durability,
                         ::testing::Combine(::testing::ValuesIn(kCommands),
                                            ::testing::ValuesIn(kSituations)),
                         [](const auto& info) {
                             std::string name = std::get<0>(info.param).Name;
                             for (char& c : name) {
                                 // Test names may not contain blanks or hyphens, so "render --ops"
                                 // becomes "render___ops". The cast is needed because isalnum is
                                 // undefined for negative char values.
                                 c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             }
                             return name + "_" + std::get<1>(info.param).Name;
                         });

} // namespace
