// What both commands of zolt-layout do with the inputs a hostile user or an unlucky machine
// hands them: each case with its message and exit status, and nothing changed that should not.

#include "TestSupport.h"

#include <zolt/app/ConversionRun.h>
#include <zolt/app/LayoutCli.h>
#include <zolt/layout/Sample.h>
#include <zolt/platform/CommandLine.h>

#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sstream>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using apptest::FaultInjectingFiles;
using apptest::TempFolder;

// Calls the command line entry RunLayoutCli within the test process, with file services each test
// chooses, and checks exit status, text and folder contents. A table of cases feeds one
// parameterised test, which runs check and then convert on the same folder; check must change
// nothing, or convert would meet another input than the one set up. Single tests cover links, a
// lock held elsewhere, interrupted writes, a folder that cannot be flushed and file marks. Errors
// come from wrapped or replaced file services, or from real locks and marks on the files.
const zolt::ElementCounts kCounts{2, 1, 1, 2, 3, 1, 2};

struct CliRun {
    // No test expects -1, so a code that was never set cannot pass for a result.
    int Code = -1;
    std::string Text; // out and err together
};

// The environment holds only a pointer to `files`, which must live until the call returns. The
// text has all of out before all of err, so it does not show in which order the two were written.
CliRun RunCli(const std::vector<std::string>& args, vcl::FileServices& files) {
    std::ostringstream out;
    std::ostringstream err;
    zolt::CliEnvironment environment;
    environment.Files = &files;
    CliRun run;
    run.Code = zolt::RunLayoutCli(args, out, err, environment);
    run.Text = out.str() + err.str();
    return run;
}

// One hostile input: how to set it up, and what check and convert say about it.
struct HostileCase {
    const char* Name;
    // Prepares the folder and gives the FILE argument.
    std::function<std::string(TempFolder&)> Setup;
    // In the table 0 goes with leftovers that do not hinder the conversion, 1 with a file or
    // backup name that rules it out, and 2 with input that cannot be reached or read.
    int CheckCode;
    // Only a part of the expected text, looked for in out and err together.
    std::string CheckSays;
    int ConvertCode;
    std::string ConvertSays;
    // When set, convert changes the folder (else it stays exactly as it was).
    bool Converts = false;
    // A failing file operation for both commands ("" for none) and its error.
    std::string Failing = {};
    int Error = EIO;

    // googletest finds this by argument-dependent lookup and prints the case's name instead of its
    // raw bytes.
    friend void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.Name; }
};

// The seed is fixed, so each call writes the same bytes. `name` may lead into a subfolder, which
// the caller has to create first.
std::string PutSample(TempFolder& folder, const std::string& name) {
    const std::string path = folder.File(name);
    apptest::WriteBytes(path, zolt::MakeRandomSample0707(31, kCounts));
    return path;
}

// Makes the new file with a real conversion and then deletes the backup, so that a later refusal
// comes from the file's version and not from a taken backup name.
std::string Converted(TempFolder& folder, const std::string& name) {
    const std::string path = PutSample(folder, name);
    vcl::PosixFileServices files;
    auto old = std::make_unique<zolt::TzoltAllg0>();
    auto neu = std::make_unique<zolt::TzoltAllg>();
    // An ASSERT returns without a value and would not compile in a function that gives a string,
    // so a failure is recorded here and the setup goes on.
    EXPECT_EQ(zolt::RunConversion(path, files, *old, *neu).Result, zolt::RunResult::Converted);
    fs::remove(zolt::BackupName(path));
    return path;
}

const HostileCase kCases[] = {
    {"named pipe",
     [](TempFolder& f) {
         ::mkfifo(f.File("Pipe.dat").c_str(), 0600);
         return f.File("Pipe.dat");
     },
     2, "keine reguläre Datei (benannte Pipe)", 2, "keine reguläre Datei (benannte Pipe)"},
    {"device", [](TempFolder&) { return std::string("/dev/zero"); }, 2,
     "keine reguläre Datei (Gerätedatei)", 2, "keine reguläre Datei (Gerätedatei)"},
    {"folder",
     [](TempFolder& f) {
         // The folder is left empty: check refuses any folder as such, while convert looks for
         // *.dat files in it and reports that there are none.
         fs::create_directory(f.File("Ordner.dat"));
         return f.File("Ordner.dat");
     },
     2, "Ist ein Ordner", 2, "ein Ordner ohne Anlagendateien (*.dat)"},
    {"link to a named pipe",
     [](TempFolder& f) {
         ::mkfifo(f.File("Pipe").c_str(), 0600);
         // A relative target is resolved from the folder of the link, so the pipe is found
         // wherever the test folder lies.
         fs::create_symlink("Pipe", f.File("Link.dat"));
         return f.File("Link.dat");
     },
     2, "keine reguläre Datei (benannte Pipe)", 2, "keine reguläre Datei (benannte Pipe)"},
    {"link to nothing",
     [](TempFolder& f) {
         fs::create_symlink("Fehlt.dat", f.File("Link.dat"));
         return f.File("Link.dat");
     },
     2, "nicht gefunden", 2, "nicht gefunden"},
    {"only the backup is left",
     [](TempFolder& f) {
         // The sample exists only under the backup name; the path given back names no file.
         PutSample(f, "Bahnhof.old");
         return f.File("Bahnhof.dat");
     },
     2, "Die Daten liegen unter ", 2, "Die Daten liegen unter "},
    {"empty file",
     [](TempFolder& f) {
         apptest::WriteBytes(f.File("Leer.dat"), {});
         return f.File("Leer.dat");
     },
     1, "umsetzbar: nein (Falsche Dateiversion)", 1, "Falsche Dateiversion"},
    {"count beyond the file",
     [](TempFolder& f) {
         auto bytes = zolt::MakeRandomSample0707(31, {});
         const std::int32_t huge = 0x7FFFFFFF;
         // The offsets add up to 186471, and the four bytes there become 0x7FFFFFFF, the
         // 2147483647 that the message names. The position is odd, so memcpy is used rather than a
         // write through an int pointer.
         std::memcpy(bytes.data() + 23 + 80400 + 4096 + 25088 + 1664 + 75200, &huge, 4);
         apptest::WriteBytes(f.File("Defekt.dat"), bytes);
         return f.File("Defekt.dat");
     },
     1, "Tabelle Tab06: deren 2147483647 Einträge", 1, "Tabelle Tab06: deren 2147483647 Einträge"},
    {"already converted", [](TempFolder& f) { return Converted(f, "Neu.dat"); }, 1,
     "bereits die Version 1.2 vom 10.09.11", 1, "Falsche Dateiversion"},
    {"backup name taken",
     [](TempFolder& f) {
         // A file of its own under the backup name has to be kept, so convert refuses. The case
         // with a leftover link below has the same name taken by the same file.
         apptest::WriteBytes(f.File("Bahnhof.old"), {std::byte{1}});
         return PutSample(f, "Bahnhof.dat");
     },
     1, "Bahnhof.old existiert bereits", 1, "Kann Backup Datei nicht erzeugen."},
    {"folder not writable", [](TempFolder& f) { return PutSample(f, "Bahnhof.dat"); }, 2,
     "Zugriff verweigert", 2, "Zugriff verweigert", false, "ForFolder", EACCES},
    {"reading fails", [](TempFolder& f) { return PutSample(f, "Bahnhof.dat"); }, 2,
     "Ein-/Ausgabefehler", 2, "Ein-/Ausgabefehler", false, "ReadAt", EIO},
    {"leftover backup link of a stopped run",
     [](TempFolder& f) {
         const std::string path = PutSample(f, "Bahnhof.dat");
         ::link(path.c_str(), f.File("Bahnhof.old").c_str());
         // Both names now lead to one file, so removing Bahnhof.old loses no data. That is why
         // this case ends with 0 where a foreign Bahnhof.old ends with 1.
         return path;
     },
     0, "die convert entfernt: Bahnhof.old", 0,
     "Überbleibsel eines abgebrochenen Laufs entfernt: ", true},
    {"leftover temporary file of a stopped run",
     [](TempFolder& f) {
         // The name is built around that of the sample next to it, with a dot before and .tmp at
         // the end. check only announces the removal, convert carries it out.
         apptest::WriteBytes(f.File(".Bahnhof.dat.99-0-1.tmp"), {std::byte{1}});
         return PutSample(f, "Bahnhof.dat");
     },
     0, "die convert entfernt: .Bahnhof.dat.99-0-1.tmp", 0,
     "Überbleibsel eines abgebrochenen Laufs entfernt: ", true},
};

class HostileInputTest : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileInputTest, BothCommandsAnswerWithAMessageAndAnExitStatus) {
    const HostileCase& c = GetParam();
    TempFolder folder;
    const std::string path = c.Setup(folder);
    // Taken after Setup, so whatever the case itself put in the folder belongs to the expected
    // state.
    const auto before = folder.Contents();
    // A folder without write access is what root never meets: its check fails by injection.
    const std::string checkFails = c.Failing == "ForFolder" ? "CheckFolderWritable" : c.Failing;
    // "ForFolder" is a word of the table, not an operation: it becomes CheckFolderWritable for
    // check and CreateTempFile for convert, because the two commands meet the folder's rights at
    // different calls. Other names, such as "ReadAt", go to both commands as they are.
    const std::string convertFails = c.Failing == "ForFolder" ? "CreateTempFile" : c.Failing;

    FaultInjectingFiles checkFiles(vcl::SystemFiles(), checkFails, c.Error);
    CliRun check = RunCli({"check", path}, checkFiles);
    EXPECT_EQ(check.Code, c.CheckCode) << check.Text;
    EXPECT_NE(check.Text.find(c.CheckSays), std::string::npos) << check.Text;
    EXPECT_EQ(folder.Contents(), before) << "check changes nothing";

    // A new injector, so nothing counted or failed during check carries over to convert.
    FaultInjectingFiles convertFiles(vcl::SystemFiles(), convertFails, c.Error);
    CliRun convert = RunCli({"convert", path}, convertFiles);
    EXPECT_EQ(convert.Code, c.ConvertCode) << convert.Text;
    EXPECT_NE(convert.Text.find(c.ConvertSays), std::string::npos) << convert.Text;
    if (c.Converts) {
        // The names are fixed here, so a case that sets Converts must put its sample under
        // Bahnhof.dat; with another name at() would throw.
        const auto after = folder.Contents();
        EXPECT_TRUE(zolt::HasHeader1009(after.at("Bahnhof.dat")));
        EXPECT_EQ(after.at("Bahnhof.old"), before.at("Bahnhof.dat"));
        EXPECT_EQ(after.size(), 2u) << "the leftover is gone";
    } else {
        EXPECT_EQ(folder.Contents(), before);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, HostileInputTest, ::testing::ValuesIn(kCases), apptest::CaseName());

// A link is followed to the file it names, which is converted in its own folder; the link
// stays a link to it.
TEST(HostileInput, LinkIsFollowedAndStaysALink) {
    TempFolder folder;
    fs::create_directory(folder.File("daten"));
    const std::string real = PutSample(folder, "daten/Bahnhof.dat");
    const auto original = apptest::ReadBytes(real);
    fs::create_symlink("daten/Bahnhof.dat", folder.File("link.dat"));
    CliRun run = RunCli({"convert", folder.File("link.dat")}, vcl::SystemFiles());
    EXPECT_EQ(run.Code, vcl::ExitCode(vcl::ExitStatus::Ok)) << run.Text;
    // The message shows the resolved path. canonical() also resolves links in the path of the test
    // folder itself, so the comparison holds where that folder is reached through one.
    EXPECT_NE(run.Text.find("umgesetzt wird " + fs::canonical(real).string()), std::string::npos)
        << run.Text;
    EXPECT_TRUE(fs::is_symlink(folder.File("link.dat")));
    // read_symlink gives the stored target text, which shows that the link was neither replaced
    // nor rewritten.
    EXPECT_EQ(fs::read_symlink(folder.File("link.dat")), "daten/Bahnhof.dat");
    // The backup name must come from the real file, not from the link.
    EXPECT_FALSE(fs::exists(folder.File("link.old")));
    EXPECT_TRUE(zolt::HasHeader1009(apptest::ReadBytes(real)));
    EXPECT_EQ(apptest::ReadBytes(folder.File("daten/Bahnhof.old")), original);
}

// A second run on a file that another run is converting leaves it alone.
TEST(HostileInput, FileBeingConvertedByAnotherRunIsLeftAlone) {
    TempFolder folder;
    const std::string path = PutSample(folder, "Bahnhof.dat");
    const auto before = folder.Contents();
    // A flock lock belongs to the open file description, so this second open conflicts with the
    // run just as one in another process would. The lock has to be held until the run has
    // returned.
    const int other = ::open(path.c_str(), O_RDONLY);
    ASSERT_EQ(::flock(other, LOCK_EX), 0);
    CliRun run = RunCli({"convert", path}, vcl::SystemFiles());
    ::close(other);
    EXPECT_EQ(run.Code, vcl::ExitCode(vcl::ExitStatus::Refused)) << run.Text;
    EXPECT_NE(run.Text.find("von einem anderen Lauf umgesetzt"), std::string::npos) << run.Text;
    EXPECT_EQ(folder.Contents(), before);
}

// Reads and writes that a signal interrupts forever end in an error, not in a hang.
TEST(HostileInput, EndlesslyInterruptedCallsEndTheRunWithNothingChanged) {
    TempFolder folder;
    const std::string path = PutSample(folder, "Bahnhof.dat");
    const auto before = folder.Contents();
    // Fails each vectored write as if a signal had interrupted it. A loop that retried on EINTR
    // without a limit would never return, and the test would hang.
    const auto interrupted = [](int, const iovec*, int) -> ssize_t {
        errno = EINTR;
        return -1;
    };
    // Only the write call is replaced, so the run gets through opening and reading and fails at
    // the new file.
    vcl::PosixFileServices files({.WriteVector = interrupted});
    CliRun run = RunCli({"convert", path}, files);
    EXPECT_EQ(run.Code, vcl::ExitCode(vcl::ExitStatus::Failure)) << run.Text;
    EXPECT_NE(run.Text.find("Schreiben: Vorgang wurde immer wieder unterbrochen. Die Datei wurde "
                            "nicht verändert."),
              std::string::npos)
        << run.Text;
    EXPECT_EQ(folder.Contents(), before);
}

// The new file is complete under the name and the folder cannot be flushed, however often it
// is tried: the conversion stays, and the message says it is not confirmed on disk.
TEST(HostileInput, AFolderThatCannotBeFlushedLeavesTheConversionDoneAndUnconfirmed) {
    TempFolder folder;
    const std::string path = PutSample(folder, "Bahnhof.dat");
    const auto original = apptest::ReadBytes(path);
    // A run with 0 as the failing call lets everything succeed and only counts. It tells at which
    // call the folder is first flushed.
    FaultInjectingFiles clean(vcl::SystemFiles(), 0, apptest::Fault::Once);
    // Works on a second file, so Bahnhof.dat is still unconverted for the real run. The number
    // found is valid there only while both runs make the same calls up to the flush, hence the
    // same sample and command.
    RunCli({"convert", PutSample(folder, "Probe.dat")}, clean);
    const int syncFolder = clean.FirstCall("SyncFolder");
    ASSERT_GT(syncFolder, 0);

    // From the flush on every operation fails, so repeated attempts cannot succeed either.
    FaultInjectingFiles files(vcl::SystemFiles(), syncFolder, apptest::Fault::Persistent);
    CliRun run = RunCli({"convert", path}, files);
    EXPECT_EQ(run.Code, vcl::ExitCode(vcl::ExitStatus::Unconfirmed)) << run.Text;
    EXPECT_NE(run.Text.find(zolt::kSuccessText), std::string::npos) << run.Text;
    EXPECT_NE(run.Text.find("Nicht auf dem Datenträger bestätigt"), std::string::npos) << run.Text;
    // An attempt to rename a file back would come after the flush and therefore fail, and it would
    // show up here.
    EXPECT_FALSE(files.FailedAny("RenameReplace")) << "nothing is undone";
    EXPECT_TRUE(zolt::HasHeader1009(apptest::ReadBytes(path)));
    EXPECT_EQ(apptest::ReadBytes(folder.File("Bahnhof.old")), original);
}

// Sets or clears chattr marks on `path`; false where the process or the file system cannot.
bool SetMarks(const std::string& path, int marks) {
    // Read access is enough to change the marks and also opens a folder, which write access would
    // not. O_NONBLOCK keeps the open from waiting, for instance on a pipe.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd < 0) {
        return false;
    }
    int flags = 0;
    bool set = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    // The other flags keep their values and only these two are replaced: with `marks` 0 both are
    // cleared, and with FS_IMMUTABLE_FL a set append mark goes away.
    flags = (flags & ~(FS_IMMUTABLE_FL | FS_APPEND_FL)) | marks;
    // Skipped when the flags could not be read, as `flags` would then lack the marks the file
    // really has.
    set = set && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return set;
}

// check foresees what convert meets with a file or folder marked unchangeable or append-only:
// the same status, and no "umsetzbar: ja".
TEST(HostileInput, CheckForeseesMarkedFilesAndFolders) {
    struct Case {
        const char* Name;
        bool Folder;
        int Marks;
    };
    // Each case gets its own folder, so marks and results of one do not reach the next.
    for (const Case c :
         {Case{"file +i", false, FS_IMMUTABLE_FL}, Case{"file +a", false, FS_APPEND_FL},
          Case{"folder +i", true, FS_IMMUTABLE_FL}}) {
        SCOPED_TRACE(c.Name);
        TempFolder folder;
        const std::string path = PutSample(folder, "Bahnhof.dat");
        const std::string marked = c.Folder ? folder.Path().string() : path;
        // GTEST_SKIP returns from the whole test, so the cases after the first one that cannot be
        // marked do not run either.
        if (!SetMarks(marked, c.Marks)) {
            GTEST_SKIP() << "chattr marks need root and a file system that keeps them";
        }
        CliRun check = RunCli({"check", path}, vcl::SystemFiles());
        CliRun convert = RunCli({"convert", path}, vcl::SystemFiles());
        // Has to come after both commands, which must meet the marks, and before `folder` is
        // destroyed, since marked files and folders resist deletion. No check that could leave the
        // loop early stands between setting and clearing.
        SetMarks(marked, 0);
        EXPECT_NE(check.Code, 0) << check.Text;
        // Compared with what convert really returned instead of a fixed number, so the two
        // commands cannot drift apart unnoticed.
        EXPECT_EQ(check.Code, convert.Code) << check.Text << convert.Text;
        EXPECT_NE(check.Text.find("umsetzbar: nein"), std::string::npos) << check.Text;
        EXPECT_NE(check.Text.find("chattr"), std::string::npos) << check.Text;
    }
}

} // namespace
